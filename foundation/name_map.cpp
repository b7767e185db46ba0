// Open addressing with linear probing, in a power-of-two array that is at most two thirds full.

#include <bit>
#include <utility>

#include "dazodade/foundation/name_table.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

size_t slotsFor(size_t count) {
  return std::bit_ceil(count + count / 2 + 1);
}

}  // namespace

ZRNameMap::ZRNameMap(size_t expected) : slots_(slotsFor(expected)) {}

void ZRNameMap::insert(std::u16string_view text, ZRNameEnum number) {
  if (slotsFor(count_ + 1) > slots_.size()) grow();
  slots_[slotOf(text)] = {text.data(), static_cast<uint32_t>(text.size()), number};
  ++count_;
}

// The slot that holds `text`, or the free one where it belongs.
size_t ZRNameMap::slotOf(std::u16string_view text) const {
  const size_t mask = slots_.size() - 1;
  for (size_t index = hashText(text) & mask;; index = (index + 1) & mask) {
    const Slot& slot = slots_[index];
    if (!slot.text || equalText({slot.text, slot.length}, text)) return index;
  }
}

void ZRNameMap::grow() {
  const auto old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
  for (const Slot& slot : old)
    if (slot.text) slots_[slotOf({slot.text, slot.length})] = slot;
}

}  // namespace DAZodadeNS
