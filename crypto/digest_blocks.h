// The block buffer and the padding that all the digests share. Each supplies only its byte order
// and a function compress(hash, blocks, count).

#pragma once

#include <algorithm>
#include <bit>
#include <climits>

#include "dazodade/crypto/digest.h"

#include "platform/byte_order.h"

namespace DAZodadeNS::crypto {

template <class State, class Compress>
void addToMessage(State& state, Compress compress, const unsigned char* data, uint64_t length) {
  const size_t waiting = state.byteCount % State::kBlockSize;
  state.byteCount += length;
  if (waiting > 0) {
    const size_t taken = std::min<uint64_t>(length, State::kBlockSize - waiting);
    std::copy_n(data, taken, state.buffer.begin() + waiting);
    if (waiting + taken < State::kBlockSize) return;
    compress(state.hash, state.buffer.data(), 1);
    data += taken;
    length -= taken;
  }
  const size_t rest = length % State::kBlockSize;
  if (length > rest) compress(state.hash, data, length / State::kBlockSize);
  std::copy_n(data + (length - rest), rest, state.buffer.begin());
}

/// Ends the message with a 1 bit, zeros, and its length in bits in the last two words of a block.
template <std::endian order, class State, class Compress>
void padMessage(State& state, Compress compress) {
  constexpr size_t kLengthSize = 2 * sizeof state.hash[0];
  const size_t waiting = state.byteCount % State::kBlockSize;
  const size_t blocks = waiting + 1 + kLengthSize > State::kBlockSize ? 2 : 1;

  constexpr unsigned char kEndBit = 0x80;
  unsigned char padding[2 * State::kBlockSize] = {kEndBit};
  const size_t size = blocks * State::kBlockSize - waiting;
  unsigned char* lowWord = padding + size - sizeof(uint64_t);
  platform::store<order>(lowWord, state.byteCount * CHAR_BIT);
  if constexpr (kLengthSize > sizeof(uint64_t)) {
    const uint64_t overflow = state.byteCount / (UINT64_MAX / CHAR_BIT + 1);
    platform::store<order>(lowWord - sizeof(uint64_t), overflow);
  }
  addToMessage(state, compress, padding, size);
}

template <std::endian order, class State>
void writeDigest(const State& state, unsigned char* digest, size_t size = sizeof(State::hash)) {
  constexpr size_t kWordSize = sizeof state.hash[0];
  for (size_t i = 0; i < size / kWordSize; ++i)
    platform::store<order>(digest + i * kWordSize, state.hash[i]);
}

}  // namespace DAZodadeNS::crypto
