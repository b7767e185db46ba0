#pragma once

#include <array>
#include <concepts>
#include <cstdint>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {

/// A colour: the word 0x00RRGGBB, which every colour has, and for one that was given in a colour
/// space that space and its components. These run from 0 to 1, and are held within that range.
///
/// A component means something only in its own space, so test the space first. Nothing here raises
/// an error: what is unusable is the invalid colour.
class ZR_API ZRColor {
public:
  /// The words that are no RGB value.
  enum RGBCOLOR : uint32_t {
    RGB_TRANSPARENT = 0xFFFFFFFF,
    RGB_CURRENT_COLOR = 0xFE000000,
    RGB_INVALID = 0xFF000000,
  };

  // Plain colours

  /// Black.
  ZRColor() = default;
  explicit ZRColor(RGBCOLOR word) : rgb_(word) {}
  template <std::integral Word>
  explicit ZRColor(Word word) : rgb_(static_cast<uint32_t>(word)) {}
  /// Takes the low 8 bits of each.
  ZRColor(int r, int g, int b) : rgb_(getRGB(r, g, b)) {}
  ZRColor(float r, float g, float b) : ZRColor(round255(r), round255(g), round255(b)) {}
  /// A keyword of CSS, in any letter case, "transparent", "currentColor" or a system colour of CSS
  /// 2 (from a fixed table). Any other name gives the invalid colour.
  explicit ZRColor(ZRName keyword);
  explicit ZRColor(ZRNameEnum keyword) : ZRColor(ZRName(keyword)) {}
  /// See ZRValue::getColorValue().
  template <std::derived_from<ZRValue> Value>
  explicit ZRColor(const Value& value) : ZRColor(value.getColorValue()) {}

  static ZRColor getTransparent() { return ZRColor(RGB_TRANSPARENT); }
  static ZRColor getCurrentColor() { return ZRColor(RGB_CURRENT_COLOR); }
  static ZRColor getInvalidColor() { return ZRColor(RGB_INVALID); }
  static ZRColor fromBGR(uint32_t word) { return ZRColor(reverseRGB(word)); }

  // Colours in a colour space. The word is that of `rgb` where one is given, and else is computed.

  explicit ZRColor(float gray) : ZRColor(ZRColor(gray, gray, gray), gray) {}
  ZRColor(const ZRColor& rgb, float gray);

  ZRColor(float c, float m, float y, float k)
      : ZRColor(ZRColor(cmyk2rgb(c, m, y, k)), c, m, y, k) {}
  ZRColor(const ZRColor& rgb, float c, float m, float y, float k);

  /// A separation (a spot colour), with the CMYK colour that stands in for its ink. An empty name
  /// means "All", the registration colour.
  ZRColor(const UnicodeString& name, float tint);
  ZRColor(const UnicodeString& name, float tint, float c, float m, float y, float k);
  ZRColor(const ZRColor& rgb, const UnicodeString& name, float tint);
  ZRColor(const ZRColor& rgb, const UnicodeString& name, float tint, float c, float m, float y,
          float k);

  /// A colour of an ICC profile. These values may have any range.
  ZRColor(const ZRColor& rgb, const UnicodeString& profile, float value0, float value1,
          float value2, float value3);

  // The word

  uint32_t getRGB() const { return rgb_; }
  operator unsigned int() const { return rgb_; }
  uint32_t getBGR() const { return reverseRGB(rgb_); }
  int getR() const { return getR(rgb_); }
  int getG() const { return getG(rgb_); }
  int getB() const { return getB(rgb_); }

  static constexpr int getR(uint32_t word) { return static_cast<uint8_t>(word >> kRedShift); }
  static constexpr int getG(uint32_t word) { return static_cast<uint8_t>(word >> kGreenShift); }
  static constexpr int getB(uint32_t word) { return static_cast<uint8_t>(word); }
  static constexpr uint32_t getRGB(int r, int g, int b) {
    return (r & kChannelMax) << kRedShift | (g & kChannelMax) << kGreenShift | (b & kChannelMax);
  }
  static constexpr uint32_t reverseRGB(uint32_t word) {
    return getRGB(getB(word), getG(word), getR(word));
  }

