/*
 * Puts a stream on top of a block buffer, buf_, and lets readers go straight to a source for as
 * long as its bytes need not be in memory. In that mode direct_ is the stream's buffer. memory()
 * ends the mode and carries the read position over to buf_, so code that needs the content in
 * blocks calls it first. changeTempBuffer() goes the other way: it writes the content to a
 * temporary file and reads directly from that.
 */
#include "dazodade/io/mem_stream.h"

#include <cstring>

#include "dazodade/foundation/error.h"

#include "foundation/text.h"
#include "io/streams/file_stream.h"
#include "io/streams/stream_util.h"

namespace DAZodadeNS {
namespace {

// Stands for the buffer of another stream. Lending out that buffer itself would leave the bad flag
// on the wrong stream.
class PassThroughBuf : public ZRStreamBuf {
public:
  // The inner buffer is fixed here, so the source must have one and must not swap it later.
  explicit PassThroughBuf(std::istream& source) : source_(source), inner_(*source.rdbuf()) {}

private:
  // This class sets up no get area, so reads arrive in these functions and the inner buffer alone
  // knows the position.
  int_type underflow() override { return checked(inner_.sgetc()); }
  int_type uflow() override { return checked(inner_.sbumpc()); }

  std::streamsize xsgetn(char* target, std::streamsize size) override {
    const std::streamsize count = inner_.sgetn(target, size);
    // A bulk read does not pass through underflow(), so a short count has to report the end or the
    // failure itself.
    if (count < size) checked(traits_type::eof());
    return count;
  }

  int_type pbackfail(int_type c) override {
    return c == traits_type::eof() ? inner_.sungetc() : inner_.sputbackc(static_cast<char>(c));
  }

  int_type overflow(int_type c) override {
    return c == traits_type::eof() ? c : inner_.sputc(static_cast<char>(c));
  }

  int sync() override { return inner_.pubsync(); }

  pos_type seekoff(off_type offset, std::ios::seekdir origin, std::ios::openmode which) override {
    return inner_.pubseekoff(offset, origin, which);
  }

  pos_type seekpos(pos_type position, std::ios::openmode which) override {
    return inner_.pubseekpos(position, which);
  }

  int_type checked(int_type c) {
    if (c != traits_type::eof()) return c;
    setBroken(source_.bad());
    return endOfInput();
  }

