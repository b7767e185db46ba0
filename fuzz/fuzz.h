// What the fuzz targets share. None of them opens a file or an address that its input names.

#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string>
#include <string_view>

#include "dazodade/dazodade.h"

namespace DAZodadeNS::fuzz {

/// Each target defines this. Run-time names live until it returns.
void run(std::string_view input);

/// A broken promise counts as a crash.
inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "Broken promise: %s\n", promise);
  std::abort();
}

/// The first byte of an input, as a row of switches. A seed begins with '@' for none of the first
/// six.
class Switches {
public:
  explicit Switches(std::string_view& input) {
    if (input.empty()) return;
    bits_ = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
  }

  /// A number below `limit`, which is a power of two.
  unsigned take(unsigned limit = 2) {
    const unsigned taken = bits_ % limit;
    bits_ /= limit;
    return taken;
  }

private:
  unsigned bits_ = 0;
};

/// Compressed data may rightly be a thousand times its length, so reading stops somewhere.
inline std::string readSome(std::istream& in) {
  constexpr size_t kMost = 1 << 18;
  std::string bytes;
  char block[5000];
  while (bytes.size() < kMost && in.read(block, sizeof block).gcount() > 0)
    bytes.append(block, in.gcount());
  return bytes;
}

}  // namespace DAZodadeNS::fuzz
