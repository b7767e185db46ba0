// Storage for the nodes that a load builds.
//
// A tree is built in one go and mostly freed in one go, so its own nodes and their texts are cut
// from large blocks one after the other, and the blocks are returned together. A node that a host
// still holds keeps them: the pool counts its living nodes, and the document that fills it holds
// one count more while it loads. Only the loading thread cuts from the pool; any thread may free a
// node.
//
// A tree that nobody else holds a part of, and whose nodes own nothing but their pool's storage,
// needs no visit of each node to be freed: see releaseIfOnlyTheTreeHolds().

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace DAZodadeNS {

class alignas(128) NodePool {
public:
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  /// A pool held by its maker, who lets go with close().
  static NodePool* open();
  static constexpr size_t kLargestNode = 1000;

  /// The pool of a node that allocateNode() made room for.
  static NodePool& of(const void* node) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the word holds the address and a size.
    return *reinterpret_cast<NodePool*>(headerOf(node) & ~kSizeBits);
  }

  /// Room for one node, which counts once it is built: see addNode().
  void* allocateNode(size_t size);
  void addNode() {
    if (credit_ == 0) takeCredit();
    --credit_;
    ++made_;
  }
  /// Room for text of a node in this pool; it lasts as long as the pool.
  void* allocateText(size_t size);
  /// allocateText() for CompactText.
  auto textStorage() {
    return [this](size_t size) { return allocateText(size); };
  }

  /// A node of the pool is gone.
  void removeNode() { release(1); }
  /// Nothing more is made in the pool, which lives on while any of its nodes does.
  void close() {
    isOpen_ = false;
    release(credit_ + 1);
  }
  bool isOpen() const { return isOpen_; }

  /// A node of the pool has got a parent.
  void noteAttached() { ++attached_; }
  /// A node of the pool has lost its parent, or has storage of its own, or is linked with a node
  /// from elsewhere: the tree must be taken apart node by node.
  void needVisits() { needsVisits_.store(true, std::memory_order_relaxed); }

  /// If every node that the pool has made is still in the tree, and `isOnlyInTree(node)` holds for
  /// each, frees them all, and so the pool, without visiting their children or destructors.
  template <class Test>
  bool releaseIfOnlyTheTreeHolds(const Test& isOnlyInTree) {
    if (isOpen_ || needsVisits_.load(std::memory_order_relaxed) || attached_ != made_ ||
        !everyNode(isOnlyInTree))
      return false;
    release(made_);
    return true;
  }

private:
  struct Block {
    Block* next;
    bool holdsNodes;
  };
  struct Region {
    char* next;
    char* end;
  };

  static constexpr size_t kBlockSize = size_t{1} << 16;
  // Counts are taken from the shared counter this many at a time, so that building a node needs
  // no atomic operation.
  static constexpr int64_t kCredit = 1024;
  // A longer text has its own piece of the heap, so that blocks are not left half empty.
  static constexpr size_t kLargeText = kBlockSize / 16;
  // A node comes after a word that holds its pool and its size in words, and the last node of a
  // block is followed by a zero word. The pool's alignment leaves room for the size.
  static constexpr uintptr_t kSizeBits = alignof(std::max_align_t) * 8 - 1;
  static constexpr size_t kWord = sizeof(uintptr_t);

  NodePool() = default;
  ~NodePool();

  static uintptr_t headerOf(const void* node) {
    uintptr_t header;
    std::memcpy(&header, static_cast<const char*>(node) - kWord, kWord);
    return header;
  }
  static char* firstSlot(Block* block) { return reinterpret_cast<char*>(block + 1); }

  template <class Test>
  bool everyNode(const Test& test) const {
    for (Block* block = blocks_; block; block = block->next) {
      if (!block->holdsNodes) continue;
      for (char* slot = firstSlot(block);;) {
        uintptr_t header;
        std::memcpy(&header, slot, kWord);
        if (header == 0) break;
        if (!test(slot + kWord)) return false;
        slot += kWord + (header & kSizeBits) * kWord;
      }
    }
    return true;
  }

  void takeCredit();
  char* take(Region& region, size_t size, size_t reserve, bool forNodes);
  void release(int64_t count);

  std::atomic<int64_t> count_ = 1;
  int64_t credit_ = 0;
  int64_t made_ = 0;
  int64_t attached_ = 0;
  std::atomic<bool> needsVisits_ = false;
  bool isOpen_ = true;
  Region nodes_ = {};
  Region texts_ = {};
  Block* blocks_ = nullptr;
  // Large texts, each after a link to the one before.
  void* largeTexts_ = nullptr;
};

}  // namespace DAZodadeNS
