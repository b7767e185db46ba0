// The entities that HTML and MathML documents use without declaring them. They are constant data,
// so no parser builds, copies or locks anything to use them.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace DAZodadeNS::markup {

enum EntitySet : uint8_t { IN_MATHML = 1, IN_HTML4 = 2, IN_HTML5 = 4 };

/// The replacement text of `name` in one set.
std::optional<std::u16string_view> findBuiltinEntity(EntitySet set, std::u16string_view name);

/// The length of the longest name at the start of `name` that HTML knows as a reference without a
/// ';', or 0. Those are the names that it had before it asked for the ';'.
size_t findLegacyReference(std::u16string_view name);

}  // namespace DAZodadeNS::markup
