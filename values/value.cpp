// ZRValue: ownership, content and units.

#include "dazodade/values/value.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "foundation/numeric.h"
#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

// What a UnicodeString holds within itself, after its table pointer and its length.
constexpr size_t kInlineTextLength = (sizeof(UnicodeString) - sizeof(void*)) / sizeof(char16_t) - 1;

struct Conversion {
  ZRUnitType from;
  ZRUnitType to;
  float factor;
  float divisor = 1;
};

constexpr Conversion kConversions[] = {
    {UNIT_PERCENTAGE, UNIT_NUMBER, 1, 100},
    {UNIT_NUMBER, UNIT_PERCENTAGE, 100},
    {UNIT_DPI, UNIT_NUMBER, 1},
    {UNIT_PERCENTAGE, UNIT_DPI, 1},
    {UNIT_RAD, UNIT_DEG, 57.295776f},
    {UNIT_GRAD, UNIT_DEG, 0.9f},
    {UNIT_DEG, UNIT_RAD, 0.017453292f},
    {UNIT_GRAD, UNIT_RAD, 0.015707964f},
    {UNIT_DEG, UNIT_GRAD, 400, 360},
    {UNIT_RAD, UNIT_GRAD, 63.661976f},
    {UNIT_S, UNIT_MS, 1000},
    {UNIT_MS, UNIT_S, 1, 1000},
    {UNIT_KHZ, UNIT_HZ, 1000},
    {UNIT_HZ, UNIT_KHZ, 1, 1000},
};

float convert(float number, ZRUnitType from, ZRUnitType to) {
  if (isAbsoluteLengthUnit(to)) return ZRLength(number, from).getRealValue(to);
  for (const Conversion& conversion : kConversions)
    if (conversion.from == from && conversion.to == to)
      return number * conversion.factor / conversion.divisor;
  return ZRUtil::getNaNf();
}

ZRUnitType baseUnitOf(ZRUnitType unit) {
  if (isAbsoluteLengthUnit(unit)) return UNIT_PT;
  if (isAngleUnit(unit)) return UNIT_DEG;
  if (unit == UNIT_S) return UNIT_MS;
  return unit == UNIT_KHZ ? UNIT_HZ : unit;
}

ZRValue lengthMemberOf(const ZRValue& compound) {
  for (const ZRNameEnum name : {NAME_LENGTH, EMPTY_NAME, NAME_OPTIMUM})
    if (ZRValue member = compound.getNamedItem(name); !member.isNull()) return member;
  return {};
}

}  // namespace

// The text of a string value. It never changes, so the copies of the value can share it.
struct ZRValue::SharedText {
  static SharedText* make(const UnicodeString& text) {
    return new (::operator new(sizeof(SharedText))) SharedText{text};
  }

  // The code units follow in the same block. ICU copies such a text when the string is copied.
  static SharedText* makeWithUnits(std::u16string_view text) {
    void* block = ::operator new(sizeof(SharedText) + (text.size() + 1) * sizeof(char16_t));
    auto* units = reinterpret_cast<char16_t*>(static_cast<SharedText*>(block) + 1);
    *std::copy(text.begin(), text.end(), units) = 0;
    return new (block) SharedText{UnicodeString(true, units, static_cast<int32_t>(text.size()))};
  }

  void release() {
    // The only owner can spare itself the atomic decrement.
    if (owners.load(std::memory_order_acquire) > 1 && --owners > 0) return;
    this->~SharedText();
    ::operator delete(this);
  }

  const UnicodeString text;
  std::atomic<size_t> owners = 1;
};

static_assert(sizeof(ZRValue) == 16 && sizeof(ZRNamedValue) == sizeof(ZRValue));

constinit const ZRValue ZRValue::NULL_VALUE{};
constinit const ZRNamedValue ZRNamedValue::NULL_VALUE{};

ZRLength::ZRLength(const ZRValue& value) : ZRLength(value.getLengthValue()) {}

ZRValue::ZRValue(const UnicodeString& text, ZRUnitType unit) : word_(bitfield(VALUE_STRING, unit)) {
  payload_.text = SharedText::make(text);
}

ZRValue ZRValue::fromText(std::u16string_view text, ZRUnitType unit) {
  ZRValue value;
  value.payload_.text = text.size() > kInlineTextLength ? SharedText::makeWithUnits(text)
                                                        : SharedText::make(toUnicodeString(text));
  value.word_ = bitfield(VALUE_STRING, unit);
  return value;
}

ZRValue::ZRValue(ZRValueType type, ZRRCObject* object) {
  if (!object) return;
  object->addRef();
  payload_.object = object;
  word_ = bitfield(type, UNIT_NONE);
}

void ZRValue::addRefPayload() const noexcept {
  if (const ZRRCObject* object = getRCObject())
    object->addRef();
  else if (payload_.text)
    payload_.text->owners.fetch_add(1, std::memory_order_relaxed);
}

void ZRValue::releasePayload() noexcept {
  if (const ZRRCObject* object = getRCObject())
    object->release();
  else if (payload_.text)
    payload_.text->release();
}

bool ZRValue::isEmpty() const {
  if (isName()) return getNameValue().isEmpty();
  return isString() ? getStringValue().isEmpty() : isNull();
}

int ZRValue::getIntegerValue() const {
  if (!isReal()) return isInteger() ? payload_.integer : 0;
  if (std::isnan(payload_.real)) return std::numeric_limits<int>::min();
  return saturatingCast<int>(std::floor(payload_.real + 0.5));
}

float ZRValue::getRealValue(ZRUnitType unit) const {
  if (!isNumeric()) return ZRUtil::getNaNf();
  const float number = isReal() ? payload_.real : static_cast<float>(payload_.integer);
  return unit == getUnitType() || unit == UNIT_NONE ? number : convert(number, getUnitType(), unit);
}

ZRLength ZRValue::getLengthValue() const {
  if (!isCompound()) return {getRealValue(), getUnitType()};
  ZRValue member = lengthMemberOf(*this);
  while (member.isCompound()) member = lengthMemberOf(member);
  return member.getLengthValue();
}

ZRName ZRValue::getLowerNameValue() const {
  return toLowerCase(getNameValue().toString());
}

ZRName ZRValue::toZRName() const {
  if (isName()) return getNameValue();
  return isString() ? ZRName(getStringValue()) : ZRName(toString());
}

const UnicodeString& ZRValue::getStringValue() const {
  if (isString() && payload_.text) return payload_.text->text;
  return isName() ? getNameValue().toString() : ZREmptyString::EMPTY_VALUE;
}

void ZRValue::normalizeUnit() {
  if (!isNumeric()) return;
  const ZRUnitType base = baseUnitOf(getUnitType());
  if (base != getUnitType())
    replaceContent({getRealValue(base), base});
  else if (base == UNIT_DPI)
    setUnitType(UNIT_NUMBER);
}

}  // namespace DAZodadeNS
