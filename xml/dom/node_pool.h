// Storage for the nodes that a load builds.
//
// A tree is built in one go and mostly freed in one go, so the library's own nodes and their
// longer texts are cut from large blocks one after the other. Each block counts the pieces of it
// that are alive, and goes back to the heap when the last of them does: the storage follows the
// tree while the host prunes it, or refuses elements as they load, or sets a value again and again.
// Only the loading thread cuts pieces; any thread may give one back.
//
// The rule for freeing a tree without a visit of each node. Once the load is over, the document
// may free all the blocks of its tree's pool at once, running no destructor, when that is all that
// a visit of each node would do: every node that the pool has made is in the tree and held by its
// parent alone, no node of it is linked with a node from elsewhere (but for a child of the
// document), and no node owns storage beyond its pool's. Then no other thread can be giving back a
// piece of the pool while the document looks at its blocks: a node that left the tree, or never
// joined it, is an object of its own, which may die on any thread. These make it knowable:
//  - allocateNode() counts each node made, and NodeInternals::noteLink() each one that joins a
//    parent while the pool is open, both on the loading thread alone, so the two counts differ if
//    a node made by the load was never attached;
//  - a node that loses its parent goes through ZRNode::clearLinks(), which marks the pool
//    (NodeInternals::noteUnlink());
//  - a child or an attribute joins its parent through NodeInternals::noteLink(), which marks the
//    pool when the two are not of the same one;
//  - a node takes storage that its destructor frees only after NodeInternals::noteOwnStorage(),
//    which marks the pool too;
//  - releaseIfOnlyTheTreeHolds() checks of each node that it has a count of one: one that a host
//    holds has two.
// A marked pool, or one that fails the check, has its tree taken apart node by node, as the heap's.

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace DAZodadeNS {

class NodePool {
public:
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  /// A pool held by its maker, who lets go with close().
  static NodePool* open();

private:
  static constexpr size_t kWord = sizeof(uintptr_t);
  // A node comes after a word that holds where it lies in its block, its size in words and whether
  // it has died, and the last node of a block is followed by a zero word.
  static constexpr uintptr_t kDeadBit = 1;
  static constexpr int kSizeShift = 1;
  static constexpr uintptr_t kSizeBits = uintptr_t{0x7F} << kSizeShift;
  static constexpr int kOffsetShift = 8;
  static_assert((kSizeBits | kDeadBit) < uintptr_t{1} << kOffsetShift);

public:
  static constexpr size_t kLargestNode = (kSizeBits >> kSizeShift) * kWord;

  /// The pool of a node that allocateNode() made room for.
  static NodePool& of(const void* node) { return *blockOf(node)->pool; }

  /// Room for one node, which must be built there at once; it counts until freeNode(). Only the
  /// loading thread makes nodes.
  void* allocateNode(size_t size);
  /// After the destructor of a node of a pool.
  static void freeNode(void* node);

  /// Where a text of a node lies in its pool.
  struct Text {
    void* units;
    uint16_t offset;
  };
  /// Room for text of a node in this pool; it counts until giveBackText(units, size, offset).
  Text allocateText(size_t size);
  /// allocateText() for CompactText.
  auto textStorage() {
    return [this](size_t size) { return allocateText(size); };
  }
  static void giveBackText(void* units, size_t size, uint16_t offset);

  /// Nothing more is made in the pool, which lives on while any of its pieces does.
  void close();
  bool isOpen() const { return isOpen_.load(std::memory_order_relaxed); }

  /// A node of the pool has got a parent. Only what joins while the pool is open, on the loading
  /// thread, counts: after that only a node that was never attached, or that lost its parent, can
  /// join.
  void noteAttached() {
    if (isOpen()) ++attached_;
  }
  /// A node of the pool has lost its parent, or is linked with a node from elsewhere, or has
  /// storage of its own: the tree must be taken apart node by node.
  void needVisits() { needsVisits_.store(true, std::memory_order_relaxed); }

  /// If every node that the pool has made was attached during the load, the pool needs no visits,
  /// and `isOnlyInTree(node)` holds for each living node, frees them all, and so the pool, without
  /// visiting their children or destructors.
  template <class Test>
  bool releaseIfOnlyTheTreeHolds(const Test& isOnlyInTree) {
    if (isOpen() || needsVisits_.load(std::memory_order_relaxed) || attached_ != made_ ||
        !everyLivingNode(isOnlyInTree))
      return false;
    freeAll();
    return true;
  }

private:
  struct Block {
    NodePool* pool;
    Block* previous;
    Block* next;
    // The pieces that are alive, and while the block is being cut, all it could still hand out.
    std::atomic<int64_t> pieces;
    size_t size;
    bool holdsNodes;
  };
  struct Region {
    Block* block;
    char* next;
    char* end;
    int64_t handedOut;
    // Blocks grow up to kBlockSize, so that a small tree takes little.
    size_t nextSize = kFirstBlockSize;
  };

  static constexpr size_t kBlockSize = size_t{1} << 16;
  static constexpr size_t kFirstBlockSize = kBlockSize / 8;
  // A longer text is a block of its own, so that blocks are not left half empty. Any shorter one
  // fits in a new block.
  static constexpr size_t kLargeText = kFirstBlockSize / 2;
  static_assert(kLargeText + kWord + kLargestNode < kFirstBlockSize - sizeof(Block) - kWord);

  NodePool() = default;
  ~NodePool();

  static uintptr_t headerOf(const void* node) {
    uintptr_t header;
    std::memcpy(&header, static_cast<const char*>(node) - kWord, kWord);
    return header;
  }
  static Block* blockOf(const void* node) {
    const char* slot = static_cast<const char*>(node) - kWord;
    return reinterpret_cast<Block*>(const_cast<char*>(slot - (headerOf(node) >> kOffsetShift)));
  }
  static char* firstSlot(Block* block) { return reinterpret_cast<char*>(block + 1); }

  template <class Test>
  bool everyLivingNode(const Test& test) const {
    for (Block* block = blocks_; block; block = block->next) {
      if (!block->holdsNodes) continue;
      for (char* slot = firstSlot(block);;) {
        uintptr_t header;
        std::memcpy(&header, slot, kWord);
        if (header == 0) break;
        if ((header & kDeadBit) == 0 && !test(slot + kWord)) return false;
        slot += kWord + ((header & kSizeBits) >> kSizeShift) * kWord;
      }
    }
    return true;
  }

  char* take(Region& region, size_t size, size_t reserve, bool forNodes);
  Block* addBlock(size_t size, bool holdsNodes, int64_t pieces);
  void retire(Region& region);
  static void giveBack(Block* block, int64_t pieces);
  void freeBlock(Block* block);
  void freeAll();
  void release();

  // One for each block, and one while the pool is open.
  std::atomic<int64_t> count_ = 1;
  // Written by the loading thread while the pool is open.
  int64_t made_ = 0;
  int64_t attached_ = 0;
  std::atomic<bool> needsVisits_ = false;
  std::atomic<bool> isOpen_ = true;
  Region nodes_ = {};
  Region texts_ = {};
  // Guards the list of blocks, which any thread may shorten.
  std::mutex blocksLock_;
  Block* blocks_ = nullptr;
  // A full block that has emptied while the pool is open, for the next to reuse.
  std::atomic<void*> spare_ = nullptr;
};

}  // namespace DAZodadeNS
