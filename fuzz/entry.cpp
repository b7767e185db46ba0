/*
 * Passes each libFuzzer input to run(), holding a name table reference meanwhile.
 */
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DAZodadeNS::ZRSharedNameTableRef names;
  DAZodadeNS::fuzz::run({reinterpret_cast<const char*>(data), size});
  return 0;
}
