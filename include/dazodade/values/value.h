// The one value type of the library, and the two containers that values share.

#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/length.h"
#include "dazodade/values/unit.h"

namespace DAZodadeNS {

class ZRColor;
class ZRNamedValue;
class ZRNamedValueMap;
class ZRValueArray;

enum ZRValueType : uint32_t {
  VALUE_NULL = 0,
  VALUE_INTEGER = 1,
  VALUE_REAL = 2,
  VALUE_NAME = 3,
  VALUE_STRING = 4,
  VALUE_OBJECT = 5,
  VALUE_ARRAY = 6,
  VALUE_COMPOUND = 7,
};

/// A number with its unit, a name, a string, a colour, an object, an array or a compound, in 16
/// bytes. Copying never allocates. A string cannot change; an object, array or compound is shared
/// by the copies, so that a change through one is seen through all. A container must not come to
/// hold itself.
///
/// No operation raises an error: what has no answer gives the null value, NaN, 0, the empty name or
/// the empty string. One thread at a time may use a value, but its copies are free to travel.
class ZR_API ZRValue {
public:
  static const ZRValue NULL_VALUE;

  // The templates accept their own types only, so that a pointer never becomes a truth value, nor
  // 0 a pointer.

  constexpr ZRValue() = default;
  /// Keeps the low 32 bits.
  template <class Integer,
            std::enable_if_t<std::integral<Integer> && !std::same_as<Integer, bool>, int> = 0>
  ZRValue(Integer number) : ZRValue(fromInteger(static_cast<int32_t>(number), UNIT_NUMBER)) {}
  /// The name "true" or "false".
  template <std::same_as<bool> Bool>
  ZRValue(Bool truth) : ZRValue(truth ? NAME_TRUE : NAME_FALSE) {}
  /// Always a real; see fromInteger().
  ZRValue(float number, ZRUnitType unit) : word_(bitfield(VALUE_REAL, unit)) {
    payload_.real = number;
  }
  /// A real needs its unit.
  template <std::floating_point Real>
  ZRValue(Real number) = delete;
  ZRValue(ZRLength length) : ZRValue(length, UNIT_PT) {}
  ZRValue(ZRName name) : word_(bitfield(VALUE_NAME, UNIT_NAME)) { payload_.integer = name; }
  template <std::same_as<ZRNameEnum> Name>
  ZRValue(Name name) : ZRValue(ZRName(name)) {}
  /// The `unit` of a string is UNIT_NONE, UNIT_LITERAL or UNIT_URI. Even a temporary is copied,
  /// since it may only point into another string, as those of tempSubString() do.
  ZRValue(const UnicodeString& text, ZRUnitType unit = UNIT_NONE);
  template <std::same_as<char16_t> Char>
  ZRValue(const Char* text, ZRUnitType unit = UNIT_NONE) : ZRValue(UnicodeString(text), unit) {}
  ZRValue(const ZRColor& color);
  /// These three take a reference. A null pointer gives the null value.
  ZRValue(ZRRCObject* object) : ZRValue(VALUE_OBJECT, object) {}
  ZRValue(ZRValueArray* array);
  ZRValue(ZRNamedValueMap* map);

  static ZRValue fromInteger(int32_t number, ZRUnitType unit) {
    ZRValue value;
    value.payload_.integer = number;
    value.word_ = bitfield(VALUE_INTEGER, unit);
    return value;
  }
  /// A string value with a copy of `text`, which costs one allocation however long it is.
  static ZRValue fromText(std::u16string_view text, ZRUnitType unit = UNIT_NONE);

  ZRValue(const ZRValue& other) noexcept : payload_(other.payload_), word_(other.word_) {
    if (holdsPointer()) addRefPayload();
  }
  ZRValue(ZRValue&& other) noexcept
      : payload_(std::exchange(other.payload_, {})), word_(std::exchange(other.word_, 0)) {}
  /// By value, since the old payload may be all that keeps `other` alive.
  ZRValue& operator=(ZRValue other) noexcept {
    std::swap(payload_, other.payload_);
    std::swap(word_, other.word_);
    return *this;
  }
  constexpr ~ZRValue() {
    if (holdsPointer()) releasePayload();
  }

  void clear() { *this = ZRValue(); }

  // The tag. The setters leave the payload alone, and the caller keeps the two consistent.

