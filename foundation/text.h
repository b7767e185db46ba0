// The small things that all layers do with text. Inside the library a run of code units travels as
// a std::u16string_view, and becomes a UnicodeString only where the interface asks for one.

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// Valid until `text` changes. A bogus string gives an empty view.
inline std::u16string_view toView(const UnicodeString& text) {
  return {text.getBuffer(), static_cast<size_t>(text.length())};
}

inline UnicodeString toUnicodeString(std::u16string_view text) {
  return {text.data(), static_cast<int32_t>(text.size())};
}

inline void appendText(UnicodeString& target, std::u16string_view text) {
  target.append(text.data(), static_cast<int32_t>(text.size()));
}

/// Both turn what is ill-formed into U+FFFD.
std::string toUtf8(const UnicodeString& text);
UnicodeString fromUtf8(std::string_view bytes);

/// An unpaired surrogate is kept as it is.
std::u32string toCodePoints(std::u16string_view text);

UnicodeString decimalText(int64_t number);

/// The upper-case digit for the low four bits of `nibble`.
constexpr char16_t toHexDigit(unsigned nibble) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  return kDigits[nibble % kDigits.size()];
}

/// In upper case, with leading zeros up to `fewestDigits`.
std::u16string hexText(uint32_t number, size_t fewestDigits = 1);

template <class Char>
constexpr Char toAsciiLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char>
constexpr Char toAsciiUpper(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

/// By the rules of Unicode for no language: ICU's own default would follow the user's locale.
UnicodeString toLowerCase(UnicodeString text);
UnicodeString toUpperCase(UnicodeString text);

/// As ==, which the standard library compiles to a loop over single code units.
inline bool equalText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

/// Differs from one process to the next, so that a document cannot be written to make its names
/// collide.
size_t hashText(std::u16string_view text);

/// Lets an unordered container with keys of std::u16string be searched with a view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view text) const { return hashText(text); }
};

}  // namespace DAZodadeNS
