// A local file as an input stream. The standard one opens directories, and throws from its buffer
// when a read fails.

#pragma once

#include <istream>
#include <string>

#include "dazodade/io/stream_base.h"

#include "platform/file.h"

namespace DAZodadeNS {

/// Seeks if the file can; a seek within the buffered bytes costs nothing.
class FileStreamBuf : public ZRInputStreamBuf {
public:
  explicit FileStreamBuf(const std::string& path);

  bool is_open() const { return file_.isOpen(); }

protected:
  size_t produce(char* target, size_t room) override;
  pos_type seekoff(off_type offset, std::ios::seekdir origin, std::ios::openmode which) override;
  pos_type seekpos(pos_type position, std::ios::openmode which) override;
  int_type pbackfail(int_type c) override;

private:
  pos_type seekFile(off_type offset, std::ios::seekdir origin);

  platform::InputFile file_;
  bool isSeekable_;
  /// Where the file stands, which is at the end of the get area.
  off_type filePosition_ = 0;
};

class FileStream : public ZRStreamOver<std::istream, FileStreamBuf> {
public:
  /// `path` is UTF-8. If the file does not open, the fail flag is set.
  explicit FileStream(const std::string& path) : ZRStreamOver(path) {
    if (!is_open()) setstate(failbit);
  }

  bool is_open() const { return buf_.is_open(); }
};

}  // namespace DAZodadeNS
