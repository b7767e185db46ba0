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
// next tree then pays for fresh pages. So the highest block of a pool that ends is kept, until a
// pool that ends on a thread of the same slot has a higher one, and the blocks below it stay in
// the heap for the next pool to reuse. No thread-local object with a destructor is used, for it
// would pin the library in memory.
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
    std::atomic<void*>& kept = slot();
    void* old = kept.load(std::memory_order_acquire);
    do {
      if (old && std::greater<>()(old, block)) return ::operator delete(block);
    } while (!kept.compare_exchange_weak(old, block, std::memory_order_acq_rel));
    ::operator delete(old);
  }

private:
  static constexpr size_t kSlots = 16;

  // Threads take the slots in turn, so that a few threads that work at once have one each.
  std::atomic<void*>& slot() {
    static constinit thread_local size_t index = kSlots;
    if (index == kSlots) index = nextSlot_.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return slots_[index];
  }

  std::array<std::atomic<void*>, kSlots> slots_ = {};
  std::atomic<size_t> nextSlot_ = 0;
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
