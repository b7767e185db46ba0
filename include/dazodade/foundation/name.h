#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

class ZRValue;

/// The number of a name. Those of the built-in names are fixed for ever; see builtin_names.def.
enum ZRNameEnum : int32_t {
  EMPTY_NAME = 0,
#define ZR_BUILTIN_NAME(number, enumerator, text) enumerator = (number),
#include "dazodade/foundation/builtin_names.def"
#undef ZR_BUILTIN_NAME
  FIRST_RUNTIME_NAME,
  LAST_BUILTIN_NAME = FIRST_RUNTIME_NAME - 1,
  /// A ZRValue has 23 bits for a name.
  LAST_POSSIBLE_NAME = (1 << 23) - 1,
};

/// An interned string: one number, which is all that a comparison looks at.
///
/// A name that is not built in has its meaning only while the shared name table lives, and that
/// table dies with its last reference, which may be the last document's. A host that keeps names
/// holds a reference of its own: see ZRNameTable::addRefSharedNameTable().
class ZR_API ZRName {
public:
  constexpr ZRName() = default;
  constexpr ZRName(ZRNameEnum number) : number_(number) {}
  /// Interns `text`. Throws std::bad_alloc when the numbers have run out.
  ZRName(const UnicodeString& text);
  /// See ZRValue::toZRName(). A template, so that it takes nothing that merely converts to a value.
  template <std::derived_from<ZRValue> Value>
  explicit ZRName(const Value& value) : ZRName(value.toZRName()) {}

  /// Interns "-", `prefix` (or "N" for none) and the number that the next new name would get.
  /// The result is an existing name if that text happens to be one.
  static ZRName generateID(const UnicodeString& prefix = ZREmptyString::EMPTY_VALUE);

  constexpr bool isEmpty() const { return number_ == EMPTY_NAME; }
  /// True for the empty name too.
  constexpr bool isBuiltin() const { return number_ >= EMPTY_NAME && number_ <= LAST_BUILTIN_NAME; }

  constexpr operator ZRNameEnum() const { return number_; }
  constexpr bool operator==(const ZRName& other) const = default;
  constexpr bool operator==(ZRNameEnum number) const { return number_ == number; }

  /// Empty for a number that names nothing. The reference lives as long as the name does.
  const UnicodeString& toString() const;
  operator const UnicodeString&() const { return toString(); }

private:
  ZRNameEnum number_ = EMPTY_NAME;
};

ZR_API UnicodeString operator+(const UnicodeString& text, ZRName name);

}  // namespace DAZodadeNS

template <>
struct std::hash<DAZodadeNS::ZRName> {
  size_t operator()(DAZodadeNS::ZRName name) const noexcept { return DAZodadeNS::ZRNameEnum(name); }
};
