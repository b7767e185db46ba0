#pragma once

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// The text of an ICU message pattern with {0} to {3} filled in. A bad pattern raises nothing: the
/// text is whatever ICU could make of it.
class ZR_API ZRMessage {
public:
  explicit ZRMessage(const UnicodeString& pattern,
                     const UnicodeString& a1 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a2 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a3 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a4 = ZREmptyString::EMPTY_VALUE);

  /// `pattern` is in the default code page.
  explicit ZRMessage(const char* pattern, const UnicodeString& a1 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a2 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a3 = ZREmptyString::EMPTY_VALUE,
                     const UnicodeString& a4 = ZREmptyString::EMPTY_VALUE)
      : ZRMessage(UnicodeString(pattern), a1, a2, a3, a4) {}

  const UnicodeString& toString() const { return text_; }
  operator const UnicodeString&() const { return text_; }

private:
  UnicodeString text_;
};

}  // namespace DAZodadeNS
