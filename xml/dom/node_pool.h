// Storage for the nodes that a load builds.
//
// A tree is built in one go and mostly freed in one go, so its own nodes and their texts are cut
// from large blocks one after the other, and the blocks are returned together. A node that a host
// still holds keeps them: the pool counts its living nodes, and the document that fills it holds
// one count more while it loads. Only the loading thread cuts from the pool; any thread may free a
// node.

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace DAZodadeNS {

class NodePool {
public:
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  /// A pool held by its maker, who lets go with close().
  static NodePool* open();
  /// The pool of a node that allocateNode() made room for.
  static NodePool& of(const void* node) {
    NodePool* pool;
    std::memcpy(&pool, static_cast<const char*>(node) - sizeof pool, sizeof pool);
    return *pool;
  }

  /// Room for one node, which counts once it is built: see addNode().
  void* allocateNode(size_t size);
  void addNode();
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

private:
  struct Block {
    Block* next;
  };

  static constexpr size_t kBlockSize = size_t{1} << 16;
  // Counts are taken from the shared counter this many at a time, so that building a node needs
  // no atomic operation.
  static constexpr int64_t kCredit = 1024;
  // A longer text has its own piece of the heap, so that blocks are not left half empty.
  static constexpr size_t kLargeText = kBlockSize / 16;

  NodePool() = default;
  ~NodePool();

  void* take(size_t size, size_t alignment);
  void addBlock();
  void release(int64_t count);

  std::atomic<int64_t> count_ = 1;
  int64_t credit_ = 0;
  bool isOpen_ = true;
  char* next_ = nullptr;
  char* end_ = nullptr;
  Block* blocks_ = nullptr;
  // Large texts, each after a link to the one before.
  void* largeTexts_ = nullptr;
};

}  // namespace DAZodadeNS
