/*
 * Stores a string in one byte per unit if its units all fit Latin-1, and in UTF-16 otherwise.
 * Short text lies in storage_ itself; longer text lies in a block, and storage_ then holds the
 * record of it. inlineLength_ tells the two apart, being either the length or kInBlock. A pool
 * offset of zero marks a block from operator new, which the destructor must free differently from
 * pool memory.
 */
#include "dazodade/xml/compact_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "xml/dom/node_pool.h"

namespace DAZodadeNS {

// No early exit, so that the compiler can look at many units at a time.
bool CompactText::fitsLatin1(std::u16string_view text) {
  char16_t bits = 0;
  // The union of the bits exceeds 0xFF exactly when some unit does: 0x61 with 0x20AC gives 0x20ED.
  for (const char16_t unit : text) bits |= unit;
  return bits <= UINT8_MAX;
}

CompactText::CompactText(std::u16string_view text) : isLatin1_(fitsLatin1(text)) {
  const size_t size = unitsSize(text.size());
  copyUnits(text, size <= kInlineSize ? storeInline(text.size())
                                      : storeInBlock(::operator new(size), text.size(), 0));
}

// Copying the raw storage carries over either form. The source becomes an empty inline text, so
// its destructor does not free the block that now belongs here.
CompactText::CompactText(CompactText&& other) noexcept
    : inlineLength_(std::exchange(other.inlineLength_, 0)), isLatin1_(other.isLatin1_) {
  std::memcpy(storage_, other.storage_, kInlineSize);
}

// Swapping leaves the old text to the destructor of `other`, and makes assignment to itself
// harmless.
CompactText& CompactText::operator=(CompactText&& other) noexcept {
  std::swap(storage_, other.storage_);
  std::swap(inlineLength_, other.inlineLength_);
  std::swap(isLatin1_, other.isLatin1_);
  return *this;
}

CompactText::~CompactText() {
  if (isInline()) return;
  const Block stored = block();
  if (stored.poolOffset == 0)
    ::operator delete(stored.units);
  else
    NodePool::giveBackText(stored.units, unitsSize(static_cast<size_t>(stored.length)),
                           stored.poolOffset);
}

UnicodeString CompactText::toString() const {
  UnicodeString text;
  // The string is locked for writing until releaseBuffer() sets its length.
  char16_t* buffer = text.getBuffer(length());
  if (!buffer) throw std::bad_alloc();
  visit([=](auto units) { std::copy(units.begin(), units.end(), buffer); });
  text.releaseBuffer(length());
  return text;
}

void* CompactText::storeInline(size_t length) {
  inlineLength_ = static_cast<uint8_t>(length);
  return storage_;
}

// No early exit here either.
bool CompactText::storeInlineLatin1(std::u16string_view text) {
  char16_t bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    bits |= text[i];
    storage_[i] = static_cast<unsigned char>(text[i]);
  }
  if (bits > UINT8_MAX) return false;
  storeInline(text.size());
  isLatin1_ = true;
  return true;
}

void* CompactText::storeInBlock(void* units, size_t length, uint16_t poolOffset) {
  const Block stored = {units, static_cast<int32_t>(length), poolOffset};
  std::memcpy(storage_, &stored, sizeof stored);
  inlineLength_ = kInBlock;
  return units;
}

void CompactText::copyUnits(std::u16string_view text, void* units) const {
  if (isLatin1_)
    std::copy(text.begin(), text.end(), static_cast<unsigned char*>(units));
  else
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
}

}  // namespace DAZodadeNS
