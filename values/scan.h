// Steps over NUL-terminated text, which the readers of this layer share.

#pragma once

#include <string_view>

#include "dazodade/foundation/char.h"

namespace DAZodadeNS {

/// Moves `next` over the characters that `accepts`, which NUL must not be among, and returns them.
template <class Predicate>
std::u16string_view takeWhile(const char16_t*& next, Predicate accepts) {
  const char16_t* const start = next;
  while (accepts(*next)) ++next;
  return {start, next};
}

inline const char16_t* skipWhitespace(const char16_t* text) {
  while (ZRChar::isWhitespace(*text)) ++text;
  return text;
}

constexpr bool isSign(char16_t c) {
  return c == '+' || c == '-';
}

constexpr bool isQuote(char16_t c) {
  return c == '"' || c == '\'';
}

constexpr bool startsUnsignedNumber(const char16_t* text) {
  return ZRChar::isAsciiDigit(text[0]) || (text[0] == '.' && ZRChar::isAsciiDigit(text[1]));
}

/// Stores through an out-parameter that the caller may have left null.
template <class T>
void setIfWanted(T* out, T value) {
  if (out) *out = value;
}

}  // namespace DAZodadeNS
