#pragma once

#include <array>
#include <cstdint>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// A new random UUID.
class ZR_API ZRUUID {
public:
  ZRUUID();

  /// 32 upper-case hexadecimal digits, in groups of 8, 4, 4, 4 and 12 if `withDashes`. The bytes
  /// are written as they are stored, so the first three groups are reversed against RFC 4122.
  UnicodeString toString(bool withDashes) const;

private:
  std::array<uint8_t, 16> bytes_;
};

}  // namespace DAZodadeNS
