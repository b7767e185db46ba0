/*
 * Walks a tree in document order by following its links at each call, so a list stores no result
 * and shows later changes to the tree. A node hands out lists over its children or its
 * descendants, and counting, indexing and iterators are built on the first, last, next and
 * previous steps of such a list. The descendant list steps through the whole subtree and skips
 * what its filter refuses.
 */
#include "dazodade/xml/node_list.h"

#include <utility>

#include "dazodade/xml/node.h"

namespace DAZodadeNS {
namespace {

bool isWildcard(ZRName name) {
  return name.toString() == UnicodeString(u"*");
}

ZRNode* lastInSubtree(ZRNode* node) {
  while (node->hasChildNodes()) node = node->getLastChild();
  return node;
}

}  // namespace

ZRPtr<ZRNodeList> ZRNode::getChildNodes() const {
  return new ChildNodeList(this);
}

ZRPtr<ZRNodeList> ZRNode::getElementsByTagName(ZRName name) const {
  return new TreeNodeList(this, name);
}

ZRPtr<ZRNodeList> ZRNode::getElementsByTagNameNS(ZRName namespaceUri, ZRName localName) const {
  return new TreeNodeList(this, namespaceUri, localName);
}

ZRPtr<ZRNodeList> ZRNode::getDescendantNodes() const {
  return new TreeNodeList(this);
}

ZRNodeIterator ZRNode::getIterator() const {
  return {this, nullptr};
}

ZRNodeIterator ZRNodeIterable::getIterator() const {
  return this;
}

int ZRNodeIterable::countNodes() const {
  int count = 0;
  for (ZRNode* node = getFirstNode(); node; node = getNextNode(node)) ++count;
  return count;
}

// Null for a negative index or one past the end. Each call walks from the first node, so a loop
// over indexes takes quadratic time.
ZRNode* ZRNodeIterable::nodeAt(int index) const {
  ZRNode* node = index < 0 ? nullptr : getFirstNode();
  for (; node && index > 0; --index) node = getNextNode(node);
  return node;
}

ZRNode* ChildNodeList::getFirstNode() const {
  return node_->getFirstChild();
}

ZRNode* ChildNodeList::getLastNode() const {
  return node_->getLastChild();
}

ZRNode* ChildNodeList::getNextNode(ZRNode* node) const {
  return node ? node->getNextSibling() : nullptr;
}

ZRNode* ChildNodeList::getPreviousNode(ZRNode* node) const {
  return node ? node->getPreviousSibling() : nullptr;
}

TreeNodeList::TreeNodeList(const ZRNode* root, ZRName localName)
    : root_(root), elementsOnly_(true), anyName_(isWildcard(localName)), name_(localName) {}

TreeNodeList::TreeNodeList(const ZRNode* root, ZRName namespaceUri, ZRName localName)
    : TreeNodeList(root, localName) {
  // Set in the body, since a delegating constructor can have no other initializers.
  anyNamespace_ = isWildcard(namespaceUri);
  namespaceUri_ = namespaceUri;
}

ZRNode* TreeNodeList::getFirstNode() const {
  return acceptedAfter(root_);
}

ZRNode* TreeNodeList::getLastNode() const {
  ZRNode* child = root_->getLastChild();
  if (!child) return nullptr;
  ZRNode* last = lastInSubtree(child);
  // The deepest last node comes last in document order, but the filter may refuse it.
  return accepts(*last) ? last : getPreviousNode(last);
}

ZRNode* TreeNodeList::getNextNode(ZRNode* node) const {
  return node ? acceptedAfter(node) : nullptr;
}

ZRNode* TreeNodeList::getPreviousNode(ZRNode* node) const {
  // Stepping back from the root would lead to its siblings, outside the subtree.
  if (!node || node == root_) return nullptr;
  node = preceding(node);
  while (node && !accepts(*node)) node = preceding(node);
  return node;
}

bool TreeNodeList::accepts(const ZRNode& node) const {
  if (!elementsOnly_) return true;
  return node.getNodeType() == ZRNode::ELEMENT_NODE && (anyName_ || node.getLocalName() == name_) &&
         (anyNamespace_ || node.getNamespaceUri() == namespaceUri_);
}

// In a(b(c), d) with root a, c has no sibling, so the climb reaches b and returns d. From d it
// reaches a and stops before a's own siblings.
ZRNode* TreeNodeList::following(const ZRNode* node) const {
  if (node->hasChildNodes()) return node->getFirstChild();
  for (; node && node != root_; node = node->getParentNode())
    if (ZRNode* sibling = node->getNextSibling()) return sibling;
  return nullptr;
}

// The reverse of following(): in a(b(c), d), d gives c, c gives b, and b gives null because the
// root is not in its own list.
ZRNode* TreeNodeList::preceding(const ZRNode* node) const {
  if (ZRNode* sibling = node->getPreviousSibling()) return lastInSubtree(sibling);
  ZRNode* parent = node->getParentNode();
  return parent == root_ ? nullptr : parent;
}

ZRNode* TreeNodeList::acceptedAfter(const ZRNode* node) const {
  ZRNode* next = following(node);
  while (next && !accepts(*next)) next = following(next);
  return next;
}

ZRNodeIterator::ZRNodeIterator(const ZRNodeIterable* iterable) : iterable_(iterable) {
  setToStart();
}

// With `start`, the walk begins at the node after it.
ZRNodeIterator::ZRNodeIterator(const ZRNode* node, ZRNode* start)
    : iterable_(node ? node->getDescendantNodes() : ZRPtr<ZRNodeList>()) {
  if (iterable_) current_ = start ? iterable_->getNextNode(start) : iterable_->getFirstNode();
}

// Returns the current node and steps past it, whereas previousNode() steps first. So after
// nextNode() returns b, previousNode() returns b again.
ZRNode* ZRNodeIterator::nextNode() {
  return current_ ? std::exchange(current_, iterable_->getNextNode(current_)) : nullptr;
}

ZRNode* ZRNodeIterator::previousNode() {
  if (!iterable_) return nullptr;
  // With no current node, as after the end, the walk back starts at the last node.
  return current_ = current_ ? iterable_->getPreviousNode(current_) : iterable_->getLastNode();
}

}  // namespace DAZodadeNS
