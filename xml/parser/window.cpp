/*
 * Keeps each block against the far end of its storage, so that pushed-back text can be copied in
 * just before the cursor. beginBlock() hands out the room, and endBlock() closes it off at the
 * length that was filled. Line and column lag behind until count() catches up from counted_ to the
 * further of cursor_ and seen_. unread() moves the cursor back but not counted_, so characters
 * read again are not counted twice.
 */
#include "xml/parser/window.h"

#include <algorithm>

#include <unicode/utf16.h>

namespace DAZodadeNS::markup {
namespace {

// Room in front of a block, which is enough for most of what is pushed back.
constexpr size_t kHeadroom = 64;

// No early exit and nothing wider than a unit, so that the compiler can take many at a time.
bool hasSurrogateOrSentinel(const char16_t* from, const char16_t* to) {
  // Covers both halves of a pair: 0xDC00 masked gives 0xD800 as well, while 0xE000 stays 0xE000.
  constexpr char16_t kSurrogateMask = 0xF800;
  constexpr char16_t kSurrogateBits = 0xD800;
  char16_t found = 0;
  for (; from != to; ++from)
    found |= char16_t(*from & kSurrogateMask) == kSurrogateBits || *from == kSentinel ? ~0 : 0;
  return found != 0;
}

int64_t countPairs(const char16_t* from, const char16_t* to) {
  int64_t pairs = 0;
  for (; to - from >= U16_MAX_LENGTH; ++from) pairs += U16_IS_LEAD(from[0]) & U16_IS_TRAIL(from[1]);
  return pairs;
}

}  // namespace

Position Window::position() const {
  count();
  return position_;
}

void Window::setPosition(Position position) {
  // What has been seen so far is charged to the old position; only later characters add to the new
  // one.
  count();
  position_ = position;
}

size_t Window::exemptFromPosition(size_t units) {
  const size_t exempted = std::min<size_t>(units, blockEnd_ - counted_);
  counted_ += exempted;
  return exempted;
}

void Window::count() const {
  const char16_t* const limit = std::max(cursor_, seen_);
  if (limit <= counted_) return;
  const char16_t* lineStart = counted_;
  for (const char16_t* units = counted_; units < limit; units += kLaneCount) {
    unsigned lineEnds = toMask(loadUnits(units) == '\n');
    // The load may reach past the limit, so those lanes are masked off: 3 units left keep the bits
    // 0b111.
    if (limit - units < kLaneCount) lineEnds &= (1U << (limit - units)) - 1;
    if (!lineEnds) continue;
    // One past the last line end: for "ab\ncd" the mask is 0b100, so the line starts 3 units on
    // and the column becomes 2.
    lineStart = units + std::bit_width(lineEnds);
    position_.column = 0;
    for (; lineEnds; lineEnds &= lineEnds - 1) ++position_.line;
  }
  position_.column += limit - lineStart - (mayHavePairs_ ? countPairs(lineStart, limit) : 0);
  counted_ = limit;
}

void Window::unread(std::u16string_view text) {
  if (text.empty()) return;
  count();
  if (!storage_ || static_cast<size_t>(cursor_ - storage_.get()) < text.size())
    reallocate(2 * (capacity_ + text.size()));
  cursor_ -= text.size();
  std::copy(text.begin(), text.end(), writable(cursor_));
}

// The unread characters go to the far end, which leaves all new room in front of them.
void Window::reallocate(size_t capacity) {
  count();
  auto storage = std::make_unique_for_overwrite<char16_t[]>(capacity + kPadding);
  char16_t* const blockEnd = storage.get() + capacity;
  std::copy_backward(cursor_, blockEnd_ + kPadding, blockEnd + kPadding);
  for (const char16_t** unit : {&cursor_, &end_, &counted_}) *unit = blockEnd - (blockEnd_ - *unit);
  // seen_ may point at read characters that were not copied. After count() it has nothing to add
  // to counted_.
  seen_ = counted_;
  blockEnd_ = blockEnd;
  storage_ = std::move(storage);
  capacity_ = capacity;
}

void Window::clear() {
  count();
  cursor_ = end_ = seen_ = counted_ = blockEnd_;
}

char16_t* Window::beginBlock(size_t size) {
  clear();
  // A first block of 4096 units gets a capacity of 4160 and starts 64 units in.
  if (capacity_ < size + kHeadroom) reallocate(std::max(size + kHeadroom, 2 * capacity_));
  char16_t* const start = storage_.get() + capacity_ - size;
  cursor_ = seen_ = counted_ = start;
  terminate(start);
  return start;
}

void Window::endBlock(size_t size) {
  terminate(cursor_ + size);
  endOffset_ += static_cast<int64_t>(size);
  mayHavePairs_ = hasSurrogateOrSentinel(cursor_, end_);
  if (mayHavePairs_) end_ = findFirstOf(cursor_);
}

size_t Window::dropUnseen() {
  count();
  const ptrdiff_t unseen = blockEnd_ - counted_;
  // Also taken while there is no storage, before terminate() could write to the constant kNothing.
  if (unseen == 0) return 0;
  // blockEnd_ moves back by as much, so offset() stays the same.
  endOffset_ -= unseen;
  terminate(counted_);
  return unseen;
}

bool Window::admitNoncharacter() {
  if (end_ == blockEnd_) return false;
  // Once reported, it goes on as the replacement character: XML cannot hold a U+FFFF.
  *writable(end_) = u'\uFFFD';
  seen_ = end_ + 1;
  end_ = findFirstOf(seen_);
  return true;
}

void Window::terminate(const char16_t* blockEnd) {
  end_ = blockEnd_ = blockEnd;
  std::fill_n(writable(blockEnd), kPadding, kSentinel);
}

}  // namespace DAZodadeNS::markup
