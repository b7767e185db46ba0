#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "dazodade/values/unit.h"

namespace DAZodadeNS {

constexpr size_t kLongestUnitText = 5;

/// The unit that is written as `text`, in any letter case. No text means a plain number.
std::optional<ZRUnitType> findUnit(std::u16string_view text);

}  // namespace DAZodadeNS
