#include "xml/dom/node_pool.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace DAZodadeNS {
namespace {

size_t roundUp(size_t size, size_t alignment) {
  return (size + alignment - 1) & ~(alignment - 1);
}

// The C library hands memory back to the system when a large free area ends the heap, and the
// next tree then pays for fresh pages. So the highest block of a pool that ends is kept until
// another pool ends on a thread of the same slot, and the blocks below it stay in the heap for the
// next pool to reuse. No thread-local object with a destructor is used, for it would pin the
// library in memory.
class KeptBlocks {
public:
  constexpr KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;
  ~KeptBlocks() {
    for (std::atomic<void*>& slot : slots_) ::operator delete(slot.exchange(nullptr));
  }

  void keep(void* block) { ::operator delete(slot().exchange(block, std::memory_order_acq_rel)); }

private:
  static constexpr int kSlotBits = 4;

  // Threads' own variables lie at the same offset in each thread's area: a multiplication mixes
  // all the bits of the address into the top ones.
  std::atomic<void*>& slot() {
    static thread_local char marker;
    const uint64_t mixed = reinterpret_cast<uintptr_t>(&marker) * uint64_t{0x9e3779b97f4a7c15};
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
