#include "dazodade/values/parser.h"

namespace DAZodadeNS {

ZRValue ZRParser::parse(const UnicodeString& text, ZRTokenizer::TokenizerType type) {
  ZRTokenizer tokens(text, type);
  // With the exponent, so that a real written as "1e-005em" or "1.5e+006" reads back.
  ZRValue value = tokens.nextTokenValueExp();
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
