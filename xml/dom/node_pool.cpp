#include "xml/dom/node_pool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace DAZodadeNS {
namespace {

size_t roundUp(size_t size, size_t alignment) {
  return (size + alignment - 1) & ~(alignment - 1);
}

// The C library hands memory back to the system when a large free area ends the heap, and the
// next tree then pays for fresh pages. So the highest block of a pool that ends is kept, and the
// blocks below it stay in the heap for the next pool to reuse. Each thread's heap of the C library
// lies within an aligned 64 MiB of its own; the blocks kept are one for each such region (as far
// as a few slots tell them apart), the highest that any pool there has left.
class KeptBlocks {
public:
  constexpr KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;
  ~KeptBlocks() {
    for (std::atomic<void*>& slot : slots_) ::operator delete(slot.exchange(nullptr));
  }

  // Of the two, the higher block stays: freeing it would leave the lower one at the end.
  void keep(void* block) {
    std::atomic<void*>& kept = slotOf(block);
    void* old = kept.load(std::memory_order_acquire);
    do {
      if (old && regionOf(old) == regionOf(block) && std::greater<>()(old, block))
        return ::operator delete(block);
    } while (!kept.compare_exchange_weak(old, block, std::memory_order_acq_rel));
    ::operator delete(old);
  }

private:
  static constexpr int kSlotBits = 5;
  static constexpr int kRegionBits = 26;

  static uintptr_t regionOf(void* block) {
    return reinterpret_cast<uintptr_t>(block) >> kRegionBits;
  }
  // A multiplication mixes all the bits of the region's number into the top ones.
  std::atomic<void*>& slotOf(void* block) {
    const uint64_t mixed = uint64_t{regionOf(block)} * uint64_t{0x9e3779b97f4a7c15};
    return slots_[mixed >> (64 - kSlotBits)];
  }

  std::array<std::atomic<void*>, size_t{1} << kSlotBits> slots_ = {};
};

KeptBlocks keptBlocks;

}  // namespace

NodePool* NodePool::open() {
  return new NodePool;
}

NodePool::~NodePool() {
  Block* highest = blocks_;
  for (Block* block = blocks_; block; block = block->next)
    if (reinterpret_cast<uintptr_t>(block) > reinterpret_cast<uintptr_t>(highest)) highest = block;
  while (Block* block = blocks_) {
    blocks_ = block->next;
    if (block != highest) ::operator delete(block);
  }
  while (void* text = largeTexts_) {
    std::memcpy(&largeTexts_, text, sizeof largeTexts_);
    ::operator delete(text);
  }
  if (highest) keptBlocks.keep(highest);
}

void* NodePool::allocateNode(size_t size) {
  const size_t words = roundUp(size, kWord) / kWord;
  static_assert(alignof(NodePool) > kSizeBits);
  char* slot = take(nodes_, kWord * (1 + words), kWord, true);
  const uintptr_t header = reinterpret_cast<uintptr_t>(this) | words;
  std::memcpy(slot, &header, kWord);
  std::memset(nodes_.next, 0, kWord);
  return slot + kWord;
}

void NodePool::takeCredit() {
  count_.fetch_add(kCredit, std::memory_order_relaxed);
  credit_ = kCredit;
}

void* NodePool::allocateText(size_t size) {
  // Two-byte units stay aligned.
  if (size < kLargeText) return take(texts_, roundUp(size, 2), 0, false);
  void* text = ::operator new(sizeof(void*) + size);
  std::memcpy(text, &largeTexts_, sizeof largeTexts_);
  largeTexts_ = text;
  return static_cast<char*>(text) + sizeof(void*);
}

// `reserve` more bytes stay free after the piece.
char* NodePool::take(Region& region, size_t size, size_t reserve, bool forNodes) {
  if (!region.next || size + reserve > static_cast<size_t>(region.end - region.next)) {
    void* memory = ::operator new(kBlockSize);
    blocks_ = new (memory) Block{blocks_, forNodes};
    region = {firstSlot(blocks_), static_cast<char*>(memory) + kBlockSize};
  }
  char* start = region.next;
  region.next += size;
  return start;
}

void NodePool::release(int64_t count) {
  if (count_.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
}

}  // namespace DAZodadeNS
