// ZRValue: arithmetic with units, and comparison.

#include <cmath>
#include <compare>
#include <functional>
#include <optional>

#include "dazodade/values/color.h"
#include "dazodade/values/value.h"

namespace DAZodadeNS {
namespace {

// Takes a copy, so the caller's operand keeps the unit it was written in.
ZRValue normalized(ZRValue value) {
  value.normalizeUnit();
  return value;
}

// Type and unit must both match: an integer and a real in the same unit have different tags.
bool haveSameTag(const ZRValue& a, const ZRValue& b) {
  return a.getValueType() == b.getValueType() && a.getUnitType() == b.getUnitType();
}

// For the operations that need both operands in one unit. Integers are worked on in 64 bits, where
// nothing overflows.
template <class Operation>
ZRValue combineAlike(ZRValue a, ZRValue b, Operation operation) {
  if (!a.isNumeric() || !b.isNumeric()) return {};
  // Operands that are alike already keep their unit. Others are normalised first, and if their
  // units still differ the result is null.
  if (!haveSameTag(a, b)) {
    a.normalizeUnit();
    b.normalizeUnit();
  }
  const ZRUnitType unit = a.getUnitType();
  if (unit != b.getUnitType()) return {};
  if (a.isReal() || b.isReal()) return {operation(a.getRealValue(), b.getRealValue()), unit};
  // The optional lets Remainder report a zero divisor, which becomes a null value. The cast back
  // keeps the low 32 bits, so 2147483647 + 1 wraps to -2147483648.
  const std::optional<int64_t> exact =
      operation(int64_t{a.getIntegerValue()}, int64_t{b.getIntegerValue()});
  return exact ? ZRValue::fromInteger(static_cast<int32_t>(*exact), unit) : ZRValue();
}

// The sign follows the left operand in both forms: -7 % 3 is -1. A zero divisor gives NaN for
// reals and no result for integers.
struct Remainder {
  float operator()(float a, float b) const { return std::fmod(a, b); }
  std::optional<int64_t> operator()(int64_t a, int64_t b) const {
    return b ? std::optional(a % b) : std::nullopt;
  }
};

// An operand of a multiplication or a division.
struct Factor {
  explicit Factor(const ZRValue& value) {
    const ZRValue base = normalized(value);
    // A percentage is read as a plain number, so it scales the other operand and brings no unit of
    // its own. The unit has to be settled first because the next line converts to it.
    unit = base.isPercentage() ? UNIT_NUMBER : base.getUnitType();
    number = base.getRealValue(unit);
  }

