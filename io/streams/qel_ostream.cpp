#include <algorithm>
#include <cstring>

#include <unicode/utf16.h>

#include "dazodade/io/mem_stream.h"
#include "dazodade/io/qel_stream.h"

#include "io/streams/stream_util.h"
#include "platform/qel.h"

namespace DAZodadeNS {
namespace {

using platform::QelContext;

constexpr size_t kUnitSize = sizeof(char16_t);
constexpr char16_t kGetaMark = 0x3013;

// A high surrogate waits for its partner, and a NUL may be only the end of a C string.
bool endsWithHeldUnit(std::string_view units) {
  if (units.empty()) return false;
  char16_t last = 0;
  std::memcpy(&last, &units[units.size() - kUnitSize], kUnitSize);
  return last == 0 || U16_IS_LEAD(last);
}

}  // namespace

ZRQelOStreamBuf::ZRQelOStreamBuf(std::ostream* target, const char* encoding, bool bom,
                                 LF_CONVERT mode, bool approximate)
    : target_(target) {
  const platform::QelTargetOptions options{.byteOrderMark = bom,
                                           .approximate = approximate,
                                           .wideSubstitute = kGetaMark,
                                           .lineFeed = static_cast<platform::QelLineFeed>(mode)};
  auto context = std::make_unique<QelContext>();
  if (!target || !platform::qelOpenTarget(*context, options, encoding) ||
      !platform::qelSetSource(*context, {}, "UTF-16"))
    return;
  context_ = std::move(context);
  // The byte that completes the block arrives through overflow(), and has it converted at once.
  setp(pending_.data(), pending_.data() + kBlockSize - 1);
}

ZRQelOStreamBuf::~ZRQelOStreamBuf() {
  if (!is_open()) return;
  try {
    convertPending(true);
  } catch (const std::bad_alloc&) {
    // Only a flush can report that the last text was lost.
  }
  platform::qelClose(*context_);
}

bool ZRQelOStreamBuf::isLimitOver() const {
  const_cast<ZRQelOStreamBuf*>(this)->sync();
  return isPastLimit();
}

std::ostream* ZRQelOStreamBuf::getOutputStream() const {
  const_cast<ZRQelOStreamBuf*>(this)->sync();
  return target_;
}

bool ZRQelOStreamBuf::writeRawBuffer(const char* data, size_t size) {
  sync();
  return writeWithinLimit({data, size});
}

bool ZRQelOStreamBuf::writeRawStream(std::istream& in) {
  sync();
  char block[ZRMemStreamBuf::DEFAULT_GROW_BYTES];
  while (!isPastLimit() && in.read(block, sizeof block).gcount() > 0)
    if (!writeWithinLimit({block, static_cast<size_t>(in.gcount())})) return false;
  return !in.bad();
}

ZRQelOStreamBuf::int_type ZRQelOStreamBuf::overflow(int_type c) {
  if (!is_open() || c == traits_type::eof()) return traits_type::eof();
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return convertPending(false) ? c : traits_type::eof();
}

int ZRQelOStreamBuf::sync() {
  return is_open() && convertPending(true) && !target_->fail() ? 0 : -1;
}

// Half a code unit waits for its other half, as a held unit waits for the next pass: a host may
// flush between any two bytes.
bool ZRQelOStreamBuf::convertPending(bool flush) {
  const auto pending = static_cast<size_t>(pptr() - pbase());
  const size_t whole = pending / kUnitSize * kUnitSize;
  const size_t ready = whole - (endsWithHeldUnit({pbase(), whole}) ? kUnitSize : 0);
  setp(pbase(), epptr());
  const bool succeeded = convert({pbase(), ready}, flush);
  std::memmove(pbase(), pbase() + ready, pending - ready);
  pbump(static_cast<int>(pending - ready));
  return succeeded;
}

// Past the limit the conversion runs on unwritten, so that no old text turns up if it is raised.
bool ZRQelOStreamBuf::convert(std::string_view units, bool flush) {
  char block[kBlockSize];
  QelContext& context = *context_;
  context.input = units;
  context.flush = flush;
  do {
    const size_t room = limit_ > outputLength_ ? limit_ - outputLength_ : kBlockSize;
    context.output = {block, std::min(room, kBlockSize)};
    platform::qelConvert(context);
    if (isPastLimit()) continue;
    if (context.outputCount == 0 && context.status == QelContext::OUTPUT_FULL)
      outputLength_ = limit_ + 1;
    else if (context.outputCount > 0 && !writeWithinLimit({block, context.outputCount}))
      return false;
  } while (context.status == QelContext::OUTPUT_FULL);
  return context.status == QelContext::DONE;
}

bool ZRQelOStreamBuf::writeWithinLimit(std::string_view bytes) {
  const size_t room = limit_ == 0 ? bytes.size() : limit_ - std::min(outputLength_, limit_);
  outputLength_ += bytes.size();
  return target_ && writeTo(*target_, bytes.substr(0, room));
}

ZRQelOStream& ZRQelOStream::writeString(const UnicodeString& text) {
  write(reinterpret_cast<const char*>(text.getBuffer()),
        text.length() * std::streamsize{kUnitSize});
  return *this;
}

ZRQelOStream& ZRQelOStream::writeRawBuffer(const char* data, size_t size) {
  if (!buf_.writeRawBuffer(data, size)) setstate(badbit);
  return *this;
}

ZRQelOStream& ZRQelOStream::writeRawStream(std::istream& source) {
  if (!buf_.writeRawStream(source)) setstate(badbit);
  return *this;
}

}  // namespace DAZodadeNS
