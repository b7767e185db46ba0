// Dealing with a host's streams, which may be unable to seek and may be set to throw.

#pragma once

#include <istream>
#include <ostream>
#include <string_view>

namespace DAZodadeNS {

/// What a stream buffer answers to a seek that fails.
inline constexpr std::streamoff kInvalidPosition = -1;

/// Moves `source` to its start and clears its flags. One that cannot seek stays as it is.
inline bool rewindSource(std::istream& source) {
  if (!source.rdbuf() || source.rdbuf()->pubseekpos(0, std::ios::in) == kInvalidPosition)
    return false;
  source.clear();
  return true;
}

/// Says whether the target took the bytes. Safe to call from a destructor.
inline bool writeTo(std::ostream& target, std::string_view bytes) noexcept {
  try {
    return !target.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).fail();
  } catch (...) {
    return false;
  }
}

}  // namespace DAZodadeNS