  bool isTransparent() const { return rgb_ == RGB_TRANSPARENT; }
  bool isCurrentColor() const { return rgb_ == RGB_CURRENT_COLOR; }
  /// Any other word beyond 24 bits, or a profile name with a '#' that is no known colour space.
  bool isInvalid() const;
  /// The keyword for the word, or the empty name. Never a system colour.
  ZRName getColorName() const;

  // The colour space

  /// "#CMYK", "#GRAYSCALE", "#SEPARATION", "icc-color", or the empty name for a plain colour.
  ZRName getProfileType() const { return profileType_; }

  bool isCMYK() const { return profileType_ == NAME_HASH_CMYK; }
  bool hasCMYKRGB() const { return isCMYK(); }
  float getC() const { return components_[0]; }
  float getM() const { return components_[1]; }
  float getY() const { return components_[2]; }
  float getK() const { return components_[3]; }

  bool isGrayscale() const { return profileType_ == NAME_HASH_GRAYSCALE; }
  bool hasGrayscaleRGB() const { return isGrayscale(); }
  float getGrayscale() const { return components_[0]; }

  bool isSeparation() const { return profileType_ == NAME_HASH_SEPARATION; }
  UnicodeString getSeparationColorName() const { return name_; }
  /// Whether the name is "All", in any letter case.
  bool isRegistrationName() const;
  bool isRegistration() const { return isSeparation() && isRegistrationName(); }
  float getSeparationTint() const { return components_[0]; }
  float getSeparationC() const { return components_[1]; }
  float getSeparationM() const { return components_[2]; }
  float getSeparationY() const { return components_[3]; }
  float getSeparationK() const { return components_[4]; }
  /// The word with the tint applied.
  uint32_t getSeparationRGB() const;
  /// Which parts were given and not computed. Only those are written as text.
  bool hasSeparationRGB() const { return given_.rgb; }
  bool hasSeparationTint() const { return given_.tint; }
  bool hasSeparationCMYK() const { return given_.cmyk; }
  void adjustSeparationFlags(bool rgb, bool tint, bool cmyk) { given_ = {rgb, tint, cmyk}; }

  bool isICCColorProfile() const { return profileType_ == NAME_ICC_COLOR; }
  ZRName getICCColorProfileName() const { return name_; }
  /// 0 for an index out of range.
  float getICCValue(int index) const {
    return static_cast<size_t>(index) < components_.size() ? components_[index] : 0;
  }

  // Conversions

  static constexpr float zeroone(float x) { return x <= 0 ? 0 : x >= 1 ? 1 : x; }
  /// From 0..1 to 0..255. NaN gives 0.
  static constexpr int round255(float x) {
    return x > 0 ? ZRUtil::roundToInteger(zeroone(x) * kChannelMax) : 0;
  }

  static uint32_t cmyk2rgb(float c, float m, float y, float k);
  /// With as much black as the colour allows.
  static ZRColor rgb2cmyk(uint32_t word);
  /// With `removal` taken off each of the three inks.
  static ZRColor rgb2cmyk(uint32_t word, float removal, float black);
  static ZRColor rgb2gray(uint32_t word);
  /// Plain colours, for the shaded and the lit side of a border.
  ZRColor getDark() const;
  ZRColor getLight() const;

  /// For XSL-FO "#FF0000" or "rgb-icc(...)"; for `css` "red" or "red icc-color(...)". Empty for an
  /// invalid plain colour.
  UnicodeString toString(bool css = false) const;

  /// Exact, and in the same colour space.
  bool operator==(const ZRColor& other) const;

private:
  // A word is 0x00RRGGBB.
  static constexpr int kChannelMax = 0xFF;
  static constexpr int kRedShift = 16;
  static constexpr int kGreenShift = 8;
  // A separation's tint and the four inks of its equivalent.
  static constexpr size_t kMostComponents = 5;

  struct SeparationFlags {
    bool operator==(const SeparationFlags& other) const = default;

    bool rgb = false;
    bool tint = false;
    bool cmyk = false;
  };

  uint32_t rgb_ = 0;
  ZRNameEnum profileType_ = EMPTY_NAME;
  UnicodeString name_;
  std::array<float, kMostComponents> components_{};
  SeparationFlags given_;
};

}  // namespace DAZodadeNS
