/*
 * Feeds an input buffer from a file and keeps filePosition_ equal to the file offset of egptr(),
 * which gives each buffered byte a known offset. Seeks from the start or the current position end
 * in seekpos(), which only moves gptr() if the target is buffered. Otherwise seekFile() moves the
 * file and restarts the buffer.
 */
#include "io/streams/file_stream.h"

#include <limits>

#include "io/streams/stream_util.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 16;
constexpr size_t kBlockSize = 8192;

}  // namespace

FileStreamBuf::FileStreamBuf(const std::string& path)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize),
      file_(path),
      isSeekable_(file_.seek(0, std::ios::cur) >= 0) {}

size_t FileStreamBuf::produce(char* target, size_t room) {
  if (isBroken()) return 0;
  const std::optional<size_t> count = file_.read(target, room);
  if (!count) setBroken();
  filePosition_ += static_cast<off_type>(count.value_or(0));
  return count.value_or(0);
}

FileStreamBuf::pos_type FileStreamBuf::seekoff(off_type offset, std::ios::seekdir origin,
                                               std::ios::openmode which) {
  if (origin == std::ios::end) return seekFile(offset, origin);
  // The file is ahead of the reader by the unread bytes: at 8192 with 192 unread, the reader
  // stands at 8000.
  const off_type from = origin == std::ios::cur ? filePosition_ - (egptr() - gptr()) : 0;
  if (offset > std::numeric_limits<off_type>::max() - from) return kInvalidPosition;
  return seekpos(from + offset, which);
}

FileStreamBuf::pos_type FileStreamBuf::seekpos(pos_type position, std::ios::openmode /*which*/) {
  const off_type wanted = position;
  if (!isSeekable_) return kInvalidPosition;
  // With filePosition_ at 10000 and 8192 bytes in the area, offsets 1808 to 10000 need no access
  // to the file.
  if (wanted > filePosition_ || wanted < filePosition_ - (egptr() - eback()))
    return seekFile(wanted, std::ios::beg);
  setg(eback(), egptr() - (filePosition_ - wanted), egptr());
  return position;
}

// At the start of the area, this seeks one byte back and reads that byte again. If it differs from
// c, sbumpc() undoes the step, since the buffer does not take on bytes that the file lacks.
FileStreamBuf::int_type FileStreamBuf::pbackfail(int_type c) {
  if (gptr() != eback() || seekoff(-1, std::ios::cur, std::ios::in) == kInvalidPosition)
    return traits_type::eof();
  if (c == traits_type::eof() || c == sgetc()) return sgetc();
  sbumpc();
  return traits_type::eof();
}

FileStreamBuf::pos_type FileStreamBuf::seekFile(off_type offset, std::ios::seekdir origin) {
  const off_type position = file_.seek(offset, origin);
  if (position < 0) return kInvalidPosition;
  filePosition_ = position;
  restart();
  return position;
}

}  // namespace DAZodadeNS
