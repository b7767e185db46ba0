// The library's one wrapper of zlib. A call works until its input is used up or its output is full,
// and drops from the front of `input` what it has taken.

#pragma once

#include <cstddef>
#include <span>

#include <zlib.h>

namespace DAZodadeNS {

/// What surrounds the deflate data. Each value is the "window bits" that selects it.
enum class ZlibWrapper { RAW = -MAX_WBITS, ZLIB = MAX_WBITS, GZIP = MAX_WBITS + 16 };

struct ZlibStep {
  enum Status {
    /// All input is taken. If there is no more, data being inflated is cut short.
    NEEDS_INPUT,
    /// Call again, even if no input is left.
    OUTPUT_FULL,
    /// The data has ended; later calls take and produce nothing.
    FINISHED,
    /// Corrupt data, or no memory.
    FAILED,
  };

  Status status;
  /// The bytes at the start of the output, which are good whatever the status.
  size_t produced;
};

/// Checks the header and the checksum of a wrapper.
class Inflater {
public:
  explicit Inflater(ZlibWrapper wrapper);
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater();

  ZlibStep inflate(std::span<const char>& input, std::span<char> output);
  /// Makes it ready for new data.
  void reset();

private:
  z_stream stream_{};
};

/// Compresses at the highest level.
class Deflater {
public:
  static constexpr int kDefaultMemoryLevel = 8;

  explicit Deflater(ZlibWrapper wrapper, int memoryLevel = kDefaultMemoryLevel);
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  ~Deflater();

  /// More input is to follow.
  ZlibStep deflate(std::span<const char>& input, std::span<char> output);
  /// `input` is the last. Call until the status is other than OUTPUT_FULL.
  ZlibStep finish(std::span<const char>& input, std::span<char> output);

private:
  z_stream stream_{};
};

}  // namespace DAZodadeNS
