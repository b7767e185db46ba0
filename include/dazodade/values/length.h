#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "dazodade/export.h"
#include "dazodade/values/unit.h"
#include "dazodade/values/util.h"

namespace DAZodadeNS {

class ZRValue;

/// A length in points, as one float. NaN stands for the keyword auto, which passes through all
/// arithmetic and fails every test but isAuto().
class ZR_API ZRLength {
public:
  constexpr ZRLength() = default;
  template <class Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
  constexpr ZRLength(Number points) : points_(static_cast<float>(points)) {}
  /// Auto for a unit that is no absolute length.
  constexpr ZRLength(float number, ZRUnitType unit) : points_(number * pointsPerUnit(unit)) {}
  /// See ZRValue::getLengthValue().
  explicit ZRLength(const ZRValue& value);

  constexpr operator float() const { return points_; }
  /// NaN for a unit that is no absolute length.
  constexpr float getRealValue(ZRUnitType unit) const { return points_ / pointsPerUnit(unit); }
  /// Halves round away from zero. Auto, and a count that no int holds, give the smallest int.
  int getPixelCount(float dpi) const {
    return ZRUtil::roundToInteger(dpi * points_ / pointsPerUnit(UNIT_IN));
  }

  constexpr bool isZero() const { return points_ == 0; }
  constexpr bool isNegative() const { return points_ < 0; }
  /// These three are strict: a difference of `tolerance` is too much.
  constexpr bool isAlmostZero(float tolerance) const {
    return -tolerance < points_ && points_ < tolerance;
  }
  constexpr bool isAlmostZeroOrNegative(float tolerance) const { return points_ < tolerance; }
  constexpr bool isAlmostEqual(ZRLength other, float tolerance) const {
    return (*this - other).isAlmostZero(tolerance);
  }
  bool isAuto() const { return std::isnan(points_); }
  /// Longer than 100 metres, either way.
  constexpr bool isInvalid() const { return points_ < -kLongest || points_ > kLongest; }

  constexpr ZRLength operator+() const { return *this; }
  constexpr ZRLength operator-() const { return -points_; }

  // An operand is a length or any number, which is first rounded to a float.

  template <std::convertible_to<float> Operand>
  constexpr ZRLength operator+(Operand other) const {
    return points_ + static_cast<float>(other);
  }
  template <std::convertible_to<float> Operand>
  constexpr ZRLength operator-(Operand other) const {
    return points_ - static_cast<float>(other);
  }
  template <std::convertible_to<float> Operand>
  constexpr ZRLength operator*(Operand factor) const {
    return points_ * static_cast<float>(factor);
  }
  template <std::convertible_to<float> Operand>
  constexpr ZRLength operator/(Operand divisor) const {
    return points_ / static_cast<float>(divisor);
  }

  constexpr ZRLength& operator+=(ZRLength other) { return *this = *this + other; }
  constexpr ZRLength& operator-=(ZRLength other) { return *this = *this - other; }
  constexpr ZRLength& operator*=(float factor) { return *this = *this * factor; }
  constexpr ZRLength& operator/=(float divisor) { return *this = *this / divisor; }

private:
  static constexpr float kLongest = 283464.57f;

  float points_ = 0;
};

/// A 32-bit integer that starts at 0 and wraps around instead of overflowing.
class ZRInt {
public:
  constexpr ZRInt() = default;
  constexpr ZRInt(int value) : value_(value) {}

  constexpr operator int() const { return value_; }

  constexpr ZRInt operator+() const { return *this; }
  constexpr ZRInt operator-() const { return wrapped(-wide()); }

  constexpr ZRInt operator+(int other) const { return wrapped(wide() + other); }
  constexpr ZRInt operator-(int other) const { return wrapped(wide() - other); }
  constexpr ZRInt operator*(int factor) const { return wrapped(wide() * factor); }
  /// Cuts towards zero. A divisor of 0 gives 0.
  constexpr ZRInt operator/(int divisor) const { return wrapped(divisor ? wide() / divisor : 0); }

  constexpr ZRInt& operator+=(int other) { return *this = *this + other; }
  constexpr ZRInt& operator-=(int other) { return *this = *this - other; }
  constexpr ZRInt& operator*=(int factor) { return *this = *this * factor; }
  constexpr ZRInt& operator/=(int divisor) { return *this = *this / divisor; }

  constexpr ZRInt operator++() { return *this += 1; }
  constexpr ZRInt operator--() { return *this -= 1; }
  constexpr ZRInt operator++(int) { return ++*this - 1; }
  constexpr ZRInt operator--(int) { return --*this + 1; }

private:
  constexpr int64_t wide() const { return value_; }
  static constexpr ZRInt wrapped(int64_t exact) { return static_cast<int32_t>(exact); }

  int32_t value_ = 0;
};

}  // namespace DAZodadeNS
