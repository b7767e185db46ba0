// ZRParser: the colour syntax. Each reader gives nothing when the text is not of its form.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "dazodade/foundation/name_table.h"
#include "dazodade/values/color.h"
#include "dazodade/values/parser.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

using MaybeColor = std::optional<ZRColor>;
using Arguments = std::span<const ZRValue>;

constexpr int kFull = 255;
constexpr size_t kPrimaryCount = 3;
constexpr size_t kInkCount = 4;
// A separation's name, its tint and the inks.
constexpr size_t kMostIccArguments = 2 + kInkCount;

bool atEnd(ZRTokenizer& tokens) {
  return tokens.nextToken() == ZRTokenizer::TOKEN_END;
}

// The text of a colour writes a component below 0.0001 with an exponent, "1e-005", so that is how
// an argument is read: as a sign and digits alone it would be misread as 1 and a name.
ZRValue readArgument(ZRTokenizer& tokens) {
  return tokens.nextTokenValueExp();
}

template <size_t kCount>
std::array<ZRValue, kCount> readArguments(ZRTokenizer& tokens) {
  std::array<ZRValue, kCount> values;
  for (size_t i = 0; i < kCount; ++i) {
    if (i > 0) tokens.skipSeparator(',');
    values[i] = readArgument(tokens);
  }
  return values;
}

// A stray character and a '#' colour are integers too, but no amounts.
bool isAmount(const ZRValue& value) {
  return value.isNumericalValue() && !value.isColor();
}

int primaryOf(ZRValue amount) {
  if (amount.isPercentage()) amount = {amount.getRealValue(UNIT_NUMBER) * kFull, UNIT_NUMBER};
  return std::clamp(amount.getIntegerValue(), 0, kFull);
}

MaybeColor readRgb(ZRTokenizer& tokens) {
  const auto values = readArguments<kPrimaryCount>(tokens);
  if (!std::ranges::all_of(values, isAmount)) return std::nullopt;
  return ZRColor(primaryOf(values[0]), primaryOf(values[1]), primaryOf(values[2]));
}

float shareOf(const ZRValue& value) {
  return value.getRealValue(UNIT_NUMBER);
}

bool isShare(const ZRValue& value) {
  return !std::isnan(shareOf(value));
}

MaybeColor cmykOf(const ZRColor& base, Arguments inks) {
  if (!std::ranges::all_of(inks.first(kInkCount), isShare)) return std::nullopt;
  return ZRColor(base, shareOf(inks[0]), shareOf(inks[1]), shareOf(inks[2]), shareOf(inks[3]));
}

ZRColor separationOf(const MaybeColor& rgb, const UnicodeString& name, Arguments tintAndInks) {
  const ZRColor base = rgb.value_or(ZRColor());
  const bool hasTint = isShare(tintAndInks[0]);
  const float tint = hasTint ? shareOf(tintAndInks[0]) : 1;
  const MaybeColor inks = hasTint ? cmykOf(base, tintAndInks.subspan(1)) : std::nullopt;
  ZRColor color =
      inks ? ZRColor(base, name, tint, inks->getC(), inks->getM(), inks->getY(), inks->getK())
           : ZRColor(base, name, tint);
  color.adjustSeparationFlags(rgb.has_value(), hasTint, inks.has_value());
  return color;
}

ZRNameEnum readColorSpace(ZRTokenizer& tokens) {
  tokens.skipSeparator(',');
  UnicodeString name = tokens.skipSeparator('#') ? u"#" : u"";
  name += tokens.nextTokenValue().toString();
  return ZRNameTable::getBuiltinNameEnum(toUpperCase(name));
}

