#include "dazodade/xml/compact_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace DAZodadeNS {
namespace {

// No early exit, so that the compiler can look at many units at a time.
bool fitsLatin1(std::u16string_view text) {
  char16_t bits = 0;
  for (const char16_t unit : text) bits |= unit;
  return bits <= UINT8_MAX;
}

}  // namespace

CompactText::CompactText(std::u16string_view text) : isLatin1_(fitsLatin1(text)) {
  void* units = allocate(text.size());
  if (isLatin1_)
    std::copy(text.begin(), text.end(), static_cast<unsigned char*>(units));
  else
    std::memcpy(units, text.data(), text.size() * sizeof(char16_t));
}

CompactText::CompactText(CompactText&& other) noexcept
    : inlineLength_(std::exchange(other.inlineLength_, 0)), isLatin1_(other.isLatin1_) {
  std::memcpy(storage_, other.storage_, kInlineSize);
}

CompactText& CompactText::operator=(CompactText&& other) noexcept {
  std::swap(storage_, other.storage_);
  std::swap(inlineLength_, other.inlineLength_);
  std::swap(isLatin1_, other.isLatin1_);
  return *this;
}

CompactText::~CompactText() {
  if (!isInline()) ::operator delete(block().units);
}

UnicodeString CompactText::toString() const {
  UnicodeString text;
  char16_t* buffer = text.getBuffer(length());
  if (!buffer) throw std::bad_alloc();
  visit([=](auto units) { std::copy(units.begin(), units.end(), buffer); });
  text.releaseBuffer(length());
  return text;
}

void* CompactText::allocate(size_t length) {
  const size_t size = isLatin1_ ? length : length * sizeof(char16_t);
  if (size <= kInlineSize) {
    inlineLength_ = static_cast<uint8_t>(length);
    return storage_;
  }
  const Block allocated = {::operator new(size), static_cast<int32_t>(length)};
  std::memcpy(storage_, &allocated, sizeof allocated);
  inlineLength_ = kInBlock;
  return allocated.units;
}

}  // namespace DAZodadeNS
