#include "dazodade/foundation/message.h"

#include <iterator>

#include <unicode/msgfmt.h>

namespace DAZodadeNS {

ZRMessage::ZRMessage(const UnicodeString& pattern, const UnicodeString& a1, const UnicodeString& a2,
                     const UnicodeString& a3, const UnicodeString& a4) {
  const icu::Formattable arguments[] = {a1, a2, a3, a4};
  UErrorCode ignored = U_ZERO_ERROR;
  icu::MessageFormat::format(pattern, arguments, std::size(arguments), text_, ignored);
}

}  // namespace DAZodadeNS
