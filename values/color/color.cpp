/*
 * Builds colours, converts them between RGB, CMYK and gray, and compares them. Every colour
 * carries an RGB word; the profile type decides what the name and the components beside it mean.
 * For separations, `given_` records which of RGB, tint and CMYK were supplied, as opposed to
 * worked out from the others, and getSeparationRGB and the comparison depend on it.
 */
#include "dazodade/values/color.h"

#include <algorithm>
#include <bit>

#include "dazodade/foundation/name_table.h"

#include "foundation/text.h"
#include "values/color/keywords.h"

namespace DAZodadeNS {
namespace {

constexpr char16_t kRegistrationName[] = u"All";
// The highest word of an ordinary colour. Larger words are invalid unless they mean transparent or
// the current colour.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kFull = 255;

// The three weights add up to 1, so white has gray 1.
constexpr float kRedLuminance = 0.3f;
constexpr float kGreenLuminance = 0.59f;
constexpr float kBlueLuminance = 0.11f;

constexpr ZRNameEnum kReservedProfileNames[] = {
    NAME_HASH_CMYK,       NAME_HASH_GRAYSCALE, NAME_HASH_REGISTRATION,
    NAME_HASH_SEPARATION, NAME_HASH_SPOTCOLOR,
};

// Tries the keyword as written, then in lower case, so Red is found as red. The current colour is
// tested last, on the lowered text, and anything else gives the invalid word.
uint32_t wordOfKeyword(ZRName keyword) {
  if (const auto word = findKeywordColor(keyword)) return *word;
  const UnicodeString lower = toLowerCase(keyword.toString());
  if (const auto word = findKeywordColor(ZRNameTable::getBuiltinNameEnum(lower))) return *word;
  return toView(lower) == u"currentcolor" ? ZRColor::RGB_CURRENT_COLOR : ZRColor::RGB_INVALID;
}

// A name that begins with # must be one of the reserved ones; other names pass.
bool isUsableProfileName(const UnicodeString& name) {
  return name[0] != '#' ||
         std::ranges::count(kReservedProfileNames, ZRNameTable::getBuiltinNameEnum(name)) > 0;
}

// The share of the ink that absorbs a primary colour.
float inkFor(int primary) {
  return 1 - static_cast<float>(primary) / kFull;
}

}  // namespace

ZRColor::ZRColor(ZRName keyword) : rgb_(wordOfKeyword(keyword)) {}

ZRColor::ZRColor(const ZRColor& rgb, float gray)
    : rgb_(rgb.rgb_), profileType_(NAME_HASH_GRAYSCALE), components_{zeroone(gray)} {}

ZRColor::ZRColor(const ZRColor& rgb, float c, float m, float y, float k)
    : rgb_(rgb.rgb_),
      profileType_(NAME_HASH_CMYK),
      components_{zeroone(c), zeroone(m), zeroone(y), zeroone(k)} {}

ZRColor::ZRColor(const UnicodeString& name, float tint)
    : ZRColor(ZRColor(1 - tint), name, tint, 1, 1, 1, 1) {
  given_.rgb = given_.cmyk = false;
}

ZRColor::ZRColor(const UnicodeString& name, float tint, float c, float m, float y, float k)
    : ZRColor(ZRColor(c, m, y, k), name, tint, c, m, y, k) {
  given_.rgb = false;
}

ZRColor::ZRColor(const ZRColor& rgb, const UnicodeString& name, float tint) {
  const ZRColor inks = rgb2cmyk(rgb.rgb_);
  *this = ZRColor(rgb, name, tint, inks.getC(), inks.getM(), inks.getY(), inks.getK());
  // Must follow the assignment, which replaces `given_` along with everything else.
  given_.cmyk = false;
}

// The other separation constructors end up here and then clear the flags of what they derived. The
// tint comes first in the components, before the four inks.
ZRColor::ZRColor(const ZRColor& rgb, const UnicodeString& name, float tint, float c, float m,
                 float y, float k)
    : rgb_(rgb.rgb_),
      profileType_(NAME_HASH_SEPARATION),
      name_(name.isEmpty() ? UnicodeString(kRegistrationName) : name),
      components_{zeroone(tint), zeroone(c), zeroone(m), zeroone(y), zeroone(k)},
      given_{true, true, true} {}

// Unlike the constructors above, this one does not clamp the components to 0..1.
ZRColor::ZRColor(const ZRColor& rgb, const UnicodeString& profile, float value0, float value1,
                 float value2, float value3)
    : rgb_(rgb.rgb_),
      profileType_(NAME_ICC_COLOR),
      name_(toUnicodeString(toView(profile))),
      components_{value0, value1, value2, value3} {}

bool ZRColor::isInvalid() const {
  if (rgb_ > kWhite && !isTransparent() && !isCurrentColor()) return true;
  return isICCColorProfile() && !isUsableProfileName(name_);
}

ZRName ZRColor::getColorName() const {
  return findColorKeyword(rgb_);
}

bool ZRColor::isRegistrationName() const {
  return equalsIgnoringAsciiCase(toView(name_), kRegistrationName);
}

// A full tint returns the stored RGB. A smaller one scales the four inks: tint 0.5 on 0, 1, 1, 0
// converts 0, 0.5, 0.5, 0.
uint32_t ZRColor::getSeparationRGB() const {
  const float tint = getSeparationTint();
  if (tint >= 1) return rgb_;
  const ZRColor inks = given_.rgb && !given_.cmyk ? rgb2cmyk(rgb_)
                                                  : ZRColor(getSeparationC(), getSeparationM(),
                                                            getSeparationY(), getSeparationK());
  return cmyk2rgb(tint * inks.getC(), tint * inks.getM(), tint * inks.getY(), tint * inks.getK());
}

uint32_t ZRColor::cmyk2rgb(float c, float m, float y, float k) {
  const auto primary = [k](float ink) { return round255(1 - (ink * (1 - k) + k)); };
  return getRGB(primary(c), primary(m), primary(y));
}

ZRColor ZRColor::rgb2cmyk(uint32_t word) {
  const float c = inkFor(getR(word));
  const float m = inkFor(getG(word));
  const float y = inkFor(getB(word));
  const float k = std::min({c, m, y});
  // Pure black would divide zero by zero below.
  if (k == 1) return {0, 0, 0, 1};
  // Black takes the share common to the three inks and the rest is rescaled. Red 153, green 51,
  // blue 0 has inks 0.4, 0.8, 1, so k is 0.4 and c, m, y become 0, 0.667, 1.
  return {(c - k) / (1 - k), (m - k) / (1 - k), (y - k) / (1 - k), k};
}

// Here the caller chooses how much to take from each ink and how much black to add. An ink smaller
// than the removal is clamped to 0.
ZRColor ZRColor::rgb2cmyk(uint32_t word, float removal, float black) {
  const auto ink = [removal](int primary) { return zeroone(inkFor(primary) - removal); };
  return {ink(getR(word)), ink(getG(word)), ink(getB(word)), zeroone(black)};
}

ZRColor ZRColor::rgb2gray(uint32_t word) {
  return ZRColor(getR(word) * kRedLuminance / kFull + getG(word) * kGreenLuminance / kFull +
                 getB(word) * kBlueLuminance / kFull);
}

ZRColor ZRColor::getDark() const {
  const auto darker = [](int primary) { return 2 * primary / 3; };
  return {darker(getR()), darker(getG()), darker(getB())};
}

ZRColor ZRColor::getLight() const {
  // Halves the distance to 255: 0 becomes 128, and 255 stays.
  const auto lighter = [](int primary) { return kFull - (kFull - primary) / 2; };
  return {lighter(getR()), lighter(getG()), lighter(getB())};
}

bool ZRColor::operator==(const ZRColor& other) const {
  if (rgb_ != other.rgb_ || profileType_ != other.profileType_) return false;
  if (isSeparation() && given_ != other.given_) return false;
  // Registration colours match even when their names are spelled in different case.
  if (name_ != other.name_ && !(isRegistration() && other.isRegistration())) return false;
  // Comparing bits makes a NaN equal to an identical NaN, but 0.0 and -0.0 differ.
  const auto bits = [](float component) { return std::bit_cast<uint32_t>(component); };
  return std::ranges::equal(components_, other.components_, {}, bits, bits);
}

}  // namespace DAZodadeNS
