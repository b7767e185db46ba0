// All text in the library is UTF-16 in ICU's UnicodeString. The classes here carry it into 8-bit
// interfaces, and give functions that return a reference something to return when there is no text.

#pragma once

#include <optional>
#include <string>

#include <unicode/unistr.h>

#include "dazodade/export.h"

namespace DAZodadeNS {

using icu::UnicodeString;

namespace platform {
struct Bstr;
}

/// A string that also keeps its 8-bit form in one code page, and converts again only when the text
/// or the wanted code page has changed. A null code page means ICU's default converter.
///
/// A returned pointer is valid until the next 8-bit read or the end of the string. Reading updates
/// the cache, so one thread at a time may do it.
class ZR_API ZRCStr : public UnicodeString {
public:
  ZRCStr() = default;
  ZRCStr(const UnicodeString& text) : UnicodeString(text) {}
  explicit ZRCStr(const platform::Bstr& text);

  /// Decodes `text` (null counts as empty). Read in the same code page, it gives these very bytes.
  ZRCStr(const char* text, const char* codePage = nullptr);

  /// The 8-bit form in `codePage`, NUL-terminated.
  const char* c_str(const char* codePage = nullptr);
  operator const char*() { return c_str(); }

  /// As c_str(), but converts whatever the cache holds.
  const char* convert(const char* codePage);

private:
  std::string bytes_;
  std::optional<std::string> codePage_;
  // Any operation of the base may change the text; comparing with this copy reveals it.
  UnicodeString snapshot_;
};

/// A ZRCStr whose 8-bit form is UTF-8.
class ZR_API ZRUtfStr : public ZRCStr {
public:
  ZRUtfStr() = default;
  ZRUtfStr(const UnicodeString& text) : ZRCStr(text) {}
  ZRUtfStr(const char* utf8) : ZRCStr(utf8, kUtf8) {}

  const char* c_str() { return ZRCStr::c_str(kUtf8); }
  operator const char*() { return c_str(); }

private:
  static constexpr const char* kUtf8 = "UTF-8";
};

/// The empty string.
class ZR_API ZREmptyString : public UnicodeString {
public:
  /// Returned by reference for an empty or absent text, and the default of optional arguments.
  static const ZREmptyString EMPTY_VALUE;

  ZREmptyString() {}  // NOLINT(modernize-use-equals-default): a const object needs one of our own.
};

/// A string in ICU's bogus state.
class ZR_API ZRBogusString : public UnicodeString {
public:
  /// Returned by reference for a result that has no value at all, as opposed to an empty one.
  static const ZRBogusString BOGUS_VALUE;

  ZRBogusString() { setToBogus(); }
};

}  // namespace DAZodadeNS
