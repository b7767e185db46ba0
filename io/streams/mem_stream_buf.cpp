/*
 * Stores bytes in blocks of growBytes_ and draws on a queue of source streams when a position
 * beyond the stored bytes is wanted. Position p lies in block p / growBytes_ at offset p %
 * growBytes_, and only the last block may be partly filled. Writing moves pptr() without raising
 * size_, so flushBuffer() must run before size_ is relied on. load() does that and then fetches
 * blocks, and bytesAt() builds on it to give searches, checksums and copies one contiguous piece
 * at a time.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

#include "dazodade/io/mem_stream.h"

#include "io/streams/stream_util.h"
#include "platform/byte_order.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr size_t kWordSize = sizeof(uint32_t);
constexpr std::string_view kLineEnds = "\r\n";

// A size of 0 means that the pattern ends at its null character. A null pointer gives an empty
// pattern, which the callers refuse.
std::string_view toPattern(const char* pattern, size_t size) {
  if (!pattern) return {};
  return {pattern, size ? size : std::strlen(pattern)};
}

// What the bytes add to the sum of the big-endian words, when the first lies at `position`.
uint32_t sumOfWords(std::string_view bytes, size_t position) {
  const auto share = [&](size_t index, size_t place) {
    return uint32_t{static_cast<uint8_t>(bytes[index])} << CHAR_BIT * (kWordSize - 1 - place);
  };
  // The bytes up to the next word boundary come first, then whole words, then the rest. For the
  // bytes 01 02 at position 3, the first adds 1 and the second 2 << 24. Pieces can thus be summed
  // one by one even if a block ends inside a word.
  uint32_t sum = 0;
  size_t i = 0;
  for (; i < bytes.size() && (position + i) % kWordSize != 0; ++i)
    sum += share(i, (position + i) % kWordSize);
  for (; i + kWordSize <= bytes.size(); i += kWordSize)
    sum += platform::loadBigEndian<uint32_t>(bytes.data() + i);
  for (size_t place = 0; i < bytes.size(); ++i) sum += share(i, place++);
  return sum;
}

}  // namespace

ZRMemStreamBuf::ZRMemStreamBuf(std::istream* source, size_t growBytes, bool owned) {
  setGrowBytes(growBytes);
  setSource(source, owned);
}

// Only the settings are copied, not the bytes or the sources.
ZRMemStreamBuf::ZRMemStreamBuf(const ZRMemStreamBuf& other)
    : ZRMemStreamBuf(nullptr, other.growBytes_) {
  keepMemory_ = other.keepMemory_;
}

// NOLINTNEXTLINE(bugprone-unhandled-self-assignment): the settings are read before they are reset.
ZRMemStreamBuf& ZRMemStreamBuf::operator=(const ZRMemStreamBuf& other) {
  const bool keep = other.keepMemory_;
  clear();
  growBytes_ = other.growBytes_;
  keepMemory_ = keep;
  return *this;
}

void ZRMemStreamBuf::setSource(std::istream* source, bool owned) {
  if (!source) return;
  // An owned stream is taken over before the check below, so it is deleted even when it is
  // refused.
  Source entry{source, std::unique_ptr<std::istream>(owned ? source : nullptr)};
  if (isBroken()) return;
  flushBuffer();
  sources_.push_back(std::move(entry));
  if (blocks_.empty()) return;
  fillLastBlock();
  // The last block may have gained bytes, and the get area has to stretch over them.
  setReadPosition(readPosition());
}

void ZRMemStreamBuf::setGrowBytes(size_t growBytes) {
  // Positions become blocks by dividing by this size, so it is fixed once a block exists. Zero
  // selects the default.
  if (blocks_.empty()) growBytes_ = growBytes ? growBytes : DEFAULT_GROW_BYTES;
}

size_t ZRMemStreamBuf::length() {
  // No content reaches this position, so loading goes on until the sources are used up.
  load(std::numeric_limits<size_t>::max());
  return size_;
}

void ZRMemStreamBuf::appendToString(std::string& target) {
  target.reserve(target.size() + length());
  for (size_t position = 0; position < size_; position += growBytes_) target += bytesAt(position);
  endOfInput();
}

uint32_t ZRMemStreamBuf::calcOTFTableChecksum() {
  uint32_t sum = 0;
  for (size_t position = 0; position < length(); position += growBytes_)
    sum += sumOfWords(bytesAt(position), position);
  endOfInput();
  return sum;
}

// Hands out the rest of the current block without copying and moves past it. With blocks of 4096
// and the reader at 4000, the first call gives 96 bytes and the next starts at 4096.
size_t ZRMemStreamBuf::getBuffer(const char*& data) {
  const size_t position = readPosition();
  const std::string_view bytes = bytesAt(position);
  setReadPosition(position + bytes.size());
  if (bytes.empty()) endOfInput();
  data = bytes.empty() ? gptr() : bytes.data();
  return bytes.size();
}

// Gives the position of the first hit, or the end of the content if there is none. `find` sees one
// block at a time, so it must look for single bytes: a longer match could lie across two blocks.
template <class Find>
size_t ZRMemStreamBuf::scan(size_t position, Find find) {
  for (std::string_view bytes; !(bytes = bytesAt(position)).empty(); position += bytes.size())
    if (const size_t index = find(bytes); index != kNone) return position + index;
  return position;
}

bool ZRMemStreamBuf::searchSeek(const char* pattern, size_t size) {
  const std::string_view wanted = toPattern(pattern, size);
  if (wanted.empty()) return false;
  for (size_t position = readPosition(); load(position); ++position) {
    position = scan(position, [&](std::string_view bytes) { return bytes.find(wanted.front()); });
    // Only the first byte was searched for; the full comparison here can cross blocks. In "aab",
    // the search for "ab" fails at 0 and succeeds at 1. Without a match the read position stays.
    if (matchesAt(position, wanted)) {
      setReadPosition(position);
      return true;
    }
  }
  return false;
}

bool ZRMemStreamBuf::skipSeek(const char* pattern, size_t size) {
  const std::string_view wanted = toPattern(pattern, size);
  if (wanted.empty() || !matchesAt(readPosition(), wanted)) return false;
  setReadPosition(readPosition() + wanted.size());
  return true;
}

void ZRMemStreamBuf::seekEOL() {
  const size_t lineEnd =
      scan(readPosition(), [](std::string_view bytes) { return bytes.find_first_of(kLineEnds); });
  // The second scan passes a whole run of line ends, and so empty lines too: from the start of
  // "a\r\n\r\nb" the reader gets to 5.
  setReadPosition(
      scan(lineEnd, [](std::string_view bytes) { return bytes.find_first_not_of(kLineEnds); }));
}

size_t ZRMemStreamBuf::copyStream(std::istream& source, size_t size) {
  size_t copied = 0;
  while (copied < size && source.good()) {
    // Setting the position to itself brings a new block when the last one is full, so there is
    // room for at least one byte.
    setWritePosition(writePosition());
    const size_t room = std::min<size_t>(size - copied, epptr() - pptr());
    const std::streamsize count = source.read(pptr(), static_cast<std::streamsize>(room)).gcount();
    // The put area may start anywhere, since writePosition() counts back from its end.
    setp(pptr() + count, epptr());
    copied += count;
  }
  return copied;
}

void ZRMemStreamBuf::abandonBuffer() {
  // Later positions count from the first block that is kept: with blocks of 4096, reading position
  // 12300 becomes 12.
  dropFirstBlocks(readBlock_);
}

void ZRMemStreamBuf::trim(size_t size) {
  if (size >= length()) return;
  const size_t reading = std::min(readPosition(), size);
  const size_t writing = std::min(writePosition(), size);
  // With the old put area in place, the next flushBuffer() would raise size_ again.
  setp(nullptr, nullptr);
  // The extra block gives a position at the very end somewhere to lie: cutting to 8192 with blocks
  // of 4096 leaves three, the last one empty.
  blocks_.resize(size / growBytes_ + 1);
  size_ = size;
  setBroken(false);
  setReadPosition(reading);
  setWritePosition(writing);
}

void ZRMemStreamBuf::remove() {
  // One block stays for reuse, and with it growBytes_ stays fixed until clear().
  blocks_.resize(std::min<size_t>(blocks_.size(), 1));
  sources_.clear();
  size_ = readBlock_ = writeBlock_ = 0;
  setg(nullptr, nullptr, nullptr);
  setp(nullptr, nullptr);
  setBroken(false);
}

void ZRMemStreamBuf::clear() {
  remove();
  blocks_.clear();
  keepMemory_ = true;
}

ZRMemStreamBuf::int_type ZRMemStreamBuf::overflow(int_type c) {
  if (c == traits_type::eof()) return c;
  setWritePosition(writePosition());
  return sputc(traits_type::to_char_type(c));
}

ZRMemStreamBuf::int_type ZRMemStreamBuf::pbackfail(int_type c) {
  if (readPosition() == 0) return traits_type::eof();
  // Going through the position finds the block again, so a step from 4096 back to 4095 can cross
  // into the one before.
  setReadPosition(readPosition() - 1);
  return traits_type::not_eof(c);
}

ZRMemStreamBuf::int_type ZRMemStreamBuf::underflow() {
  // Without keepMemory_, the blocks already read make way here. With three of 4096 bytes, two are
  // dropped and the reading position falls from 12288 to 4096.
  if (readPosition() == capacity() && !sources_.empty()) appendBuffer(keepMemory_);
  if (!load(readPosition())) return endOfInput();
  setReadPosition(readPosition());
  return traits_type::to_int_type(*gptr());
}

ZRMemStreamBuf::pos_type ZRMemStreamBuf::seekoff(off_type offset, std::ios::seekdir origin,
                                                 std::ios::openmode which) {
  size_t from = 0;
  if (origin == std::ios::cur)
    from = which == std::ios::in ? readPosition() : writePosition();
  else if (origin == std::ios::end)
    from = length();
  else if (origin != std::ios::beg)
    return kInvalidPosition;
  // An unsigned sum that leaves the range comes back negative, and is refused as such.
  return seekpos(static_cast<off_type>(from + static_cast<size_t>(offset)), which);
}

ZRMemStreamBuf::pos_type ZRMemStreamBuf::seekpos(pos_type position, std::ios::openmode which) {
  if (off_type{position} < 0) return kInvalidPosition;
  const auto wanted = static_cast<size_t>(off_type{position});
  // Sources must deliver what they have before any padding, or zeros would take the place of their
  // bytes.
  load(wanted);
  // Writing may go beyond the end, reading may not: with 10 bytes stored, position 20 adds 10
  // zeros for output and is refused for input alone.
  if (which & std::ios::out) {
    padWithZeros(wanted);
    setWritePosition(wanted);
  }
  if (wanted > size_) return kInvalidPosition;
  if (which & std::ios::in) setReadPosition(wanted);
  return position;
}

void ZRMemStreamBuf::appendBuffer(bool keep) {
  flushBuffer();
  std::unique_ptr<char[]> block;
  if (!keep && blocks_.size() > 1) {
    // The memory of the oldest block is taken out before the block is dropped, and serves again at
    // the back.
    block = std::move(blocks_.front());
    dropFirstBlocks(blocks_.size() - 1);
  } else {
    block = std::make_unique_for_overwrite<char[]>(growBytes_);
  }
  blocks_.push_back(std::move(block));
  // All earlier blocks count as full, so a block may be appended only when they are. Otherwise
  // bytes that were never set would join the content.
  size_ = capacity() - growBytes_;
  fillLastBlock();
}

void ZRMemStreamBuf::flushBuffer() {
  // The larger value wins because writing may happen inside the content: ending at 10 of 100 bytes
  // leaves 100.
  size_ = std::max(size_, writePosition());
}

ptrdiff_t ZRMemStreamBuf::getIndex(const char* blockStart) const {
  const auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                  [&](const auto& block) { return block.get() == blockStart; });
  return found == blocks_.end() ? -1 : found - blocks_.begin();
}

size_t ZRMemStreamBuf::readPosition() const {
  return readBlock_ * growBytes_ + (gptr() - eback());
}

// The put area begins wherever writing began, but always ends with its block.
size_t ZRMemStreamBuf::writePosition() const {
  // With blocks of 4096, writeBlock_ 1 and 96 bytes of room, the position is 8192 - 96 = 8096.
  return pptr() ? (writeBlock_ + 1) * growBytes_ - (epptr() - pptr()) : 0;
}

void ZRMemStreamBuf::setReadPosition(size_t position) {
  flushBuffer();
  // `position` must not exceed size_. If it equals capacity(), no block holds it yet, and
  // appending one also covers the case of no blocks at all.
  if (position == capacity()) appendBuffer(true);
  readBlock_ = position / growBytes_;
  char* block = blocks_[readBlock_].get();
  const size_t start = readBlock_ * growBytes_;
  setg(block, block + (position - start), block + std::min(size_ - start, growBytes_));
}

void ZRMemStreamBuf::setWritePosition(size_t position) {
  flushBuffer();
  if (position == capacity()) appendBuffer(true);
  writeBlock_ = position / growBytes_;
  char* block = blocks_[writeBlock_].get();
  // The put area may reach beyond size_; what is written there counts from the next flushBuffer().
  setp(block + position % growBytes_, block + growBytes_);
}

void ZRMemStreamBuf::fillLastBlock() {
  while (size_ < capacity() && !sources_.empty()) {
    const size_t room = capacity() - size_;
    std::istream& source = *sources_.front().stream;
    const size_t count = readFrom(source, blocks_.back().get() + (growBytes_ - room), room);
    size_ += count;
    // Going on with the next source would hide the gap.
    if (isBroken())
      sources_.clear();
    else if (count < room)
      sources_.pop_front();
  }
}

bool ZRMemStreamBuf::load(size_t position) {
  flushBuffer();
  while (position >= size_ && !sources_.empty()) appendBuffer(true);
  return position < size_;
}

std::string_view ZRMemStreamBuf::bytesAt(size_t position) {
  if (!load(position)) return {};
  const size_t offset = position % growBytes_;
  // The piece ends with its block or with the content: for position 9000 of 10000 and blocks of
  // 4096, it has 1000 bytes.
  return {blocks_[position / growBytes_].get() + offset,
          std::min(growBytes_ - offset, size_ - position)};
}

bool ZRMemStreamBuf::matchesAt(size_t position, std::string_view pattern) {
  while (!pattern.empty()) {
    const std::string_view bytes = bytesAt(position).substr(0, pattern.size());
    // The piece is never longer than what is left of the pattern, so starts_with() compares all of
    // it. An empty piece means that the content ends too early.
    if (bytes.empty() || !pattern.starts_with(bytes)) return false;
    pattern.remove_prefix(bytes.size());
    position += bytes.size();
  }
  return true;
}

void ZRMemStreamBuf::padWithZeros(size_t size) {
  while (size_ < size) {
    if (size_ == capacity()) appendBuffer(true);
    const size_t count = std::min(size, capacity()) - size_;
    std::memset(blocks_.back().get() + size_ % growBytes_, 0, count);
    size_ += count;
  }
}

// An area that lay in a dropped block starts again at position 0.
void ZRMemStreamBuf::dropFirstBlocks(size_t count) {
  // Written bytes must be counted before the put area that knows of them is dropped.
  flushBuffer();
  if (readBlock_ < count) setg(nullptr, nullptr, nullptr);
  if (writeBlock_ < count) setp(nullptr, nullptr);
  readBlock_ -= std::min(readBlock_, count);
  writeBlock_ -= std::min(writeBlock_, count);
  blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<ptrdiff_t>(count));
  // The callers keep at least the last block, so the dropped ones are full and size_ cannot fall
  // below zero.
  size_ -= count * growBytes_;
}

}  // namespace DAZodadeNS
