// The byte sources of the compound-file reader. They follow the C library's descriptor functions:
// -1 or false is a failure, and an origin is SEEK_SET, SEEK_CUR or SEEK_END. Positions have 32
// bits. Nothing is thrown, and one thread at a time uses an object.

#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// A host may derive its own source. The reader needs Open(), Close(), Read(), and Seek() from the
/// start. A copy is never open.
class ZR_API ZRWqIOobj {
public:
  ZRWqIOobj() = default;
  ZRWqIOobj(const ZRWqIOobj& other) : flags_(other.flags_ & ~OPENED), size_(other.size_) {}
  ZRWqIOobj& operator=(const ZRWqIOobj& other);
  virtual ~ZRWqIOobj();

  virtual bool Open() = 0;
  virtual bool Close() = 0;
  virtual int Read(char* /*buffer*/, int /*count*/) { return -1; }
  virtual int Write(const char* /*buffer*/, int /*count*/) { return -1; }
  virtual bool Seek(int32_t /*offset*/, int /*origin*/) { return false; }
  virtual int32_t Tell() { return -1; }

  int Read(unsigned char* buffer, int count) {
    return Read(reinterpret_cast<char*>(buffer), count);
  }
  int Write(const unsigned char* buffer, int count) {
    return Write(reinterpret_cast<const char*>(buffer), count);
  }

  bool IsOpened() const { return flags_ & OPENED; }
  /// Whether a MacBinary header precedes the data. Seeking from the start then skips it.
  bool IsMACBinary() const { return flags_ & MAC_BINARY; }
  bool IsBinary() const { return flags_ & BINARY; }
  bool IsWritable() const { return flags_ & WRITABLE; }
  void SetOpened() { flags_ |= OPENED; }
  void SetMACBinary() { flags_ |= MAC_BINARY; }
  void SetBinary() { flags_ |= BINARY; }
  void SetWritable() { flags_ |= WRITABLE; }

protected:
  enum Flag : uint32_t { OPENED = 1, MAC_BINARY = 2, BINARY = 4, WRITABLE = 8 };

  uint32_t flags_ = 0;
  /// That of the source, once it is open for reading.
  int32_t size_ = 0;
};

/// A file. In `mode`, 'r' reads and 'w' creates or empties; 'b' and 't' only set IsBinary().
class ZR_API ZRWqFileIOobj : public ZRWqIOobj {
public:
  ZRWqFileIOobj(const char* path, const char* mode);
  ZRWqFileIOobj(const UnicodeString& path, const char* mode);
  /// Open() takes the descriptor over. A copy does not get it.
  ZRWqFileIOobj(int descriptor, const char* mode);
  ZRWqFileIOobj(const ZRWqFileIOobj& other) : ZRWqIOobj(other), path_(other.path_) {}
  ZRWqFileIOobj& operator=(const ZRWqFileIOobj& other);
  ~ZRWqFileIOobj() override;

  using ZRWqIOobj::Read;
  using ZRWqIOobj::Write;

  /// A directory does not open. After Close(), an object with a path can be opened again.
  bool Open() override;
  bool Close() override;
  int Read(char* buffer, int count) override;
  int Write(const char* buffer, int count) override;
  bool Seek(int32_t offset, int origin) override;
  int32_t Tell() override;

protected:
  ZRWqFileIOobj() = default;

private:
  void applyMode(const char* mode);

  std::string path_;
  int descriptor_ = -1;
};

/// A stream that can seek. It stays the caller's, and must outlive this object.
class ZR_API ZRWqStreamIOobj : public ZRWqIOobj {
public:
  explicit ZRWqStreamIOobj(std::istream* stream) : stream_(stream) { SetBinary(); }

  using ZRWqIOobj::Read;

  /// Measures the stream and leaves it at its first byte.
  bool Open() override;
  bool Close() override { return true; }
  int Read(char* buffer, int count) override;
  bool Seek(int32_t offset, int origin) override;
  /// The stream's own position, which counts a MacBinary header.
  int32_t Tell() override;

protected:
  ZRWqStreamIOobj() = default;

  std::istream* stream_ = nullptr;
};

}  // namespace DAZodadeNS
