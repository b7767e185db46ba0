/*
 * Lets GoogleTest print values and colours in failure messages and gives the tests a typed text
 * form and a way to repeat text.
 */
#pragma once

#include <ostream>

#include "dazodade/values/color.h"
#include "dazodade/values/value.h"

#include "tests/support/support.h"

namespace DAZodadeNS {

// GoogleTest finds PrintTo by the namespace of its argument, so it must stay outside test.
inline void PrintTo(const ZRValue& value, std::ostream* out) {
  *out << value.toValueText();
}

inline void PrintTo(const ZRColor& color, std::ostream* out) {
  *out << color.toString();
}

namespace test {

/// The type and the text, such as "real:12pt": equality alone does not tell 1 from 1.0.
inline UnicodeString describe(const ZRValue& value) {
  // Indexed by the value type, so the order must match that enumeration.
  constexpr const char16_t* kTypes[] = {u"null",  u"int:", u"real:", u"name:",
                                        u"text:", u"",     u"",      u""};
  const char16_t* type = value.isCharacter() ? u"char:" : kTypes[value.getValueType()];
  return (value.isColor() ? u"color:" : type) + value.toValueText();
}

// A count of zero or less gives an empty text.
inline UnicodeString repeated(const UnicodeString& text, int count) {
  UnicodeString result;
  while (count-- > 0) result += text;
  return result;
}

}  // namespace test
}  // namespace DAZodadeNS