  constexpr ZRValueType getValueType() const { return static_cast<ZRValueType>(word_ & kTypeMask); }
  ZRUnitType getUnitType() const {
    return static_cast<ZRUnitType>((word_ & kUnitMask) >> kUnitShift);
  }
  void setValueType(ZRValueType type) { word_ = bitfield(type, getUnitType(), memberName()); }
  void setUnitType(ZRUnitType unit) { word_ = bitfield(getValueType(), unit, memberName()); }
  /// Also drops the name that the value has as a member.
  void setValueUnitType(ZRValueType type = VALUE_NULL, ZRUnitType unit = UNIT_NONE) {
    word_ = bitfield(type, unit);
  }

  /// "pt", "%" and so on; empty for a unit that is not written.
  static const UnicodeString& getUnitString(ZRUnitType unit);

  // Predicates

  bool isNull() const { return getValueType() == VALUE_NULL; }
  /// Null, the empty name or an empty string.
  bool isEmpty() const;
  bool isInteger() const { return getValueType() == VALUE_INTEGER; }
  bool isReal() const { return getValueType() == VALUE_REAL; }
  bool isName() const { return getValueType() == VALUE_NAME; }
  bool isString() const { return getValueType() == VALUE_STRING; }
  /// An integer or a real of any unit, characters and plain colours included.
  bool isNumeric() const { return isInteger() || isReal(); }
  bool isNumericalValue() const { return isNumeric() && getUnitType() != UNIT_CHARACTER; }
  bool isNumber() const { return isNumeric() && getUnitType() == UNIT_NUMBER; }
  bool isPercentage() const { return isNumeric() && getUnitType() == UNIT_PERCENTAGE; }
  bool isAbsoluteLength() const { return isNumeric() && isAbsoluteLengthUnit(getUnitType()); }
  bool isRelativeLength() const { return isNumeric() && isRelativeLengthUnit(getUnitType()); }
  bool isAngle() const { return isNumeric() && isAngleUnit(getUnitType()); }
  bool isCharacter() const { return isInteger() && getUnitType() == UNIT_CHARACTER; }
  bool isUnknownString() const { return isString() && getUnitType() == UNIT_NONE; }
  bool isLiteralString() const { return isString() && getUnitType() == UNIT_LITERAL; }
  bool isUriString() const { return isString() && getUnitType() == UNIT_URI; }
  bool isColor() const { return getUnitType() == UNIT_COLOR && (isInteger() || isCompound()); }
  /// Arrays and compounds are objects too.
  bool isRCObject() const { return getRCObject() != nullptr; }
  bool isArray() const { return getValueType() == VALUE_ARRAY && payload_.object; }
  bool isCompound() const { return getValueType() == VALUE_COMPOUND && payload_.object; }
  /// The names "true" and "yes", and "false" and "no"; never a string.
  bool isTrue() const { return getNameValue() == NAME_TRUE || getNameValue() == NAME_YES; }
  bool isFalse() const { return getNameValue() == NAME_FALSE || getNameValue() == NAME_NO; }

  // Content

  /// A real is rounded half up and held within the range of an int; NaN gives the smallest.
  int getIntegerValue() const;
  /// The number converted to `unit`, or NaN. UNIT_NONE gives it as it is stored.
  float getRealValue(ZRUnitType unit = UNIT_NONE) const;
  /// Auto for all but an absolute length. A compound answers with its member "length", else its
  /// unnamed one, else "optimum".
  ZRLength getLengthValue() const;
  /// The colour of a colour value, a keyword name or a string in the colour syntax, and otherwise
  /// transparent. A string that holds just a keyword is no colour.
  ZRColor getColorValue() const;
  ZRName getNameValue() const {
    return isName() ? static_cast<ZRNameEnum>(payload_.integer) : EMPTY_NAME;
  }
  ZRName getLowerNameValue() const;
  /// The name of a name value; for any other, its toString() interned.
  ZRName toZRName() const;
  ZRName toVYName() const { return toZRName(); }
  /// The text of a string or a name. It is valid until this value changes or ends.
  const UnicodeString& getStringValue() const;

  /// These three add no reference.
  ZRRCObject* getRCObject() const {
    return getValueType() >= VALUE_OBJECT ? payload_.object : nullptr;
  }
  ZRValueArray* getValueArray() const;
  ZRNamedValueMap* getNamedValueMap() const;

  /// Converts a number to the base unit of its kind: pt, deg, ms, Hz, or a plain number for dpi.
  void normalizeUnit();

  // Arrays. A plain value counts as a list of one, and null as an empty list.

