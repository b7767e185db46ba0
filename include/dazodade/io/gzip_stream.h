// Reading and writing gzip files (RFC 1952).

#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

class Deflater;
class Inflater;

/// Decompresses every member of a gzip file, and ignores other bytes after them. Input that is not
/// gzip passes through unchanged. **Checksums are not verified.**
class ZR_API ZRGzipIStreamBuf : public ZRInputStreamBuf {
public:
  /// The bytes that a gzip file begins with.
  static constexpr std::string_view MAGIC = "\x1F\x8B";

  /// Each reads the local file at `path`.
  explicit ZRGzipIStreamBuf(const UnicodeString& path);
  explicit ZRGzipIStreamBuf(const char16_t* path);
  explicit ZRGzipIStreamBuf(const char* path);
  /// Reads `source` from its start, or from where it stands if it cannot seek.
  explicit ZRGzipIStreamBuf(std::istream& source);
  ~ZRGzipIStreamBuf() override;

  bool is_open() const { return source_ != nullptr; }

protected:
  size_t produce(char* target, size_t room) override;

private:
  enum class State { AT_START, PLAIN, IN_MEMBER, AFTER_MEMBER, ENDED };

  static constexpr size_t kInputSize = 16384;

  explicit ZRGzipIStreamBuf(const std::string& path);

  /// Reads on until `count` bytes are at hand, and says whether they are.
  bool require(size_t count);
  /// Gives 0 at the end, where what the caller does next will fail.
  unsigned takeByte();
  void skip(size_t count);
  bool startMember();
  size_t passThrough(char* target, size_t room);
  size_t inflateMember(char* target, size_t room);

  std::unique_ptr<std::istream> file_;
  std::istream* source_;
  State state_ = State::AT_START;
  std::unique_ptr<Inflater> inflater_;
  std::array<char, kInputSize> inputBlock_;
  std::span<const char> input_;
};

/// The stream over a ZRGzipIStreamBuf. A file that does not open gives a stream that is not open
/// and reads nothing.
class ZR_API ZRGzipIStream : public ZRStreamOver<std::istream, ZRGzipIStreamBuf> {
public:
  explicit ZRGzipIStream(const UnicodeString& path) : ZRStreamOver(path) {}
  explicit ZRGzipIStream(const char16_t* path) : ZRStreamOver(path) {}
  explicit ZRGzipIStream(const char* path) : ZRStreamOver(path) {}
  explicit ZRGzipIStream(std::istream& source) : ZRStreamOver(source) {}

  bool is_open() const { return buf_.is_open(); }
};

/// Writes one gzip member at the highest level. **The first flush finishes it**, as destruction
/// does, and any write after that fails. So does everything once the target has failed.
class ZR_API ZRGzipOStreamBuf : public std::streambuf {
public:
  /// Creates or empties the local file at `path`.
  explicit ZRGzipOStreamBuf(const UnicodeString& path);
  explicit ZRGzipOStreamBuf(std::ostream& target);
  ~ZRGzipOStreamBuf() override;

  bool hasFailed() const { return state_ == State::FAILED; }

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  enum class State { OPEN, FINISHED, FAILED };

  static constexpr size_t kBlockSize = 4096;

  void start();
  bool encodeBuffer(bool isLast);
  void finish();
  void stop(State state);

  std::unique_ptr<std::ostream> file_;
  std::ostream& target_;
  State state_ = State::OPEN;
  std::unique_ptr<Deflater> deflater_;
  std::array<char, kBlockSize> pending_;
  std::array<char, kBlockSize> output_;
  size_t outputCount_ = 0;
};

/// Its bad flag is set from the start if the file cannot be created.
class ZR_API ZRGzipOStream : public ZRStreamOver<std::ostream, ZRGzipOStreamBuf> {
public:
  explicit ZRGzipOStream(const UnicodeString& path);
  explicit ZRGzipOStream(std::ostream& target);
};

}  // namespace DAZodadeNS