  std::istream& source_;
  std::streambuf& inner_;
};

std::streamoff tell(std::streambuf& buffer, std::ios::openmode which) {
  return buffer.pubseekoff(0, std::ios::cur, which);
}

bool seek(std::streambuf& buffer, std::streamoff position, std::ios::openmode which) {
  // A failed tell() gives -1, which is refused here, so callers can pass its result on unchecked.
  return position >= 0 && buffer.pubseekpos(position, which) != kInvalidPosition;
}

}  // namespace

ZRMemStream::ZRMemStream(std::istream* source, size_t growBytes, bool owned)
    : ZRStreamOver(source, growBytes, owned) {}

ZRMemStream::ZRMemStream(std::istream& source)
    : ZRMemStream(&source, ZRMemStreamBuf::DEFAULT_GROW_BYTES, true) {
  // The source's bytes are drawn into memory only once something needs them there.
  if (source.rdbuf()) readDirectly(source);
}

// NOLINTNEXTLINE(readability-redundant-member-init): g++ wants the virtual base named.
ZRMemStream::ZRMemStream(const ZRMemStream& other) : std::ios(), ZRStreamOver(other.buf_) {
  copyFrom(other);
}

ZRMemStream& ZRMemStream::operator=(const ZRMemStream& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

// The temporary file must be closed before it is deleted.
ZRMemStream::~ZRMemStream() {
  buf_.remove();
}

size_t ZRMemStream::length() const {
  if (direct_) {
    const std::streamoff position = tell(*direct_, in);
    // Seeking to where the source already stands proves that the way back works, before the next
    // line goes to the end. If it fails, the content is loaded and counted instead.
    if (seek(*direct_, position, in)) {
      const std::streamoff last = direct_->pubseekoff(0, end, in);
      seek(*direct_, position, in);
      if (last >= 0) return last;
    }
  }
  // Drawing on the sources changes nothing that a reader can see.
  return const_cast<ZRMemStream*>(this)->memory().length();
}

ZRMemStream& ZRMemStream::append(const std::string& bytes) {
  write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return *this;
}

ZRMemStream& ZRMemStream::writeStr(const char* text) {
  if (text) write(text, static_cast<std::streamsize>(std::strlen(text)));
  return *this;
}

ZRMemStream& ZRMemStream::begin() {
  // seekg() does nothing while the fail flag is set, so the flag goes first.
  if (fail()) clear();
  seekg(0);
  return *this;
}

void ZRMemStream::remove() {
  // buf_.remove() may destroy the source that direct_ refers to, so direct reading ends first. The
  // temporary file is deleted only after its stream is gone.
  stopReadingDirectly();
  buf_.remove();
  ZRTempFile::removeTempFile(tempFile_.releaseFileName());
  if (fail()) clear();
}

ZRMemStream& ZRMemStream::erase() {
  remove();
  return *this;
}

void ZRMemStream::resetBuffer() {
  if (tempFile_.isTempFile() || !direct_) return;
  rewindSource(*buf_.getSource());
  stopReadingDirectly();
  clear();
}

void ZRMemStream::changeTempBuffer() {
  if (tempFile_.isTempFile()) return;
  ZRTempFile spill;
  try {
    spill.setFileName(nullptr, "ZRMem", ".tmp");
  } catch (const ZRError&) {
    return;
  }
  const std::string path = toUtf8(spill.getFileName());
  // Each step that can fail comes before buf_.clear(). Writing the content has also ended direct
  // reading, so nothing refers to the sources which clear() lets go.
  if (!writeContentTo(path)) return;
  auto file = std::make_unique<FileStream>(path);
  if (!file->is_open()) return;

  buf_.clear();
  // From here buf_ owns the file and closes it when it drops its sources.
  buf_.setSource(file.release(), true);
  tempFile_.setFileName(spill.releaseFileName());
  readDirectly(*buf_.getSource());
}

// What has been read already of a source that cannot seek is gone, and the rest is the content.
ZRMemStreamBuf& ZRMemStream::memory() {
  if (direct_) {
    // The position must be taken before the rewind changes it. After 100 bytes of a seekable
    // source, buf_ loads from byte 0 and stands at 100; if the rewind fails, byte 100 of the
    // source becomes position 0.
    const std::streamoff position = tell(*direct_, in);
    const bool isRewound = rewindSource(*buf_.getSource());
    stopReadingDirectly();
    if (isRewound) seek(buf_, position, in);
  }
  return buf_;
}

void ZRMemStream::readDirectly(std::istream& source) {
  direct_ = std::make_unique<PassThroughBuf>(source);
  direct_->reportTo(this);
  rdbuf(direct_.get());
}

void ZRMemStream::stopReadingDirectly() {
  // Unlike rdbuf(), set_rdbuf() leaves the state flags as they are. It comes before the reset, so
  // the stream does not point to a destroyed buffer.
  set_rdbuf(&buf_);
  direct_.reset();
}

// Content that breaks off is refused: read back from a file it would look complete.
bool ZRMemStream::writeContentTo(const std::string& path) {
  const size_t total = memory().length();
  if (buf_.isBroken()) return false;
  const auto file = platform::openFileStream<std::ofstream>(path, trunc);
  for (size_t position = 0; position < total; position += buf_.getGrowBytes())
    if (!writeTo(*file, buf_.bytesAt(position))) return false;
  // The last bytes may reach the file only on closing, so the check comes after it.
  file->close();
  return !file->fail();
}

void ZRMemStream::copyFrom(const ZRMemStream& other) {
  const size_t total = other.length();
  if (total > 0) {
    std::streambuf& from = *other.rdbuf();
    // Copying moves the other stream's read position, so both positions are noted first, and the
    // read position is put back afterwards.
    const std::streamoff reading = tell(from, in);
    const std::streamoff writing = tell(from, out);
    // A stream of its own on the same buffer keeps the end-of-file and fail flags off `other`.
    std::istream content(&from);
    seek(from, 0, in);
    if (copyStream(content, total) < total) buf_.setBroken();
    seek(from, reading, in);
    seek(buf_, reading, in);
    seek(buf_, writing, out);
  }
  // A copy of broken content must not pass for complete.
  if (other.buf_.isBroken()) buf_.setBroken();
}

}  // namespace DAZodadeNS
