#include "xml/dom/node_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace DAZodadeNS {
namespace {

size_t roundUp(size_t size, size_t alignment) {
  return (size + alignment - 1) & ~(alignment - 1);
}

// Memory given back to the heap is poisoned no longer: AddressSanitizer's own checks take over.
void freeMemory(void* memory, size_t size) {
  ASAN_UNPOISON_MEMORY_REGION(memory, size);
  ::operator delete(memory);
}

// The C library hands memory back to the system when a large free area ends the heap, and the
// next tree then pays for fresh pages. So the highest block of a pool that ends is kept, and the
// blocks below it stay in the heap for the next pool to reuse. Each thread's heap of the C library
// lies within an aligned 64 MiB of its own; the blocks kept are one for each such region (as far
// as a few slots tell them apart), the highest that any pool there has left. A kept block stays
// poisoned, so that AddressSanitizer still reports a read of what lay in it.
class KeptBlocks {
public:
  static constexpr size_t kSize = size_t{1} << 16;

  constexpr KeptBlocks() = default;
  KeptBlocks(const KeptBlocks&) = delete;
  KeptBlocks& operator=(const KeptBlocks&) = delete;
  ~KeptBlocks() {
    for (std::atomic<void*>& slot : slots_) free(slot.exchange(nullptr));
  }

  // Of the two, the higher block stays: freeing it would leave the lower one at the end.
  void keep(void* block) {
    ASAN_POISON_MEMORY_REGION(block, kSize);
    std::atomic<void*>& kept = slotOf(block);
    void* old = kept.load(std::memory_order_acquire);
    do {
      if (old && regionOf(old) == regionOf(block) && std::greater<>()(old, block))
        return free(block);
    } while (!kept.compare_exchange_weak(old, block, std::memory_order_acq_rel));
    free(old);
  }

private:
  static constexpr int kSlotBits = 5;
  static constexpr int kRegionBits = 26;

  static void free(void* block) {
    if (block) freeMemory(block, kSize);
  }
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
  static_assert(KeptBlocks::kSize == kBlockSize);
  return new NodePool;
}

NodePool::~NodePool() {
  if (void* spare = spare_.load(std::memory_order_acquire)) freeMemory(spare, kBlockSize);
}

void* NodePool::allocateNode(size_t size) {
  const size_t words = roundUp(size, kWord) / kWord;
  char* slot = take(nodes_, kWord * (1 + words), kWord, true);
  ++made_;
  const auto offset = static_cast<uintptr_t>(slot - reinterpret_cast<char*>(nodes_.block));
  const uintptr_t header = offset << kOffsetShift | words << kSizeShift;
  std::memcpy(slot, &header, kWord);
  std::memset(nodes_.next, 0, kWord);
  return slot + kWord;
}

void NodePool::freeNode(void* node) {
  const uintptr_t header = headerOf(node) | kDeadBit;
  std::memcpy(static_cast<char*>(node) - kWord, &header, kWord);
  ASAN_POISON_MEMORY_REGION(node, ((header & kSizeBits) >> kSizeShift) * kWord);
  giveBack(blockOf(node), 1);
}

NodePool::Text NodePool::allocateText(size_t size) {
  if (size < kLargeText) {
    // Two-byte units stay aligned.
    char* units = take(texts_, roundUp(size, 2), 0, false);
    return {units, static_cast<uint16_t>(units - reinterpret_cast<char*>(texts_.block))};
  }
  return {firstSlot(addBlock(sizeof(Block) + size, false, 1)), sizeof(Block)};
}

void NodePool::giveBackText(void* units, size_t size, uint16_t offset) {
  ASAN_POISON_MEMORY_REGION(units, size);
  giveBack(reinterpret_cast<Block*>(static_cast<char*>(units) - offset), 1);
}

void NodePool::close() {
  isOpen_.store(false, std::memory_order_relaxed);
  retire(nodes_);
  retire(texts_);
  if (void* spare = spare_.exchange(nullptr, std::memory_order_acq_rel))
    freeMemory(spare, kBlockSize);
  release();
}

// `reserve` more bytes stay free after the piece.
char* NodePool::take(Region& region, size_t size, size_t reserve, bool forNodes) {
  if (!region.block || size + reserve > static_cast<size_t>(region.end - region.next)) {
    const size_t blockSize = region.nextSize;
    retire(region);
    region.nextSize = std::min(2 * blockSize, kBlockSize);
    // Each piece takes a byte at least, so the block cannot hand out more than its size.
    region.block = addBlock(blockSize, forNodes, static_cast<int64_t>(blockSize));
    region.next = firstSlot(region.block);
    region.end = reinterpret_cast<char*>(region.block) + blockSize;
  }
  char* start = region.next;
  region.next += size;
  ++region.handedOut;
  return start;
}

NodePool::Block* NodePool::addBlock(size_t size, bool holdsNodes, int64_t pieces) {
  void* memory = size == kBlockSize ? spare_.exchange(nullptr, std::memory_order_acq_rel) : nullptr;
  if (memory)
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
  else
    memory = ::operator new(size);
  count_.fetch_add(1, std::memory_order_relaxed);
  const std::scoped_lock lock(blocksLock_);
  auto* block = new (memory) Block{this, nullptr, blocks_, {pieces}, size, holdsNodes};
  if (blocks_) blocks_->previous = block;
  blocks_ = block;
  return block;
}

// The block hands out no more pieces, and takes back the credit that it did not use.
void NodePool::retire(Region& region) {
  if (region.block)
    giveBack(region.block, static_cast<int64_t>(region.block->size) - region.handedOut);
  region = {};
}

void NodePool::giveBack(Block* block, int64_t pieces) {
  if (block->pieces.fetch_sub(pieces, std::memory_order_acq_rel) == pieces)
    block->pool->freeBlock(block);
}

void NodePool::freeBlock(Block* block) {
  const bool isOpen = isOpen_.load(std::memory_order_relaxed);
  bool isLast = false;
  {
    const std::scoped_lock lock(blocksLock_);
    (block->previous ? block->previous->next : blocks_) = block->next;
    if (block->next) block->next->previous = block->previous;
    isLast = !blocks_;
  }
  void* spare = nullptr;
  if (block->size != kBlockSize) {
    freeMemory(block, block->size);
  } else if (isLast && !isOpen) {
    keptBlocks.keep(block);
  } else if (isOpen && spare_.compare_exchange_strong(spare, block, std::memory_order_acq_rel)) {
    ASAN_POISON_MEMORY_REGION(block, kBlockSize);
  } else {
    freeMemory(block, kBlockSize);
  }
  release();
}

void NodePool::freeAll() {
  Block* highest = nullptr;
  for (Block* block = blocks_; block; block = block->next)
    if (block->size == kBlockSize && std::greater<>()(block, highest)) highest = block;
  while (Block* block = blocks_) {
    blocks_ = block->next;
    if (block != highest) freeMemory(block, block->size);
  }
  if (highest) keptBlocks.keep(highest);
  delete this;
}

void NodePool::release() {
  if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace DAZodadeNS
