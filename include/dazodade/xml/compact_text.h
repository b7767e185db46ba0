#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// How nodes store their text; not for hosts. Text is most of what a tree weighs, so it is kept at
/// its exact length, in one byte a character if all are Latin-1, and within the node if it is
/// short.
class CompactText {
public:
  using Latin1Text = std::span<const unsigned char>;

  CompactText() = default;
  explicit CompactText(std::u16string_view text);
  /// A long text goes where `allocate(bytes)` says: it answers the units' address and, for the
  /// destructor to give them back to the pool of loaded nodes, their offset in their block.
  template <class Allocate>
  CompactText(std::u16string_view text, const Allocate& allocate) {
    // Most texts are short and Latin-1: they are tested and copied in one pass.
    if (text.size() <= kInlineSize && storeInlineLatin1(text)) return;
    isLatin1_ = text.size() > kInlineSize && fitsLatin1(text);
    const size_t size = unitsSize(text.size());
    if (size <= kInlineSize) {
      copyUnits(text, storeInline(text.size()));
      return;
    }
    const auto [units, offset] = allocate(size);
    copyUnits(text, storeInBlock(units, text.size(), offset));
  }
  CompactText(CompactText&& other) noexcept;
  CompactText& operator=(CompactText&& other) noexcept;
  ~CompactText();

  int length() const { return isInline() ? inlineLength_ : block().length; }
  UnicodeString toString() const;

  /// Calls `action` with the text as it is stored: a Latin1Text or a std::u16string_view.
  template <class Action>
  void visit(const Action& action) const {
    const void* units = isInline() ? storage_ : block().units;
    const auto count = static_cast<size_t>(length());
    if (isLatin1_)
      action(Latin1Text(static_cast<const unsigned char*>(units), count));
    else
      action(std::u16string_view(static_cast<const char16_t*>(units), count));
  }

private:
  struct Block {
    void* units;
    int32_t length;
    // Where the units lie in a block of the pool of loaded nodes, or 0 for units of its own.
    uint16_t poolOffset;
  };

  static constexpr size_t kInlineSize = 22;
  static constexpr uint8_t kInBlock = UINT8_MAX;

  bool isInline() const { return inlineLength_ != kInBlock; }
  Block block() const {
    Block stored;
    std::memcpy(&stored, storage_, sizeof stored);
    return stored;
  }
  static bool fitsLatin1(std::u16string_view text);
  size_t unitsSize(size_t length) const { return isLatin1_ ? length : length * sizeof(char16_t); }
  void* storeInline(size_t length);
  /// False, with the storage to be written again, if `text` is not Latin-1.
  bool storeInlineLatin1(std::u16string_view text);
  void* storeInBlock(void* units, size_t length, uint16_t poolOffset);
  void copyUnits(std::u16string_view text, void* units) const;

  // Either the code units or a Block.
  alignas(Block) unsigned char storage_[kInlineSize] = {};
  uint8_t inlineLength_ = 0;
  bool isLatin1_ = true;
};

}  // namespace DAZodadeNS
