// The links of the tree: reading them, editing them, and taking a tree apart.

#include "dazodade/xml/node.h"

#include <utility>

#include "dazodade/foundation/error.h"
#include "dazodade/xml/document.h"
#include "dazodade/xml/xml_util.h"

#include "xml/dom/node_internals.h"

namespace DAZodadeNS {
namespace {

void checkNotNull(const ZRNode* node, int function, const char16_t* argument) {
  if (!node) throwCommonError(ERR_NULL_ARGUMENT, function, argument);
}

}  // namespace

ZRName ZRNode::getNodeName() const {
  return ZRXmlUtil::makeQName(getPrefix(), getLocalName());
}

void ZRNode::setNodeValue(const ZRValue& /*value*/) {
  throwCommonError(ERR_INVALID_OPERATION, FN_NODE_SET_NODE_VALUE, getTypeName());
}

void ZRNode::setLoadDone() {
  if (isLoading()) flags_ = (flags_ & ~FLAG_LOADING) | FLAG_LOAD_DONE;
}

// Reading

bool ZRNode::loadNextNodeIfLoading() const {
  return isLoading() && ownerDocument_ && ownerDocument_->loadNextNode();
}

bool ZRNode::hasChildNodes() const {
  return ZRNode::getFirstChild() != nullptr;
}

ZRNode* ZRNode::getFirstChild() const {
  if (!lastChild_) loadNextNodeIfLoading();
  return getFirstChildFast();
}

ZRNode* ZRNode::getLastChild() const {
  while (loadNextNodeIfLoading()) {
  }
  return lastChild_;
}

ZRNode* ZRNode::getNextSibling() const {
  while (parent_ && parent_->lastChild_ == this && parent_->loadNextNodeIfLoading()) {
  }
  return getNextSiblingFast();
}

// Editing

ZRNode* ZRNode::insertBefore(ZRNode* newChild, ZRNode* refChild) {
  checkNotNull(newChild, FN_NODE_INSERT_BEFORE, u"newChild");
  if (!refChild) return appendChild(newChild);
  checkIsChild(refChild, FN_NODE_INSERT_BEFORE, u"refChild");
  if (newChild == refChild) return newChild;
  return link(takeNewChild(newChild, FN_NODE_INSERT_BEFORE), refChild);
}

ZRPtr<ZRNode> ZRNode::replaceChild(ZRNode* newChild, ZRNode* oldChild) {
  checkNotNull(newChild, FN_NODE_REPLACE_CHILD, u"newChild");
  checkIsChild(oldChild, FN_NODE_REPLACE_CHILD, u"oldChild");
  if (newChild == oldChild) return oldChild;
  link(takeNewChild(newChild, FN_NODE_REPLACE_CHILD), oldChild);
  return unlink(*oldChild);
}

ZRPtr<ZRNode> ZRNode::removeChild(ZRNode* oldChild) {
  checkIsChild(oldChild, FN_NODE_REMOVE_CHILD, u"oldChild");
  return unlink(*oldChild);
}

ZRNode* ZRNode::appendChild(ZRNode* newChild) {
  checkNotNull(newChild, FN_NODE_APPEND_CHILD, u"newChild");
  return link(takeNewChild(newChild, FN_NODE_APPEND_CHILD), nullptr);
}

ZRNode* ZRNode::appendChildText(const UnicodeString& text) {
  ZRPtr<ZRNode> node = ownerDocument_->createTextNodeElement(text, this);
  // Handing our reference over saves two atomic operations for every text of a document.
  if (isLibraryElement(*this) && node && !node->parent_ && node->ownerDocument_ == ownerDocument_)
    return link(std::move(node), nullptr);
  return appendChild(node);
}

bool ZRNode::isChild() const {
  // An attribute has a parent link too, but is in another ring.
  return parent_ && (previousSibling_ || parent_->getFirstChildFast() == this);
}

void ZRNode::checkIsChild(const ZRNode* node, int function, const char16_t* argument) const {
  checkNotNull(node, function, argument);
  if (node->parent_ != this || !node->isChild())
    throwCommonError(ERR_NOT_A_CHILD, function, argument);
}

ZRPtr<ZRNode> ZRNode::takeNewChild(ZRNode* newChild, int function) {
  if (newChild->ownerDocument_ != ownerDocument_)
    throwCommonError(ERR_WRONG_DOCUMENT, function, u"newChild");
  ZRPtr<ZRNode> taken = newChild;
  if (newChild->parent_) newChild->parent_->removeChild(newChild);
  return taken;
}

ZRNode* ZRNode::link(ZRPtr<ZRNode> child, ZRNode* before) {
  ZRNode* node = child.detach();
  NodeInternals::noteLink(*this, *node);
  ZRNode* previous = before ? before->previousSibling_ : lastChild_;
  ZRNode* previousInRing = previous ? previous : lastChild_;
  node->parent_ = this;
  node->previousSibling_ = previous;
  node->nextSibling_ = previousInRing ? std::exchange(previousInRing->nextSibling_, node) : node;
  (before ? before->previousSibling_ : lastChild_) = node;
  return node;
}

ZRPtr<ZRNode> ZRNode::unlink(ZRNode& child) {
  ZRNode* previous = child.previousSibling_;
  (previous ? previous : lastChild_)->nextSibling_ = child.nextSibling_;
  (&child == lastChild_ ? lastChild_ : child.nextSibling_->previousSibling_) = previous;
  child.clearLinks();
  return ZRPtr<ZRNode>::adopt(&child);
}

// Freeing

void ZRNode::operator delete(ZRNode* node, std::destroying_delete_t) {
  NodePool* pool = NodeInternals::pool(*node);
  void* start = dynamic_cast<void*>(node);
  node->~ZRNode();
  if (pool)
    NodePool::freeNode(start);
  else
    ::operator delete(start);
}

void ZRNode::operator delete(ZRNode* node, std::destroying_delete_t, std::align_val_t alignment) {
  void* start = dynamic_cast<void*>(node);
  node->~ZRNode();
  ::operator delete(start, alignment);
}

void ZRNode::clearLinks() {
  if (parent_) NodeInternals::noteUnlink(*this);
  parent_ = nextSibling_ = previousSibling_ = nullptr;
}

// Taking apart
//
// A derived destructor must still find its node's children, and yet no destructor may run within
// another, or depth would cost stack. So nodes that have lost their last reference wait on a pile,
// and one that is being deleted knows the pile and adds its own children to it. Both use
// nextSibling_, which no reader looks at in a node without a parent.

ZRNode::~ZRNode() {
  if (!lastChild_) return;
  if (ZRNode* pile = nextSibling_)
    dropChildren(*pile);
  else
    removeAllChildNodes();
}

void ZRNode::removeAllChildNodes() {
  ZRDocumentFragment pile(nullptr);
  dropChildren(pile);
  while (ZRNode* node = pile.nextSibling_) {
    pile.nextSibling_ = std::exchange(node->nextSibling_, &pile);
    delete node;
  }
}

void ZRNode::dropChildren(ZRNode& pile) {
  if (!lastChild_) return;
  ZRNode* next = std::exchange(std::exchange(lastChild_, nullptr)->nextSibling_, nullptr);
  while (ZRNode* child = next) {
    next = child->nextSibling_;
    child->clearLinks();
    if (child->dropReference()) child->nextSibling_ = std::exchange(pile.nextSibling_, child);
  }
}

// True if it was the last. The only holder races with nobody, and needs no atomic operation.
bool ZRNode::dropReference() {
  return (getRefCount() == 1 ? decrementRefCount() : removeRef()) < 1;
}

int32_t ZRNode::deleteAllChildNodes() {
  int32_t count = 0;
  for (ZRNode* next = std::exchange(lastChild_, nullptr); next && next != this; ++count) {
    ZRNode* node = next;
    while (node->lastChild_) node = std::exchange(node->lastChild_, nullptr);
    next = node->previousSibling_ ? node->previousSibling_ : node->parent_;
    node->clearLinks();
    if (node->dropReference()) delete node;
  }
  return count;
}

}  // namespace DAZodadeNS
