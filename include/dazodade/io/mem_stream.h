// The seekable stream in memory. Its content lies in blocks of one size, which never move, and is
// drawn from a queue of source streams only as far as it is needed: so it also makes a stream
// seekable and searchable that can only be read forward.

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "dazodade/export.h"
#include "dazodade/io/stream_base.h"
#include "dazodade/io/temp_file.h"

namespace DAZodadeNS {

/// Has a read and a write position, both at 0 at first: writing overwrites what the sources gave.
/// Moving the write position past the end adds zeros. A source that ends bad ends the content.
class ZR_API ZRMemStreamBuf : public ZRStreamBuf {
public:
  static constexpr size_t DEFAULT_GROW_BYTES = 8192;

  /// `growBytes` is the size of a block; 0 means the default. See setSource() for the others.
  explicit ZRMemStreamBuf(std::istream* source = nullptr, size_t growBytes = DEFAULT_GROW_BYTES,
                          bool owned = false);
  /// Both give an empty buffer with the settings of `other`.
  ZRMemStreamBuf(const ZRMemStreamBuf& other);
  ZRMemStreamBuf& operator=(const ZRMemStreamBuf& other);

  /// Queues `source`, unless it is null, behind the content. An `owned` one is deleted as soon as
  /// it is used up; any other must live until then.
  void setSource(std::istream* source, bool owned = false);
  /// The oldest source that is not used up, or null.
  std::istream* getSource() const { return sources_.empty() ? nullptr : sources_.front().stream; }

  size_t getGrowBytes() const { return growBytes_; }
  /// Ignored once there is a block.
  void setGrowBytes(size_t growBytes);
  /// When false, reading straight on holds two blocks at most, and positions count from the first.
  void setKeepMemory(bool keep) { keepMemory_ = keep; }

  /// These three read the sources to their end and move neither position.
  size_t length();
  void appendToString(std::string& target);
  /// The sum of the content as big-endian 32-bit words, the last one padded with zeros.
  uint32_t calcOTFTableChecksum();

  /// The bytes that can be read without leaving the current block.
  size_t getRemains() const { return egptr() - gptr(); }
  /// Points `data` at the rest of the current block, skips it and returns its size: 0 at the end.
  size_t getBuffer(const char*& data);

  /// Moves the read position to the next occurrence of `pattern`, if there is one. A `size` of 0
  /// means that the pattern ends with a NUL.
  bool searchSeek(const char* pattern, size_t size = 0);
  /// Moves the read position past `pattern`, if that is what comes next.
  bool skipSeek(const char* pattern, size_t size = 0);
  /// Moves the read position past the next run of carriage returns and line feeds, or to the end.
  void seekEOL();

  /// Writes up to `size` bytes of `source` and returns their count.
  size_t copyStream(std::istream& source, size_t size);

  /// Frees the blocks before the one being read. Positions then count from that block.
  void abandonBuffer();
  /// Cuts the content to `size` bytes, if it is longer.
  void trim(size_t size);
  /// Drops the content and the sources, but keeps one block to write in.
  void remove();
  /// Drops everything, and turns setKeepMemory() on again.
  void clear();

protected:
  int_type overflow(int_type c) override;
  int_type pbackfail(int_type c) override;
  int_type underflow() override;
  pos_type seekoff(off_type offset, std::ios::seekdir origin, std::ios::openmode which) override;
  pos_type seekpos(pos_type position, std::ios::openmode which) override;

  /// Adds a block behind the last, which is full, and fills it from the sources. Without `keep`,
  /// only these two stay.
  void appendBuffer(bool keep);
  /// Makes the bytes in the put area count towards the length.
  void flushBuffer();
  /// The index of the block that starts there, or -1.
  ptrdiff_t getIndex(const char* blockStart) const;

private:
  friend class ZRMemStream;

  struct Source {
    std::istream* stream;
    std::unique_ptr<std::istream> owner;
  };

  size_t capacity() const { return blocks_.size() * growBytes_; }
  size_t readPosition() const;
  size_t writePosition() const;
  void setReadPosition(size_t position);
  void setWritePosition(size_t position);

