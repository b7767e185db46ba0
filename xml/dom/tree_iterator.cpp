// Walking backwards is the mirror image of walking forwards, so both are written once: a walk
// *enters* a node, goes through its children, and *leaves* it.

#include "dazodade/xml/node.h"
#include "dazodade/xml/node_list.h"

namespace DAZodadeNS {
namespace {

struct Forwards {
  static constexpr bool kLeavesAtPostVisit = true;
  static constexpr auto kEnteringOnly = ZRTreeIterator::PRE_ORDER;
  static constexpr auto kLeavingOnly = ZRTreeIterator::POST_ORDER;

  static ZRNode* child(const ZRNode& node) { return node.getFirstChild(); }
  static ZRNode* sibling(const ZRNode& node) { return node.getNextSibling(); }
};

struct Backwards {
  static constexpr bool kLeavesAtPostVisit = false;
  static constexpr auto kEnteringOnly = ZRTreeIterator::POST_ORDER;
  static constexpr auto kLeavingOnly = ZRTreeIterator::PRE_ORDER;

  static ZRNode* child(const ZRNode& node) { return node.getLastChild(); }
  static ZRNode* sibling(const ZRNode& node) { return node.getPreviousSibling(); }
};

}  // namespace

template <class Direction>
ZRNode* ZRTreeIterator::advance() {
  constexpr bool kLeaving = Direction::kLeavesAtPostVisit;
  const bool stopsEntering = order_ != Direction::kLeavingOnly;
  const bool stopsLeaving = order_ != Direction::kEnteringOnly;

  if (!current_) {
    if (atPostVisit_ == kLeaving) return nullptr;
    current_ = root_;
    if (stopsEntering) return current_;
  }
  while (current_) {
    if (atPostVisit_ != kLeaving) {
      if (ZRNode* child = Direction::child(*current_)) {
        current_ = child;
        if (stopsEntering) break;
      } else {
        atPostVisit_ = kLeaving;
        if (stopsLeaving && (!stopsEntering || current_->isElementNode())) break;
      }
    } else if (current_ == root_) {
      current_ = nullptr;
    } else if (ZRNode* sibling = Direction::sibling(*current_)) {
      setCurrentNode(sibling, !kLeaving);
      if (stopsEntering) break;
    } else {
      current_ = current_->getParentNode();
      if (stopsLeaving) break;
    }
  }
  return current_;
}

template <class Direction>
bool ZRTreeIterator::canAdvance() const {
  if (!root_) return false;
  const bool entering = atPostVisit_ != Direction::kLeavesAtPostVisit;
  if (!current_) return entering;
  if (current_ == root_) return entering && root_->hasChildNodes();
  if (order_ != Direction::kEnteringOnly || (entering && current_->hasChildNodes())) return true;
  for (const ZRNode* node = current_; node && node != root_; node = node->getParentNode())
    if (Direction::sibling(*node)) return true;
  return false;
}

ZRNode* ZRTreeIterator::nextNode() {
  return advance<Forwards>();
}

ZRNode* ZRTreeIterator::previousNode() {
  return advance<Backwards>();
}

bool ZRTreeIterator::hasNextNode() const {
  return canAdvance<Forwards>();
}

bool ZRTreeIterator::hasPreviousNode() const {
  return canAdvance<Backwards>();
}

}  // namespace DAZodadeNS
