// ZRColor: the text forms of XSL-FO and CSS.

#include <initializer_list>

#include "dazodade/values/color.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr int kRgbDigits = 6;

// Only CSS text uses keywords; otherwise, or without a keyword, it is # and six hex digits.
UnicodeString wordText(const ZRColor& color, bool css) {
  const ZRName keyword = css ? color.getColorName() : ZRName();
  if (!keyword.isEmpty()) return keyword.toString();
  return toUnicodeString(u'#' + hexText(color.getRGB(), kRgbDigits));
}

// Each number brings its own leading comma, so the result can follow a profile name directly.
UnicodeString arguments(std::initializer_list<float> numbers) {
  UnicodeString text;
  for (const float number : numbers) text.append(u',').append(ZRUtil::toString(number));
  return text;
}

// The values are positional, so inks are written only after a tint. A registration colour has no
// colour name in its text.
UnicodeString separationText(const ZRColor& color) {
  UnicodeString text = ZRName(NAME_HASH_REGISTRATION).toString();
  if (!color.isRegistration()) {
    text = color.getProfileType().toString() + u"," +
           ZRUtil::quoteString(color.getSeparationColorName(),
                               ZRUtil::QUOTE_DOUBLE | ZRUtil::QUOTE_DOUBLING);
  }
  if (!color.hasSeparationTint()) return text;
  text += arguments({color.getSeparationTint()});
  if (!color.hasSeparationCMYK()) return text;
  return text + arguments({color.getSeparationC(), color.getSeparationM(), color.getSeparationY(),
                           color.getSeparationK()});
}

UnicodeString colorSpaceText(const ZRColor& color, const UnicodeString& profile) {
  if (color.isSeparation()) return separationText(color);
  if (color.isGrayscale()) return profile + arguments({color.getGrayscale()});
  return profile + arguments({color.getC(), color.getM(), color.getY(), color.getK()});
}

}  // namespace

UnicodeString ZRColor::toString(bool css) const {
  // These two have words beyond six hex digits, so their keyword is used in both forms.
  if (isTransparent() || isCurrentColor()) return getColorName().toString();
  if (profileType_ == EMPTY_NAME) return isInvalid() ? UnicodeString() : wordText(*this, css);

  UnicodeString text = css ? wordText(*this, css) + u" icc-color(" : UnicodeString(u"rgb-icc(");
  // CSS puts the fallback colour before the function, XSL-FO puts the primaries first inside it. A
  // separation whose RGB was derived leaves them out there. Red with a profile P and inks 0, 1, 1,
  // 0 reads rgb-icc(255,0,0,P,0,1,1,0).
  if (!css && (!isSeparation() || hasSeparationRGB()))
    for (const int primary : {getR(), getG(), getB()})
      text.append(decimalText(primary)).append(u',');
  const UnicodeString& profile = isICCColorProfile() ? name_ : getProfileType().toString();
  return text + colorSpaceText(*this, profile) + u")";
}

}  // namespace DAZodadeNS