  void fillLastBlock();
  /// Draws on the sources until the byte at `position` is there, and says whether it is.
  bool load(size_t position);
  /// From `position` to the end of its block; empty at the end of the content.
  std::string_view bytesAt(size_t position);
  bool matchesAt(size_t position, std::string_view pattern);
  /// The position of the first byte from `position` on that `find` finds, or the length.
  template <class Find>
  size_t scan(size_t position, Find find);
  void padWithZeros(size_t size);
  void dropFirstBlocks(size_t count);

  std::deque<std::unique_ptr<char[]>> blocks_;
  // While there is a source, the last block is full.
  std::deque<Source> sources_;
  size_t growBytes_ = DEFAULT_GROW_BYTES;
  size_t size_ = 0;
  size_t readBlock_ = 0;
  size_t writeBlock_ = 0;
  bool keepMemory_ = true;
};

/// The stream over a ZRMemStreamBuf, which explains the functions that they share.
///
/// When it is built from a reference, and after changeTempBuffer(), it reads another stream
/// directly and holds nothing. Any function that searches, edits or walks the blocks brings the
/// content back into memory, at the same read position.
class ZR_API ZRMemStream : public ZRStreamOver<std::iostream, ZRMemStreamBuf> {
public:
  explicit ZRMemStream(std::istream* source = nullptr,
                       size_t growBytes = ZRMemStreamBuf::DEFAULT_GROW_BYTES, bool owned = false);
  /// Reads `source` directly until resetBuffer(). **It deletes `source`**, which comes from `new`.
  explicit ZRMemStream(std::istream& source);
  /// Copies the content and both positions.
  ZRMemStream(const ZRMemStream& other);
  /// The same, written at this stream's write position over what is there.
  ZRMemStream& operator=(const ZRMemStream& other);
  ~ZRMemStream() override;

  void setSource(std::istream* source, bool owned = false) { buf_.setSource(source, owned); }
  void setGrowBytes(size_t growBytes) { buf_.setGrowBytes(growBytes); }
  void setKeepMemory(bool keep) { buf_.setKeepMemory(keep); }

  size_t length() const;
  size_t size() const { return length(); }
  bool empty() const { return length() == 0; }
  bool isEmpty() const { return empty(); }

  void appendToString(std::string& target) { memory().appendToString(target); }
  uint32_t calcOTFTableChecksum() { return memory().calcOTFTableChecksum(); }
  size_t getBuffer(const char*& data) { return memory().getBuffer(data); }
  bool searchSeek(const char* pattern, size_t size = 0) {
    return memory().searchSeek(pattern, size);
  }
  bool skipSeek(const char* pattern, size_t size = 0) { return memory().skipSeek(pattern, size); }
  void seekEOL() { memory().seekEOL(); }
  size_t copyStream(std::istream& source, size_t size) { return memory().copyStream(source, size); }
  void abandonBuffer() { memory().abandonBuffer(); }
  void trim(size_t size) { memory().trim(size); }

  /// Each writes at the write position.
  ZRMemStream& append(const std::string& bytes);
  ZRMemStream& operator+=(const std::string& bytes) { return append(bytes); }
  ZRMemStream& writeStr(const char* text);

  /// Clears a failure and moves the read position to 0.
  ZRMemStream& begin();
  /// Clears a failure and empties the stream.
  void remove();
  ZRMemStream& erase();
  void close() {}

  /// Makes a stream that was built from a reference read its source from the start, through memory.
  void resetBuffer();
  /// Moves the whole content into a temporary file, which is then read from its start and cannot be
  /// written. If that fails, the content stays in memory.
  void changeTempBuffer();

private:
  ZRMemStreamBuf& memory();
  void readDirectly(std::istream& source);
  void stopReadingDirectly();
  bool writeContentTo(const std::string& path);
  void copyFrom(const ZRMemStream& other);

  ZRTempFile tempFile_;
  /// Passes everything on to the first source of `buf_`. Null while the stream uses `buf_` itself.
  std::unique_ptr<ZRStreamBuf> direct_;
};

}  // namespace DAZodadeNS
