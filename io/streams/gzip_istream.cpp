// The header of a member is read here and not by zlib, which would insist on the checksums.

#include <algorithm>
#include <climits>

#include "dazodade/io/gzip_stream.h"

#include "foundation/text.h"
#include "io/streams/file_stream.h"
#include "io/streams/stream_util.h"
#include "values/zlib_stream.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kPutBackSize = 10;
constexpr size_t kBlockSize = 4096;

constexpr size_t kMethodOffset = 2;
constexpr size_t kFlagsOffset = 3;
constexpr size_t kFixedHeaderSize = 10;
constexpr size_t kHeaderChecksumSize = 2;
constexpr size_t kTrailerSize = 8;

enum HeaderFlag { FHCRC = 0x02, FEXTRA = 0x04, FNAME = 0x08, FCOMMENT = 0x10, RESERVED = 0xE0 };

// The caller must have kFlagsOffset + 1 bytes at hand, because the method and the flags are read
// without a look at the size.
bool beginsMember(std::span<const char> bytes) {
  return std::string_view(bytes.data(), bytes.size()).starts_with(ZRGzipIStreamBuf::MAGIC) &&
         bytes[kMethodOffset] == Z_DEFLATED && (bytes[kFlagsOffset] & RESERVED) == 0;
}

}  // namespace

ZRGzipIStreamBuf::ZRGzipIStreamBuf(const UnicodeString& path) : ZRGzipIStreamBuf(toUtf8(path)) {}

ZRGzipIStreamBuf::ZRGzipIStreamBuf(const char16_t* path) : ZRGzipIStreamBuf(UnicodeString(path)) {}

ZRGzipIStreamBuf::ZRGzipIStreamBuf(const char* path)
    : ZRGzipIStreamBuf(std::string(path ? path : "")) {}

// If the file does not open, source_ stays null.
ZRGzipIStreamBuf::ZRGzipIStreamBuf(const std::string& path)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize),
      file_(std::make_unique<FileStream>(path)),
      source_(file_->fail() ? nullptr : file_.get()) {}

ZRGzipIStreamBuf::ZRGzipIStreamBuf(std::istream& source)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize), source_(&source) {
  rewindSource(source);
}

ZRGzipIStreamBuf::~ZRGzipIStreamBuf() = default;

// Runs the state machine until a state yields bytes or the stream ends. Input that does not start
// with a member is passed through unchanged. After a member the same test ends the stream instead,
// so other bytes behind the last member are dropped.
size_t ZRGzipIStreamBuf::produce(char* target, size_t room) {
  while (is_open()) {
    switch (state_) {
      case State::AT_START: state_ = startMember() ? State::IN_MEMBER : State::PLAIN; break;
      case State::PLAIN: return passThrough(target, room);
      case State::IN_MEMBER:
        // Zero bytes are not the end here: the call may have only fetched input or changed state_,
        // so the loop looks again.
        if (const size_t count = inflateMember(target, room)) return count;
        break;
      case State::AFTER_MEMBER:
        skip(kTrailerSize);
        state_ = startMember() ? State::IN_MEMBER : State::ENDED;
        break;
      case State::ENDED: return 0;
    }
  }
  return 0;
}

// Makes `count` bytes available in input_ if the source still has them; `count` must not exceed
// kInputSize. The unread rest moves to the front of the block and new bytes go behind it: 3 bytes
// left over become bytes 0 to 2. Views into the old input_ are stale afterwards.
bool ZRGzipIStreamBuf::require(size_t count) {
  if (input_.size() >= count) return true;
  char* const block = inputBlock_.data();
  const size_t kept = std::copy(input_.begin(), input_.end(), block) - block;
  input_ = {block, kept + readFrom(*source_, block + kept, kInputSize - kept)};
  return input_.size() >= count;
}

// At the end of the input this gives 0, which also stops the loop over a name or comment that is
// cut off.
unsigned ZRGzipIStreamBuf::takeByte() {
  if (!require(1)) return 0;
  const auto byte = static_cast<unsigned char>(input_.front());
  input_ = input_.subspan(1);
  return byte;
}

void ZRGzipIStreamBuf::skip(size_t count) {
  for (; count > 0 && require(1); --count) takeByte();
}

bool ZRGzipIStreamBuf::startMember() {
  // Nothing is consumed before the test succeeds, so passThrough() still finds the first bytes of
  // plain input.
  if (!require(kFlagsOffset + 1) || !beginsMember(input_)) return false;
  const char flags = input_[kFlagsOffset];
  skip(kFixedHeaderSize);
  if (flags & FEXTRA) {
    // The low byte needs a statement of its own, as the operands of | have no fixed order of
    // evaluation. The bytes 02 01 give 2 | 256, so 258 bytes are skipped.
    const unsigned low = takeByte();
    skip(low | takeByte() << CHAR_BIT);
  }
  for (const HeaderFlag text : {FNAME, FCOMMENT})
    while ((flags & text) && takeByte() != 0) continue;
  if (flags & FHCRC) skip(kHeaderChecksumSize);

  // Members that follow the first reuse the inflater. It is a raw one because the header has been
  // consumed already.
  if (inflater_)
    inflater_->reset();
  else
    inflater_ = std::make_unique<Inflater>(ZlibWrapper::RAW);
  return true;
}

size_t ZRGzipIStreamBuf::passThrough(char* target, size_t room) {
  // Bytes that were fetched to look for a header go out first; after them the source fills the
  // target directly.
  if (input_.empty()) return readFrom(*source_, target, room);
  const size_t count = std::min(input_.size(), room);
  std::copy_n(input_.begin(), count, target);
  input_ = input_.subspan(count);
  return count;
}

size_t ZRGzipIStreamBuf::inflateMember(char* target, size_t room) {
  const ZlibStep step = inflater_->inflate(input_, {target, room});
  if (step.status == ZlibStep::FINISHED) {
    state_ = State::AFTER_MEMBER;
  } else if (step.status == ZlibStep::FAILED ||
             (step.status == ZlibStep::NEEDS_INPUT && !require(1))) {
    state_ = State::ENDED;
    setBroken();
  }
  return step.produced;
}

}  // namespace DAZodadeNS
