// A colour inside a ZRValue. A plain colour is an integer. One in a colour space is a compound of
// that integer, unnamed, and one member that is named after the space and holds the components.

#include <array>
#include <vector>

#include "dazodade/values/color.h"
#include "dazodade/values/parser.h"

namespace DAZodadeNS {
namespace {

// This order ties compoundOf and inksOf together, and the callers unpack the result as c, m, y, k.
constexpr std::array kInkNames = {NAME_CYAN, NAME_MAGENTA, NAME_YELLOW, NAME_BLACK};
using Inks = std::array<float, kInkNames.size()>;

// Bits of one integer member: a separation with RGB and CMYK given but no tint stores 1 + 4 = 5.
enum SeparationFlag { HAS_RGB = 1, HAS_TINT = 2, HAS_CMYK = 4 };

ZRValue compoundOf(const Inks& inks) {
  ZRValue compound;
  for (size_t i = 0; i < inks.size(); ++i)
    compound.setNamedItem(kInkNames[i], {inks[i], UNIT_NUMBER});
  return compound;
}

Inks inksOf(const ZRValue& compound) {
  Inks inks{};
  for (size_t i = 0; i < inks.size(); ++i)
    inks[i] = compound.getNamedItem(kInkNames[i]).getRealValue();
  return inks;
}

ZRValue separationMember(const ZRColor& color) {
  ZRValue member = compoundOf({color.getSeparationC(), color.getSeparationM(),
                               color.getSeparationY(), color.getSeparationK()});
  member.setNamedItem(NAME_NAME, color.getSeparationColorName());
  member.setNamedItem(NAME_VALUE, {color.getSeparationTint(), UNIT_NUMBER});
  member.setNamedItem(NAME_HASH_SEPARATION, color.hasSeparationRGB() * HAS_RGB |
                                                color.hasSeparationTint() * HAS_TINT |
                                                color.hasSeparationCMYK() * HAS_CMYK);
  return member;
}

// The shape depends on the space: gray is a bare number, the others are compounds. inColorSpace
// undoes this, so the two must change together.
ZRValue colorSpaceMember(const ZRColor& color) {
  if (color.isGrayscale()) return {color.getGrayscale(), UNIT_NUMBER};
  if (color.isSeparation()) return separationMember(color);
  ZRValue member = compoundOf({color.getC(), color.getM(), color.getY(), color.getK()});
  if (color.isICCColorProfile()) member.setNamedItem(NAME_NAME, color.getICCColorProfileName());
  return member;
}

ZRColor separationOf(const ZRColor& base, const ZRValue& member) {
  const auto [c, m, y, k] = inksOf(member);
  ZRColor color(base, member.getNamedItem(NAME_NAME).getStringValue(),
                member.getNamedItem(NAME_VALUE).getRealValue(), c, m, y, k);
  const int flags = member.getNamedItem(NAME_HASH_SEPARATION).getIntegerValue();
  // The constructor marks all three parts as given, so the stored flags have to be applied
  // afterwards.
  color.adjustSeparationFlags(flags & HAS_RGB, flags & HAS_TINT, flags & HAS_CMYK);
  return color;
}

ZRColor inColorSpace(const ZRColor& base, const ZRNamedValueMap& members) {
  // Item 0 is the unnamed base colour and item 1 the colour space, which relies on the order in
  // which the constructor below adds them.
  const ZRNamedValue member = members.item(1);
  // Read before the space is known; the gray case ignores them and takes the member's own number.
  const auto [c, m, y, k] = inksOf(member);
  switch (member.getName()) {
    case EMPTY_NAME: return base;
    case NAME_HASH_CMYK: return {base, c, m, y, k};
    case NAME_HASH_GRAYSCALE: return {base, member.getRealValue()};
    case NAME_HASH_SEPARATION: return separationOf(base, member);
    case NAME_ICC_COLOR: return {base, member.getNamedItem(NAME_NAME).getStringValue(), c, m, y, k};
    default: return ZRColor::getTransparent();
  }
}

// The unnamed member may be such a compound itself, to any depth.
ZRColor colorOfCompound(ZRValue value) {
  std::vector<const ZRNamedValueMap*> levels;
  for (; value.isColor() && value.isCompound(); value = value.getNamedItem(EMPTY_NAME))
    levels.push_back(value.getNamedValueMap());
  ZRColor color = value.getColorValue();
  // An unknown space makes the colour transparent, and the levels further out are then not
  // applied.
  for (; !levels.empty() && !color.isTransparent(); levels.pop_back())
    color = inColorSpace(color, *levels.back());
  return color;
}

}  // namespace

ZRValue::ZRValue(const ZRColor& color)
    : ZRValue(fromInteger(static_cast<int32_t>(color.getRGB()), UNIT_COLOR)) {
  if (color.getProfileType().isEmpty()) return;
  setNamedItem(color.getProfileType(), colorSpaceMember(color));
  // The value is a compound by now and must carry the colour unit, since getColorValue recognises
  // it by isColor().
  setUnitType(UNIT_COLOR);
}

// Accepts a colour, a name or text to be parsed. What yields no colour becomes transparent, so
// callers get no invalid colour from a wrong keyword.
ZRColor ZRValue::getColorValue() const {
  if (isColor()) return isInteger() ? ZRColor(getIntegerValue()) : colorOfCompound(*this);
  if (getUnitType() == UNIT_NAME) {
    const ZRColor named(getNameValue());
    return named.isInvalid() ? ZRColor::getTransparent() : named;
  }
  const ZRValue parsed = ZRParser::parseColor(getStringValue(), false);
  // The recursion ends here, because a parsed colour takes the first branch.
  return parsed.isColor() ? parsed.getColorValue() : ZRColor::getTransparent();
}

}  // namespace DAZodadeNS