  float number;
  ZRUnitType unit;
};

struct UnitProduct {
  ZRUnitType left, right, product;
};

// Multiplication looks up left and right in this order, which is why both orders of point and
// square point are listed. Division reads the rows backwards, from product and right to left.
constexpr UnitProduct kUnitProducts[] = {
    {UNIT_PT, UNIT_PT, UNIT_SQUARE_PT},
    {UNIT_PT, UNIT_SQUARE_PT, UNIT_CUBIC_PT},
    {UNIT_SQUARE_PT, UNIT_PT, UNIT_CUBIC_PT},
};

// A plain number passes on the other operand's unit. A pair that is not in the table, such as
// square points times square points, gives null.
ZRValue productOf(Factor a, Factor b) {
  const float number = a.number * b.number;
  if (a.unit == UNIT_NUMBER) return {number, b.unit};
  if (b.unit == UNIT_NUMBER) return {number, a.unit};
  for (const auto& [left, right, product] : kUnitProducts)
    if (left == a.unit && right == b.unit) return {number, product};
  return {};
}

// Works on floats whatever the operands were, so 7 / 2 is 3.5. Equal units cancel: 6pt / 2pt is
// the number 3. A number divided by a length matches no row and gives null.
ZRValue quotientOf(Factor a, Factor b) {
  const float number = a.number / b.number;
  if (b.unit == UNIT_NUMBER) return {number, a.unit};
  if (a.unit == b.unit) return {number, UNIT_NUMBER};
  for (const auto& [left, right, product] : kUnitProducts)
    if (product == a.unit && right == b.unit) return {number, left};
  return {};
}

std::partial_ordering compareTexts(const ZRValue& a, const ZRValue& b) {
  return a.getStringValue().compare(b.getStringValue()) <=> 0;
}

// Expects operands with the same tag. Names are ordered by their enum number, not by spelling, and
// the default case compares objects by identity, not by content. A NaN is unordered, so both ==
// and < are false for it.
std::partial_ordering compareAlike(const ZRValue& a, const ZRValue& b) {
  switch (a.getValueType()) {
    case VALUE_INTEGER: return a.getIntegerValue() <=> b.getIntegerValue();
    case VALUE_REAL: return a.getRealValue() <=> b.getRealValue();
    case VALUE_NAME: return ZRNameEnum(a.getNameValue()) <=> ZRNameEnum(b.getNameValue());
    case VALUE_STRING: return compareTexts(a, b);
    default: return std::compare_three_way()(a.getRCObject(), b.getRCObject());
  }
}

std::partial_ordering compareNumbers(const ZRValue& a, const ZRValue& b) {
  // Units that still differ after normalising decide the order alone; the numbers are then
  // ignored.
  if (a.getUnitType() != b.getUnitType()) return a.getUnitType() <=> b.getUnitType();
  return a.getRealValue() <=> b.getRealValue();
}

// The order of the tests matters: a name and a string have different types but compare by text, so
// they must be caught before the types are compared.
std::partial_ordering compare(const ZRValue& a, const ZRValue& b) {
  if (haveSameTag(a, b)) return compareAlike(a, b);
  if (a.isNumeric() && b.isNumeric()) return compareNumbers(normalized(a), normalized(b));
  if ((a.isName() && b.isString()) || (a.isString() && b.isName())) return compareTexts(a, b);
  if (a.getValueType() != b.getValueType()) return a.getValueType() <=> b.getValueType();
  return a.getUnitType() <=> b.getUnitType();
}

}  // namespace

ZRValue& ZRValue::replaceByResult(ZRValue result) {
  return result.isNull() ? *this = std::move(result) : replaceContent(std::move(result));
}

ZRValue ZRValue::operator-() const {
  if (!isNumeric()) return {};
  ZRValue negated = *this;
  if (isReal())
    negated.payload_.real = -payload_.real;
  else
    negated.payload_.integer = -ZRInt(payload_.integer);
  return negated;
}

ZRValue ZRValue::abs() const {
  if (!isNumeric()) return {};
  return getRealValue() < 0 ? -*this : *this;
}

ZRValue ZRValue::floor() const {
  return madeWhole([](double x) { return std::floor(x); });
}

ZRValue ZRValue::ceiling() const {
  return madeWhole([](double x) { return std::ceil(x); });
}

// Halves go up, towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2, where std::round
// would give -3.
ZRValue ZRValue::round() const {
  return madeWhole([](double x) { return std::floor(x + 0.5); });
}

ZRValue ZRValue::madeWhole(double (*rounding)(double)) const {
  if (!isNumber()) return {};
  ZRValue whole = *this;
  if (isReal()) whole.payload_.real = static_cast<float>(rounding(payload_.real));
  return whole;
}

ZRValue& ZRValue::operator+=(const ZRValue& other) {
  return replaceByResult(combineAlike(*this, other, std::plus()));
}

ZRValue& ZRValue::operator-=(const ZRValue& other) {
  return replaceByResult(combineAlike(*this, other, std::minus()));
}

ZRValue& ZRValue::operator%=(const ZRValue& other) {
  return replaceByResult(combineAlike(*this, other, Remainder()));
}

ZRValue& ZRValue::operator*=(const ZRValue& other) {
  if (!isNumeric() || !other.isNumeric()) return *this = NULL_VALUE;
  return replaceByResult(productOf(Factor(*this), Factor(other)));
}

ZRValue& ZRValue::operator/=(const ZRValue& other) {
  if (!isNumeric() || !other.isNumeric()) return *this = NULL_VALUE;
  return replaceByResult(quotientOf(Factor(*this), Factor(other)));
}

bool ZRValue::operator==(const ZRValue& other) const {
  // Compound colours would otherwise be compared by object identity, so two equal colours built
  // separately would differ.
  if (isCompound() && isColor() && haveSameTag(*this, other) && other.isColor())
    return getColorValue() == other.getColorValue();
  return std::is_eq(compare(*this, other));
}

bool ZRValue::operator<(const ZRValue& other) const {
  return std::is_lt(compare(*this, other));
}

}  // namespace DAZodadeNS
