#include "dazodade/values/tokenizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dazodade/foundation/char.h"
#include "dazodade/values/parser.h"

#include "foundation/text.h"
#include "values/scan.h"
#include "values/unit_text.h"

namespace DAZodadeNS {
namespace {

constexpr std::u16string_view kVendorPrefixes[] = {u"-zr-", u"-epub-"};
constexpr ZRUtil::QuoteMode kStringMode = ZRUtil::QUOTE_EITHER | ZRUtil::QUOTE_DOUBLING;
constexpr int kShortColorDigits = 3;
constexpr int kLongColorDigits = 6;
constexpr double kDecimalBase = 10;

bool startsWithVendorPrefix(const char16_t* text) {
  // The comparison stops at the first difference, and so at the end of the text.
  return std::ranges::any_of(kVendorPrefixes, [text](std::u16string_view prefix) {
    return std::equal(prefix.begin(), prefix.end(), text,
                      [](char16_t lower, char16_t c) { return lower == toAsciiLower(c); });
  });
}

// Each hexadecimal digit of "#RGB" stands for two: #F80 is #FF8800.
constexpr uint32_t withDoubledDigits(uint32_t rgb) {
  constexpr int kDigitBits = 4;
  constexpr uint32_t kDigit = 0xF;
  constexpr uint32_t kDoubled = 0x11;
  uint32_t spread = 0;
  for (int digit = 0; digit < kShortColorDigits; ++digit)
    spread |= ((rgb >> digit * kDigitBits) & kDigit) << (2 * digit * kDigitBits);
  return spread * kDoubled;
}
static_assert(withDoubledDigits(0xF80) == 0xFF8800);

bool fitsInteger(double number) {
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// Appends one quoted string or one run of other characters, and returns where it ends.
const char16_t* appendPiece(const char16_t* next, char16_t separator, UnicodeString& out) {
  if (!isQuote(*next)) {
    appendText(out, takeWhile(next, [separator](char16_t c) {
                 return c && c != separator && !ZRChar::isWhitespace(c);
               }));
    return next;
  }
  const UnicodeString content = ZRUtil::parseString(next, &next, kStringMode);
  if (content.isBogus())
    appendText(out, takeWhile(++next, [](char16_t c) { return c != 0; }));
  else
    out.append(content);
  return next;
}

}  // namespace

ZRTokenizer::ZRTokenizer(const UnicodeString& text, TokenizerType type)
    : text_(text.length() + 1, 0, 0), type_(type) {
  // As part of the text, the terminator survives copying.
  text_.append(text).append(u'\0');
}

int ZRTokenizer::setToken(int type, const char16_t* end, std::u16string_view text, double number) {
  moveTo(end);
  tokenText_.remove();
  if (!text.empty()) appendText(tokenText_, text);
  tokenNumber_ = number;
  return tokenType_ = type;
}

bool ZRTokenizer::startsName(const char16_t* text) const {
  if (type_ == TOKENIZER_MIME) return ZRChar::isMIMETokenChar(*text);
  return ZRChar::isNCNameStartChar(*text) ||
         (type_ != TOKENIZER_PLAIN && startsWithVendorPrefix(text));
}

int ZRTokenizer::nextToken() {
  return readToken(std::numeric_limits<size_t>::max());
}

// Takes at most `unitLimit` code units as the unit of a number.
int ZRTokenizer::readToken(size_t unitLimit) {
  if (std::exchange(pushedBack_, false)) return tokenType_;
  const char16_t* next = skipWhitespace(getPtr());
  if (!*next) return setToken(TOKEN_END, next);
  if (startsName(next)) {
    const std::u16string_view name = type_ == TOKENIZER_MIME
                                         ? takeWhile(next, ZRChar::isMIMETokenChar)
                                         : takeWhile(next, ZRChar::isNCNameChar);
    return setToken(TOKEN_NAME, next, name);
  }
  if (startsUnsignedNumber(next)) return readNumber(next, unitLimit);
  if (isQuote(*next)) return readString(next);
  if (next[0] == '#' && ZRChar::isHexDigit(next[1])) return readColor(next);
  return setToken(*next, next + 1);
}

int ZRTokenizer::readNumber(const char16_t* start, size_t unitLimit) {
  const char16_t* unit = start;
  const double number = ZRUtil::parseNumber(start, &unit, &hasDecimalPoint_);
  const char16_t* end = unit;
  if (*end == '%') {
    ++end;
  } else if (ZRChar::isNCNameStartChar(*end)) {
    const auto continuesUnit =
        type_ == TOKENIZER_CSS_EXPRESSION ? ZRChar::isNCNameCharForCSSExp : ZRChar::isNCNameChar;
    for (size_t length = 0; length < unitLimit && continuesUnit(*end); ++length) ++end;
  }
  return setToken(TOKEN_NUMBER, end, {unit, end}, number);
}

int ZRTokenizer::readString(const char16_t* start) {
  const char16_t* end = start;
  const UnicodeString content = ZRUtil::parseString(start, &end, kStringMode);
  if (content.isBogus()) return setToken(*start, start + 1);
  return setToken(TOKEN_STRING, end, toView(content));
}

int ZRTokenizer::readColor(const char16_t* start) {
  const char16_t* const digits = start + 1;
  const char16_t* end = digits;
  const uint32_t number = ZRUtil::parseHexNum(digits, &end);
  switch (end - digits) {
    case kShortColorDigits: return setToken(TOKEN_COLOR, end, {}, withDoubledDigits(number));
    case kLongColorDigits: return setToken(TOKEN_COLOR, end, {}, number);
    default: return setToken(*start, digits);
  }
}

ZRValue ZRTokenizer::nextTokenValue() {
  // A unit that is not known is given back, so there is no need to find its end. In "1e1-1e1-1e1"
  // that would be the end of the text, for each number anew.
  switch (readToken(kLongestUnitText + 1)) {
    case TOKEN_END:
    case TOKEN_NONE: return {};
    case TOKEN_NUMBER: return takeNumberValue();
    case TOKEN_NAME: return ZRName(tokenText_);
    case TOKEN_STRING: return ZRValue::fromText(toView(tokenText_), UNIT_LITERAL);
    case TOKEN_COLOR: return ZRValue::fromInteger(static_cast<int32_t>(tokenNumber_), UNIT_COLOR);
    default: return ZRValue::fromInteger(tokenType_, UNIT_CHARACTER);
  }
}

ZRValue ZRTokenizer::takeNumberValue() {
  const std::optional<ZRUnitType> known = findUnit(toView(tokenText_));
  if (!known) {
    offset_ -= tokenText_.length();
    tokenText_.remove();
  }
  const ZRUnitType unit = known.value_or(UNIT_NUMBER);
  if (unit == UNIT_NUMBER && !hasDecimalPoint_ && fitsInteger(tokenNumber_))
    return static_cast<int32_t>(tokenNumber_);
  return {static_cast<float>(tokenNumber_), unit};
}

ZRValue ZRTokenizer::nextTokenValueSigned() {
  if (pushedBack_) {
    if (ZRValue value = nextTokenValue(); !value.isCharacter()) return value;
    --offset_;
  }
  const char16_t* const sign = skipWhitespace(getPtr());
  if (type_ == TOKENIZER_MIME || !isSign(*sign) || !startsUnsignedNumber(sign + 1))
    return nextTokenValue();
  moveTo(sign + 1);
  ZRValue magnitude = nextTokenValue();
  if (*sign == '+') return magnitude;
  tokenNumber_ = -tokenNumber_;
  return -magnitude;
}

// Sets `number` to the result in full precision.
ZRValue ZRTokenizer::readWithExponent(double& number) {
  ZRValue mantissa = nextTokenValueSigned();
  number = tokenNumber_;
  if (!mantissa.isNumber() || toAsciiLower(*getPtr()) != 'e') return mantissa;
  const char16_t* digits = skipWhitespace(getPtr() + 1);
  if (!startsUnsignedNumber(isSign(*digits) ? digits + 1 : digits)) return mantissa;

  ++offset_;
  const ZRUnitType unit = nextTokenValueSigned().getUnitType();
  // Zero stays zero even where the power overflows.
  if (number != 0) number *= std::pow(kDecimalBase, tokenNumber_);
  return {static_cast<float>(number), unit};
}

ZRValue ZRTokenizer::nextTokenValueExp() {
  double number = 0;
  return readWithExponent(number);
}

double ZRTokenizer::nextTokenDoubleExp() {
  double number = 0;
  readWithExponent(number);
  return number;
}

ZRValue ZRTokenizer::nextTokenValueFunc() {
  ZRValue first = nextTokenValueExp();
  if (tokenType_ == '(') return ZRValue::fromText(readGroup());
  if (!first.isName() || *getPtr() != '(') return first;

  ++offset_;
  UnicodeString call = first.getStringValue();
  appendText(call, readGroup());
  switch (first.getNameValue()) {
    case NAME_URL: return {ZRUtil::unquoteUri(call), UNIT_URI};
    case NAME_RGB: return ZRParser::parseColor(call, false);
    default: return call;
  }
}

// Begins just after an opening parenthesis, which is part of the result.
std::u16string_view ZRTokenizer::readGroup() {
  const char16_t* const start = getPtr() - 1;
  for (int depth = 1; depth > 0 && nextToken() != TOKEN_END;) {
    if (tokenType_ == '(') ++depth;
    if (tokenType_ == ')') --depth;
  }
  return {start, getPtr()};
}

UnicodeString ZRTokenizer::nextSeparatedValue(char16_t separator) {
  if (std::exchange(pushedBack_, false)) return tokenText_;
  const char16_t* const start = skipWhitespace(getPtr());
  setToken(*start ? TOKEN_STRING : TOKEN_END, start);
  for (;;) {
    moveTo(skipWhitespace(appendPiece(getPtr(), separator, tokenText_)));
    if (!*getPtr() || ZRChar::isWhitespace(separator) || skipSeparator(separator))
      return tokenText_;
    tokenText_.append(u' ');
  }
}

bool ZRTokenizer::skipSeparator(char16_t separator) {
  if (pushedBack_) return false;
  moveTo(skipWhitespace(getPtr()));
  if (!scanSeparator(separator)) return false;
  moveTo(skipWhitespace(getPtr() + 1));
  return true;
}

bool ZRTokenizer::scanSeparator(char16_t separator) const {
  return !pushedBack_ && separator != 0 && *skipWhitespace(getPtr()) == separator;
}

}  // namespace DAZodadeNS
