// Ways to read a tree in sequence. None copies anything: each asks the tree as it goes, so it sees
// every edit at once, and in pull mode it loads as far as it walks.

#pragma once

#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/ptr.h"

namespace DAZodadeNS {

class ZRNode;
class ZRNodeIterator;

/// A sequence of nodes. A step beyond either end gives null.
class ZR_API ZRNodeIterable : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRNodeIterable, ZRRCObject, 0x6d959880)

  virtual ZRNodeIterator getIterator() const;
  virtual ZRNode* getFirstNode() const = 0;
  virtual ZRNode* getLastNode() const = 0;
  virtual ZRNode* getNextNode(ZRNode* node) const = 0;
  virtual ZRNode* getPreviousNode(ZRNode* node) const = 0;

protected:
  ZRNodeIterable() = default;

  int countNodes() const;
  ZRNode* nodeAt(int index) const;
};

/// A sequence that can also be read by index.
class ZR_API ZRNodeList : public ZRNodeIterable {
public:
  ZR_DECLARE_TYPE(ZRNodeList, ZRNodeIterable, 0xb426d516)

  /// Both walk from the first node; to visit all, use an iterator.
  virtual int getLength() const = 0;
  /// Null for an index out of range.
  virtual ZRNode* item(int index) const = 0;
};

/// The attributes of an element, in the order in which they were first set.
class ZR_API ZRNamedNodeMap : public ZRNodeIterable {
public:
  ZR_DECLARE_TYPE(ZRNamedNodeMap, ZRNodeIterable, 0xde19e4a4)

  virtual int getLength() const = 0;
  virtual ZRNode* item(int index) const = 0;

  /// `name` is a qualified name.
  virtual ZRNode* getNamedItem(ZRName name) const = 0;
  virtual ZRNode* getNamedItemNS(ZRName namespaceUri, ZRName localName) const = 0;
  /// Appends those of every namespace to `out`.
  virtual void getNamedItemsLocal(ZRName localName, std::vector<ZRPtr<ZRNode>>* out) const = 0;

  /// `arg` takes the place of the attribute of its name, which is returned, or goes to the end.
  /// Throws unless it is an attribute of the same document that no other element owns.
  virtual ZRPtr<ZRNode> setNamedItem(ZRNode* arg) = 0;
  virtual ZRPtr<ZRNode> setNamedItemNS(ZRNode* arg) = 0;

  /// Returns the removed attribute, if there was one.
  virtual ZRPtr<ZRNode> removeNamedItem(ZRName name) = 0;
  virtual ZRPtr<ZRNode> removeNamedItemNS(ZRName namespaceUri, ZRName localName) = 0;
};

/// The children of a node, which must outlive the list.
class ZR_API ChildNodeList : public ZRNodeList {
public:
  ZR_DECLARE_TYPE(ChildNodeList, ZRNodeList, 0xa6531568)

  explicit ChildNodeList(const ZRNode* node) : node_(node) {}

  ZRNode* getFirstNode() const override;
  ZRNode* getLastNode() const override;
  ZRNode* getNextNode(ZRNode* node) const override;
  ZRNode* getPreviousNode(ZRNode* node) const override;
  int getLength() const override { return countNodes(); }
  ZRNode* item(int index) const override { return nodeAt(index); }

private:
  const ZRNode* node_;
};

/// Descendants of a node, which must outlive the list, in document order.
class ZR_API TreeNodeList : public ZRNodeList {
public:
  ZR_DECLARE_TYPE(TreeNodeList, ZRNodeList, 0x78f0f49e)

  /// All of them.
  explicit TreeNodeList(const ZRNode* root) : root_(root) {}
  /// The elements with these names, of which "*" matches any.
  TreeNodeList(const ZRNode* root, ZRName localName);
  TreeNodeList(const ZRNode* root, ZRName namespaceUri, ZRName localName);

