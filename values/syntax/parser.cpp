#include "dazodade/values/parser.h"

#include <cmath>

#include "values/scan.h"

namespace DAZodadeNS {
namespace {

// An exponent as value text writes it and as number syntaxes have it: the 'e', a sign and whole
// digits, with nothing between them. The tokenizer is more lenient, but in a whole text "1e 3" is
// two words and "1e3.5" no number.
bool startsWrittenExponent(const char16_t* next) {
  if (*next != 'e' && *next != 'E') return false;
  if (isSign(*++next)) ++next;
  if (!ZRChar::isAsciiDigit(*next)) return false;
  while (ZRChar::isAsciiDigit(*next)) ++next;
  return *next != '.';
}

}  // namespace

ZRValue ZRParser::parse(const UnicodeString& text, ZRTokenizer::TokenizerType type) {
  ZRTokenizer tokens(text, type);
  ZRValue value = tokens.nextTokenValueSigned();
  // With the exponent, so that a real written as "1e-005em" or "1.5e+006" reads back.
  if (value.isNumber() && startsWrittenExponent(tokens.getPtr())) {
    tokens = ZRTokenizer(text, type);
    value = tokens.nextTokenValueExp();
  }
  // An integer has no -0, so "-0" is the text of the real.
  const double number = tokens.getTokenNumber();
  if (value.isInteger() && value.isNumber() && number == 0 && std::signbit(number))
    value = ZRValue(-0.0f, UNIT_NUMBER);
  if (!value.isNull() && !value.isCharacter() && tokens.nextToken() == ZRTokenizer::TOKEN_END)
    return value;
  return text;
}

ZRValue ZRParser::parseNonNumeric(const UnicodeString& text, ZRTokenizer::TokenizerType type) {
  ZRTokenizer tokens(text, type);
  ZRValue value = tokens.nextTokenValue();
  if ((value.isName() || value.isString()) && tokens.nextToken() == ZRTokenizer::TOKEN_END)
    return value;
  return text;
}

}  // namespace DAZodadeNS