  /// What the value was becomes the first item.
  void makeArray();
  /// A null value becomes `item` itself, not an array of one.
  void addItem(ZRValue item);
  int getArrayCount() const;
  ZRValue getNthItem(int index) const;

  // Compounds. A plain value counts as a compound that holds it under the empty name.

  void makeCompound();
  ZRValue getNamedItem(ZRName name) const;
  void setNamedItem(ZRName name, ZRValue value);
  void setNamedItem(const ZRNamedValue& member);
  void removeNamedItem(ZRName name);

  // Text

  /// A string gives its bare text, but inside an array it is quoted as by toValueText(). A compound
  /// gives "{name: value; ...}", which nothing reads back.
  UnicodeString toString() const;
  operator UnicodeString() const { return toString(); }
  /// As toString(), but a literal string is in quotes and a URI in url().
  UnicodeString toValueText() const;
  /// As toValueText(), but a literal string has the escapes of CSS.
  UnicodeString toCssText() const;

  // Arithmetic. Units are converted where they differ; what has no meaning gives null. Integers
  // wrap around.

  ZRValue operator-() const;
  ZRValue abs() const;
  /// These three take plain numbers only. round() takes halves up.
  ZRValue floor() const;
  ZRValue ceiling() const;
  ZRValue round() const;

  ZRValue& operator+=(const ZRValue& other);
  ZRValue& operator-=(const ZRValue& other);
  /// These two give reals. A percentage counts as its fraction; lengths multiply up to volumes.
  ZRValue& operator*=(const ZRValue& other);
  ZRValue& operator/=(const ZRValue& other);
  /// Has the sign of the dividend. For integers, a divisor of 0 gives null.
  ZRValue& operator%=(const ZRValue& other);

  ZRValue operator+(const ZRValue& other) const { return ZRValue(*this) += other; }
  ZRValue operator-(const ZRValue& other) const { return ZRValue(*this) -= other; }
  ZRValue operator*(const ZRValue& other) const { return ZRValue(*this) *= other; }
  ZRValue operator/(const ZRValue& other) const { return ZRValue(*this) /= other; }
  ZRValue operator%(const ZRValue& other) const { return ZRValue(*this) %= other; }

  // Comparison. Numbers compare after normalizeUnit(), a name and a string by their texts, and
  // objects, arrays and compounds other than colours by identity. Values that have nothing in
  // common are ordered by their type and unit codes.

  bool operator==(const ZRValue& other) const;
  /// Spares the compiler a choice between making a value of the text and a text of the value.
  template <std::derived_from<UnicodeString> Text>
  bool operator==(const Text& text) const {
    return *this == ZRValue(text);
  }
  bool operator<(const ZRValue& other) const;
  bool operator>(const ZRValue& other) const { return other < *this; }
  bool operator<=(const ZRValue& other) const { return !(other < *this); }
  bool operator>=(const ZRValue& other) const { return !(*this < other); }

private:
  friend class ZRNamedValue;

  struct SharedText;
  union Payload {
    ZRRCObject* object = nullptr;
    SharedText* text;
    int32_t integer;
    float real;
  };

  static constexpr int kUnitShift = 3;
  static constexpr int kNameShift = 9;
  static constexpr uint32_t kTypeMask = (1U << kUnitShift) - 1;
  static constexpr uint32_t kUnitMask = (1U << kNameShift) - 1 - kTypeMask;

  static constexpr uint32_t bitfield(ZRValueType type, ZRUnitType unit,
                                     ZRNameEnum name = EMPTY_NAME) {
    return static_cast<uint32_t>(name) << kNameShift | (unit << kUnitShift & kUnitMask) |
           (type & kTypeMask);
  }
  ZRNameEnum memberName() const { return static_cast<ZRNameEnum>(word_ >> kNameShift); }
  void setMemberName(ZRNameEnum name) { word_ = bitfield(getValueType(), getUnitType(), name); }
  /// As assignment, but the value keeps the name that it has as a member.
  ZRValue& replaceContent(ZRValue content) {
    content.setMemberName(memberName());
    return *this = std::move(content);
  }
  /// A result that is null has no name either.
  ZRValue& replaceByResult(ZRValue result);
  ZRValue madeWhole(double (*rounding)(double)) const;

  ZRValue(ZRValueType type, ZRRCObject* object);

  constexpr bool holdsPointer() const { return getValueType() >= VALUE_STRING; }
  void addRefPayload() const noexcept;
  void releasePayload() noexcept;

