/*
 * Takes sixteen bytes from the platform and writes them as upper-case hex digits.
 */
#include "dazodade/foundation/uuid.h"

#include <string_view>

#include "foundation/text.h"
#include "platform/random.h"

namespace DAZodadeNS {

ZRUUID::ZRUUID() : bytes_(platform::createUuid()) {}

UnicodeString ZRUUID::toString(bool withDashes) const {
  // Each 'b' stands for one byte: 4+2+2+2+6 makes 16, giving 32 characters, or 36 with dashes.
  constexpr std::string_view kLayout = "bbbb-bb-bb-bb-bbbbbb";
  UnicodeString text;
  const uint8_t* byte = bytes_.data();
  for (const char item : kLayout) {
    if (item == 'b') {
      text.append(toHexDigit(*byte >> 4)).append(toHexDigit(*byte));
      ++byte;
    } else if (withDashes) {
      text.append(u'-');
    }
  }
  return text;
}

}  // namespace DAZodadeNS