  ZRNode* getFirstNode() const override;
  ZRNode* getLastNode() const override;
  ZRNode* getNextNode(ZRNode* node) const override;
  ZRNode* getPreviousNode(ZRNode* node) const override;
  int getLength() const override { return countNodes(); }
  ZRNode* item(int index) const override { return nodeAt(index); }

private:
  bool accepts(const ZRNode& node) const;
  ZRNode* following(const ZRNode* node) const;
  ZRNode* preceding(const ZRNode* node) const;
  ZRNode* acceptedAfter(const ZRNode* node) const;

  const ZRNode* root_;
  bool elementsOnly_ = false;
  bool anyNamespace_ = true;
  bool anyName_ = true;
  ZRName namespaceUri_;
  ZRName name_;
};

/// Walks a ZRNodeIterable either way, and keeps it alive. It stands on the node that nextNode()
/// will return, which must not be removed meanwhile.
class ZR_API ZRNodeIterator {
public:
  ZRNodeIterator() = default;
  ZRNodeIterator(const ZRNodeIterable* iterable);
  /// Over the descendants of `node`: from the first, or those after `start`.
  ZRNodeIterator(const ZRNode* node, ZRNode* start);

  ZRNode* nextNode();
  /// Steps back and returns the new position. From the first node it steps to the end.
  ZRNode* previousNode();
  bool hasNextNode() const { return current_ != nullptr; }
  bool hasPreviousNode() const { return iterable_ && current_ != iterable_->getFirstNode(); }

  void setToStart() { current_ = iterable_ ? iterable_->getFirstNode() : nullptr; }
  void setToEnd() { current_ = nullptr; }

private:
  ZRPtr<const ZRNodeIterable> iterable_;
  ZRNode* current_ = nullptr;
};

/// Walks a subtree, its root included, and can stop at a node both before its children (the pre-
/// visit) and after them (the post-visit). It holds no references.
///
/// With no current node it stands before the start if at a pre-visit, and else after the end.
class ZR_API ZRTreeIterator {
public:
  enum TraversalOrder {
    PRE_ORDER = 1,
    POST_ORDER = 2,
    /// A node without children is visited twice only if it is an element.
    PRE_POST_ORDER = 3,
  };

  ZRTreeIterator() = default;
  ZRTreeIterator(const ZRNode* root, const ZRNode* current, bool atPostVisit, TraversalOrder order)
      : root_(const_cast<ZRNode*>(root)),
        current_(const_cast<ZRNode*>(current)),
        atPostVisit_(atPostVisit),
        order_(order) {}

  ZRNode* getRootNode() const { return root_; }
  ZRNode* getCurrentNode() const { return current_; }
  void setCurrentNode(const ZRNode* node, bool atPostVisit) {
    current_ = const_cast<ZRNode*>(node);
    atPostVisit_ = atPostVisit;
  }

  bool atPreVisit() const { return !atPostVisit_; }
  bool atPostVisit() const { return atPostVisit_; }
  void setAtPreVisit(bool atPreVisit) { atPostVisit_ = !atPreVisit; }
  void setAtPostVisit(bool atPostVisit) { atPostVisit_ = atPostVisit; }

  TraversalOrder getTraversalOrder() const { return order_; }
  void setTraversalOrder(TraversalOrder order) { order_ = order; }

  /// These put the iterator *on* the root's pre-visit and post-visit.
  void setToStart() { setCurrentNode(root_, false); }
  void setToEnd() { setCurrentNode(root_, true); }

  /// Each moves to the neighbouring visit and returns its node, or null at the end.
  ZRNode* nextNode();
  ZRNode* previousNode();
  bool hasNextNode() const;
  bool hasPreviousNode() const;

  bool operator==(const ZRTreeIterator& other) const = default;

private:
  template <class Direction>
  ZRNode* advance();
  template <class Direction>
  bool canAdvance() const;

  ZRNode* root_ = nullptr;
  ZRNode* current_ = nullptr;
  bool atPostVisit_ = true;
  TraversalOrder order_ = PRE_POST_ORDER;
};

}  // namespace DAZodadeNS
