#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "dazodade/foundation/error.h"

#include "xml/parser/lanes.h"

namespace DAZodadeNS::markup {

struct Position {
  int64_t line = ZRError::NO_POSITION;
  int64_t column = ZRError::NO_POSITION;
};

/// The characters of one input that are ready to be scanned: a decoded block, and in front of it
/// whatever has been pushed back. They lie in one piece and end with the sentinel.
///
/// The position is that of the furthest character of the blocks that has been looked at. It is
/// worked out only on demand, and before characters are overwritten.
class Window {
public:
  const char16_t* cursor() const { return cursor_; }
  bool isEnd(const char16_t* unit) const { return unit == end_; }
  void moveTo(const char16_t* unit) { cursor_ = unit; }
  /// Everything before `limit` counts as read for the position.
  void markSeen(const char16_t* limit) { seen_ = limit; }

  /// Rises as characters are read, and falls as they are pushed back.
  int64_t offset() const { return endOffset_ - (blockEnd_ - cursor_); }

  Position position() const;
  void setPosition(Position position);
  /// The first `units` of a new block will not count for the position. Returns how many there were.
  size_t exemptFromPosition(size_t units);

  /// `text` is read next. It must not lie in this window.
  void unread(std::u16string_view text);

  /// Drops what is left to read. The characters that have been read stay where they are.
  void clear();
  /// Drops all that is here, and gives room for a block of at most `size` units.
  char16_t* beginBlock(size_t size);
  void endBlock(size_t size);
  /// Drops the part of the block that has not been looked at, and returns its length.
  size_t dropUnseen();

  /// A U+FFFF in the block ends the window early. This moves the end beyond it, if that is the
  /// case.
  bool admitNoncharacter();

private:
  char16_t* writable(const char16_t* unit) { return storage_.get() + (unit - storage_.get()); }
  void count() const;
  void reallocate(size_t capacity);
  void terminate(const char16_t* blockEnd);

  static constexpr char16_t kNothing[kPadding] = {kSentinel};

  const char16_t* cursor_ = kNothing;
  const char16_t* end_ = kNothing;
  const char16_t* seen_ = kNothing;
  const char16_t* blockEnd_ = kNothing;
  mutable const char16_t* counted_ = kNothing;
  mutable Position position_;
  int64_t endOffset_ = 0;
  bool mayHavePairs_ = false;

  std::unique_ptr<char16_t[]> storage_;
  size_t capacity_ = 0;
};

}  // namespace DAZodadeNS::markup