// Reads from the name of the colour space to the end of the text. Without `rgb` the word is black.
MaybeColor parseIccColorArguments(const MaybeColor& rgb, ZRTokenizer& tokens) {
  const ZRNameEnum space = readColorSpace(tokens);
  std::array<ZRValue, kMostIccArguments> values;
  for (ZRValue& value : values) {
    tokens.skipSeparator(',');
    if (tokens.scanSeparator(')')) break;
    value = readArgument(tokens);
  }
  if (tokens.nextToken() != ')' || !atEnd(tokens)) return std::nullopt;

  const ZRColor base = rgb.value_or(ZRColor());
  switch (space) {
    case NAME_HASH_CMYK: return cmykOf(base, values);
    case NAME_HASH_GRAYSCALE:
      return isShare(values[0]) ? MaybeColor(ZRColor(base, shareOf(values[0]))) : std::nullopt;
    case NAME_HASH_REGISTRATION: return separationOf(rgb, {}, values);
    case NAME_HASH_SEPARATION:
      return separationOf(rgb, values[0].toString(), Arguments(values).subspan(1));
    default: return std::nullopt;
  }
}

// Whatever else follows the colour is ignored.
ZRColor parseIccColorSuffix(const ZRColor& color, ZRTokenizer& tokens) {
  if (tokens.nextTokenValueSigned().getNameValue() != NAME_ICC_COLOR || *tokens.getPtr() != '(')
    return color;
  tokens.nextToken();
  return parseIccColorArguments(color, tokens).value_or(color);
}

MaybeColor readRgbFunction(ZRTokenizer& tokens, bool iccSuffix) {
  MaybeColor color = readRgb(tokens);
  if (!color || tokens.nextToken() != ')') return std::nullopt;
  if (iccSuffix) return parseIccColorSuffix(*color, tokens);
  return atEnd(tokens) ? color : std::nullopt;
}

MaybeColor readCmykFunction(ZRTokenizer& tokens) {
  const auto inks = readArguments<kInkCount>(tokens);
  if (!std::ranges::all_of(inks, &ZRValue::isNumber) || tokens.nextToken() != ')' || !atEnd(tokens))
    return std::nullopt;
  return ZRColor(shareOf(inks[0]), shareOf(inks[1]), shareOf(inks[2]), shareOf(inks[3]));
}

MaybeColor readFunction(ZRName name, ZRTokenizer& tokens, bool iccSuffix) {
  switch (name) {
    case NAME_RGB: return readRgbFunction(tokens, iccSuffix);
    case NAME_CMYK: return readCmykFunction(tokens);
    case NAME_RGB_ICC:
      return parseIccColorArguments(tokens.scanSeparator('#') ? std::nullopt : readRgb(tokens),
                                    tokens);
    case NAME_ICC_COLOR:
      return iccSuffix ? parseIccColorArguments(std::nullopt, tokens) : std::nullopt;
    default: return std::nullopt;
  }
}

// For a text in which the current token follows the value `first`.
MaybeColor readRest(const ZRValue& first, ZRTokenizer& tokens, bool iccSuffix) {
  if (first.isName() && tokens.getTokenType() == '(')
    return readFunction(first.getNameValue(), tokens, iccSuffix);
  if (!iccSuffix) return std::nullopt;
  const ZRColor color = first.isColor() ? first.getColorValue() : ZRColor(first.getNameValue());
  if (color.isInvalid()) return std::nullopt;
  tokens.pushBack();
  return parseIccColorSuffix(color, tokens);
}

}  // namespace

ZRValue ZRParser::parseColor(const UnicodeString& text, bool iccSuffix) {
  ZRTokenizer tokens(text);
  ZRValue first = tokens.nextTokenValueSigned();
  if (first.isNull() || first.isCharacter()) return text;
  // No colour begins with a number, and a number alone reads as anywhere else, exponent and all.
  if (first.isNumeric() && !first.isColor()) return parse(text);
  if (atEnd(tokens)) return first;
  const MaybeColor color = readRest(first, tokens, iccSuffix);
  return color ? ZRValue(*color) : ZRValue(text);
}

}  // namespace DAZodadeNS
