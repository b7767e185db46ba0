#include "dazodade/io/io_object.h"

#include <cstdio>
#include <istream>
#include <string_view>
#include <utility>

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "platform/file.h"

namespace DAZodadeNS {
namespace {

constexpr int64_t kMacBinaryHeaderSize = 128;

int64_t headerSize(const ZRWqIOobj& io) {
  return io.IsMACBinary() ? kMacBinaryHeaderSize : 0;
}

int64_t sourceOffset(const ZRWqIOobj& io, int32_t offset, int origin) {
  return origin == SEEK_SET ? offset + headerSize(io) : offset;
}

bool isOrigin(int origin) {
  return origin == SEEK_SET || origin == SEEK_CUR || origin == SEEK_END;
}

int32_t toPosition(int64_t position) {
  return std::in_range<int32_t>(position) ? static_cast<int32_t>(position) : -1;
}

}  // namespace

ZRWqIOobj& ZRWqIOobj::operator=(const ZRWqIOobj& other) {
  if (this != &other) {
    flags_ = other.flags_ & ~OPENED;
    size_ = other.size_;
  }
  return *this;
}

ZRWqIOobj::~ZRWqIOobj() = default;

ZRWqFileIOobj::ZRWqFileIOobj(const char* path, const char* mode) : path_(path ? path : "") {
  applyMode(mode);
}

ZRWqFileIOobj::ZRWqFileIOobj(const UnicodeString& path, const char* mode) : path_(toUtf8(path)) {
  applyMode(mode);
}

ZRWqFileIOobj::ZRWqFileIOobj(int descriptor, const char* mode) : descriptor_(descriptor) {
  applyMode(mode);
}

ZRWqFileIOobj& ZRWqFileIOobj::operator=(const ZRWqFileIOobj& other) {
  if (this != &other) {
    ZRWqFileIOobj::Close();
    ZRWqIOobj::operator=(other);
    path_ = other.path_;
    descriptor_ = -1;
  }
  return *this;
}

ZRWqFileIOobj::~ZRWqFileIOobj() {
  ZRWqFileIOobj::Close();
}

void ZRWqFileIOobj::applyMode(const char* mode) {
  for (const char letter : std::string_view(mode ? mode : "")) {
    switch (letter) {
      case 'r': flags_ &= ~WRITABLE; break;
      case 'w': flags_ |= WRITABLE; break;
      case 't': flags_ &= ~BINARY; break;
      case 'b': flags_ |= BINARY; break;
      default: break;
    }
  }
}

bool ZRWqFileIOobj::Open() {
  if (IsOpened()) return true;
  if (!path_.empty())
    descriptor_ = IsWritable() ? platform::openForWriting(path_) : platform::openForReading(path_);
  if (descriptor_ < 0) return false;
  SetOpened();
  if (!IsWritable()) {
    size_ = saturatingCast<int32_t>(platform::seekDescriptor(descriptor_, 0, SEEK_END));
    platform::seekDescriptor(descriptor_, 0, SEEK_SET);
  }
  return true;
}

bool ZRWqFileIOobj::Close() {
  // The number is forgotten, since the system will give it to some other file.
  if (IsOpened()) platform::closeDescriptor(std::exchange(descriptor_, -1));
  flags_ &= ~OPENED;
  return true;
}

int ZRWqFileIOobj::Read(char* buffer, int count) {
  return count < 0 ? -1 : static_cast<int>(platform::readDescriptor(descriptor_, buffer, count));
}

int ZRWqFileIOobj::Write(const char* buffer, int count) {
  return count < 0 ? -1 : static_cast<int>(platform::writeDescriptor(descriptor_, buffer, count));
}

bool ZRWqFileIOobj::Seek(int32_t offset, int origin) {
  return isOrigin(origin) &&
         platform::seekDescriptor(descriptor_, sourceOffset(*this, offset, origin), origin) >= 0;
}

int32_t ZRWqFileIOobj::Tell() {
  const int64_t position = platform::seekDescriptor(descriptor_, 0, SEEK_CUR);
  return position < 0 ? -1 : toPosition(position - headerSize(*this));
}

bool ZRWqStreamIOobj::Open() {
  if (!stream_) return false;
  if (IsOpened()) return true;
  size_ = saturatingCast<int32_t>(std::streamoff(stream_->seekg(0, std::ios::end).tellg()));
  stream_->seekg(0);
  SetOpened();
  return true;
}

int ZRWqStreamIOobj::Read(char* buffer, int count) {
  if (!stream_ || count < 0) return -1;
  return stream_->eof() ? 0 : static_cast<int>(stream_->read(buffer, count).gcount());
}

bool ZRWqStreamIOobj::Seek(int32_t offset, int origin) {
  if (!stream_ || !isOrigin(origin)) return false;
  // As with a file, one read or seek beyond the end must not spoil all later ones.
  if (!stream_->bad()) stream_->clear();
  const auto from = origin == SEEK_SET   ? std::ios::beg
                    : origin == SEEK_CUR ? std::ios::cur
                                         : std::ios::end;
  return !stream_->seekg(sourceOffset(*this, offset, origin), from).fail();
}

int32_t ZRWqStreamIOobj::Tell() {
  return stream_ ? toPosition(stream_->tellg()) : -1;
}

}  // namespace DAZodadeNS
