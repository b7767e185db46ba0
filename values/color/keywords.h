#pragma once

#include <cstdint>
#include <optional>

#include "dazodade/foundation/name.h"

namespace DAZodadeNS {

/// The word of a colour keyword or a system colour, in its exact spelling.
std::optional<uint32_t> findKeywordColor(ZRNameEnum keyword);

/// The preferred keyword for a word, or the empty name.
ZRNameEnum findColorKeyword(uint32_t word);

}  // namespace DAZodadeNS
