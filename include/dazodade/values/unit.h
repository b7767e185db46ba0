#pragma once

#include <cstdint>
#include <limits>

namespace DAZodadeNS {

/// The unit of a number, or the kind of a string, name or colour. Hosts store these codes.
enum ZRUnitType : uint32_t {
  /// For a string: text of no known syntax.
  UNIT_NONE = 0,
  UNIT_NUMBER = 1,
  UNIT_PERCENTAGE = 2,
  UNIT_EM = 3,
  UNIT_EX = 4,
  UNIT_PX = 5,
  UNIT_CM = 6,
  UNIT_MM = 7,
  UNIT_IN = 8,
  UNIT_PT = 9,
  UNIT_PC = 10,
  /// The Japanese point.
  UNIT_JPT = 11,
  /// A quarter of a millimetre.
  UNIT_Q = 12,
  UNIT_DEG = 13,
  UNIT_RAD = 14,
  UNIT_GRAD = 15,
  UNIT_MS = 16,
  UNIT_S = 17,
  UNIT_HZ = 18,
  UNIT_KHZ = 19,
  /// An integer that is a code point.
  UNIT_CHARACTER = 20,
  /// A string that is written in quotes.
  UNIT_LITERAL = 21,
  /// A string that is written in url().
  UNIT_URI = 22,
  UNIT_NAME = 23,
  UNIT_COLOR = 24,
  /// The didot and the cicero.
  UNIT_DD = 26,
  UNIT_CC = 27,
  UNIT_DPI = 28,
  UNIT_TWIP = 29,
  /// These two arise from multiplying lengths, and have no text.
  UNIT_SQUARE_PT = 30,
  UNIT_CUBIC_PT = 31,
  UNIT_REM = 32,
  UNIT_VW = 33,
  UNIT_VH = 34,
  UNIT_VM = 35,
  UNIT_CH = 36,
  UNIT_WCH = 37,
  UNIT_FR = 38,
  UNIT_GR = 39,
  UNIT_LH = 40,
  UNIT_RLH = 41,
  UNIT_LINES = 42,
};

constexpr bool isAbsoluteLengthUnit(ZRUnitType unit) {
  return (unit >= UNIT_CM && unit <= UNIT_Q) || unit == UNIT_DD || unit == UNIT_CC ||
         unit == UNIT_TWIP;
}

constexpr bool isRelativeLengthUnit(ZRUnitType unit) {
  return (unit >= UNIT_EM && unit <= UNIT_PX) || (unit >= UNIT_REM && unit <= UNIT_LINES);
}

constexpr bool isAngleUnit(ZRUnitType unit) {
  return unit >= UNIT_DEG && unit <= UNIT_GRAD;
}

/// NaN for a unit that is no absolute length.
constexpr float pointsPerUnit(ZRUnitType unit) {
  constexpr float kPointsPerInch = 72;
  constexpr float kJapanesePointsPerInch = 72.2823f;
  constexpr float kQuarterMillimetresPerInch = 101.6f;
  constexpr float kPointsPerDidot = 1.06776f;
  constexpr float kPointsPerCentimetre = 28.346457f;
  constexpr float kPointsPerMillimetre = 2.8346457f;
  constexpr float kPointsPerTwip = 0.05f;
  constexpr float kPointsPerPica = 12;
  constexpr float kDidotsPerCicero = 12;
  switch (unit) {
    case UNIT_CM: return kPointsPerCentimetre;
    case UNIT_MM: return kPointsPerMillimetre;
    case UNIT_IN: return kPointsPerInch;
    case UNIT_PT: return 1;
    case UNIT_PC: return kPointsPerPica;
    case UNIT_JPT: return kPointsPerInch / kJapanesePointsPerInch;
    case UNIT_Q: return kPointsPerInch / kQuarterMillimetresPerInch;
    case UNIT_DD: return kPointsPerDidot;
    case UNIT_CC: return kDidotsPerCicero * kPointsPerDidot;
    case UNIT_TWIP: return kPointsPerTwip;
    default: return std::numeric_limits<float>::quiet_NaN();
  }
}

}  // namespace DAZodadeNS
