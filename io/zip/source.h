// Moving about in the stream of an archive.

#pragma once

#include <climits>
#include <cstdint>
#include <istream>

namespace DAZodadeNS {

constexpr int kZipSignatureSize = sizeof(uint32_t);

/// Goes to `position`, whatever has failed before.
inline bool seekTo(std::istream& stream, std::streamoff position) {
  stream.clear();
  return position >= 0 && stream.seekg(position);
}

/// Leaves the stream at its end. Negative if the stream cannot seek.
inline std::streamoff lengthOf(std::istream& stream) {
  stream.clear();
  return stream.seekg(0, std::ios::end).tellg();
}

/// Goes forward to the first four bytes that `isWanted` as a signature.
template <class Predicate>
bool seekSignature(std::istream& stream, Predicate isWanted) {
  uint32_t signature = 0;
  for (char byte = 0; stream.get(byte);) {
    signature = signature >> CHAR_BIT | uint32_t{static_cast<unsigned char>(byte)} << 3 * CHAR_BIT;
    if (isWanted(signature)) return !stream.seekg(-kZipSignatureSize, std::ios::cur).fail();
  }
  return false;
}

}  // namespace DAZodadeNS
