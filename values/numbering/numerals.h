#pragma once

#include <cstdint>

#include "dazodade/foundation/string.h"

namespace DAZodadeNS::numbering {

/// A way of writing numbers that has no place value, such as the Roman one.
struct NumeralSystem {
  char16_t token;
  int64_t lowest, highest;
  void (*append)(UnicodeString& out, int64_t number);
};

/// The system that writes one as `token`, or null.
const NumeralSystem* findNumeralSystem(char16_t token);

}  // namespace DAZodadeNS::numbering