  Payload payload_;
  uint32_t word_ = 0;
};

/// A value with a name: a member of a compound. The name lies in the value's own tag, so it stays
/// with a copy as a plain ZRValue, where it takes part in nothing.
class ZR_API ZRNamedValue : public ZRValue {
public:
  static const ZRNamedValue NULL_VALUE;

  constexpr ZRNamedValue() = default;
  ZRNamedValue(ZRValue value, ZRName name) : ZRValue(std::move(value)) { setName(name); }

  ZRName getName() const { return memberName(); }
  void setName(ZRName name) { setMemberName(name); }
  ZRValue getValue() const { return static_cast<const ZRValue&>(*this); }
  /// Keeps the name, whichever `value` has.
  void setValue(ZRValue value) { replaceContent(std::move(value)); }
};

/// The items of an array value. Threads may share it for reading only.
class ZR_API ZRValueArray : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRValueArray, ZRRCObject, 0x5b81e171)

  ZRValueArray() = default;
  ~ZRValueArray() override;

  int getCount() const { return static_cast<int>(items_.size()); }
  /// Null for an index out of range.
  ZRValue getNthItem(int index) const {
    return index >= 0 && index < getCount() ? items_[index] : ZRValue();
  }
  ZRValue item(int index) const { return getNthItem(index); }

  void addItem(ZRValue value) { items_.push_back(std::move(value)); }
  void clear() { items_.clear(); }

  /// Containers and objects among the items are shared with the copy.
  ZRPtr<ZRValueArray> clone() const;

private:
  friend class NestedContainers;

  std::vector<ZRValue> items_;
};

/// The members of a compound value, one for a name, in the order of the names' numbers. Threads may
/// share it for reading only.
class ZR_API ZRNamedValueMap : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRNamedValueMap, ZRRCObject, 0x2d6df390)

  ZRNamedValueMap() = default;
  ~ZRNamedValueMap() override;

  int getCount() const { return static_cast<int>(members_.size()); }
  /// Takes `index` steps; to visit all, use a ZRNamedValueMapIterator. Null if out of range.
  ZRNamedValue item(int index) const;
  /// Null, with the empty name, if there is no such member.
  ZRNamedValue getNamedItem(ZRName name) const;

  void setNamedItem(ZRName name, ZRValue value);
  void setNamedItem(const ZRNamedValue& member) { setNamedItem(member.getName(), member); }
  void removeNamedItem(ZRName name);
  /// Only if the member equals `value`.
  void removeNamedItem(ZRName name, const ZRValue& value);

  /// Containers and objects among the members are shared with the copy.
  ZRPtr<ZRNamedValueMap> clone() const;

private:
  friend class NestedContainers;
  friend class ZRNamedValueMapIterator;

  using Members = std::map<ZRNameEnum, ZRNamedValue>;

  Members members_;
};

/// Walks a map either way, starting before its first member. It holds no reference: the map must
/// outlive it, and lose no member meanwhile. A null map, as getNamedValueMap() gives for a value
/// that is no compound, is walked as an empty one.
class ZRNamedValueMapIterator {
public:
  explicit ZRNamedValueMapIterator(const ZRNamedValueMap* map)
      : members_(map ? &map->members_ : nullptr) {
    setToStart();
  }

  bool hasNext() const { return members_ && position_ != members_->end(); }
  bool hasPrevious() const { return members_ && position_ != members_->begin(); }
  /// Each needs a member to step over, and returns it. The reference lives as long as the member.
  const ZRNamedValue& next() { return (position_++)->second; }
  const ZRNamedValue& previous() { return (--position_)->second; }

  void setToStart() {
    if (members_) position_ = members_->begin();
  }
  void setToEnd() {
    if (members_) position_ = members_->end();
  }

private:
  const ZRNamedValueMap::Members* members_;
  // Value-initialised, so that the iterator of a null map may still be copied.
  ZRNamedValueMap::Members::const_iterator position_{};
};

inline ZRValue::ZRValue(ZRValueArray* array) : ZRValue(VALUE_ARRAY, array) {}

inline ZRValue::ZRValue(ZRNamedValueMap* map) : ZRValue(VALUE_COMPOUND, map) {}

inline ZRValueArray* ZRValue::getValueArray() const {
  return isArray() ? static_cast<ZRValueArray*>(payload_.object) : nullptr;
}

inline ZRNamedValueMap* ZRValue::getNamedValueMap() const {
  return isCompound() ? static_cast<ZRNamedValueMap*>(payload_.object) : nullptr;
}

}  // namespace DAZodadeNS
