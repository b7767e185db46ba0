// Questions about a node's relatives.

#include <algorithm>
#include <functional>
#include <vector>

#include "dazodade/xml/node.h"

#include "xml/dom/node_internals.h"

namespace DAZodadeNS {
namespace {

using Step = ZRNode* (ZRNode::*)() const;
constexpr Step kUp = &ZRNode::getParentNode;
constexpr Step kBack = &ZRNode::getPreviousSibling;
constexpr Step kOn = &ZRNode::getNextSibling;

template <class Test>
ZRNode* findFrom(const ZRNode* node, Step step, const Test& test) {
  while (node && !test(*node)) node = (node->*step)();
  return const_cast<ZRNode*>(node);
}

int countFrom(const ZRNode* node, Step step) {
  int count = 0;
  for (; node; node = (node->*step)()) ++count;
  return count;
}

auto named(ZRName localName) {
  return [=](const ZRNode& node) { return node.getLocalName() == localName; };
}

auto named(ZRName namespaceUri, ZRName localName) {
  return [=](const ZRNode& node) {
    return node.getLocalName() == localName && node.getNamespaceUri() == namespaceUri;
  };
}

auto ofType(unsigned int id) {
  return [=](const ZRNode& node) { return node.isA(id); };
}

/// Tells whether a node is the given one or an ancestor of it, without a climb for each question.
class Lineage {
public:
  explicit Lineage(const ZRNode* node) {
    for (; node; node = node->getParentNodeFast()) nodes_.push_back(node);
    std::sort(nodes_.begin(), nodes_.end(), std::less());
  }

  bool operator()(const ZRNode& node) const {
    return std::binary_search(nodes_.begin(), nodes_.end(), &node, std::less());
  }

private:
  std::vector<const ZRNode*> nodes_;
};

/// Whether `other` is within one of the siblings, on the side of `sibling`, of `node` or its
/// ancestors.
template <class Sibling>
bool liesBeside(const ZRNode* node, const ZRNode* other, const Sibling& sibling) {
  const Lineage holdsOther(other);
  while (node && node != other) {
    const ZRNode* next = sibling(*node);
    if (next && holdsOther(*next)) return true;
    node = next ? next : node->getParentNodeFast();
  }
  return false;
}

}  // namespace

ZRNode* ZRNode::getParentNodeUncomplemental() const {
  return findFrom(getParentNode(), kUp,
                  [](const ZRNode& node) { return !node.getFlag(FLAG_COMPLEMENTAL); });
}

bool ZRNode::isDescendantOf(const ZRNode* other) const {
  return findFrom(parent_, &ZRNode::getParentNodeFast,
                  [=](const ZRNode& node) { return &node == other; });
}

bool ZRNode::isFollowingOf(const ZRNode* other) const {
  return liesBeside(this, other, std::mem_fn(kBack));
}

bool ZRNode::isPrecedingOf(const ZRNode* other) const {
  return liesBeside(this, other, [](const ZRNode& node) {
    return node.isChild() ? node.getNextSiblingFast() : nullptr;
  });
}

int ZRNode::countPrecedingSiblings() const {
  return countFrom(getPreviousSibling(), kBack);
}

int ZRNode::countFollowingSiblings() const {
  return countFrom(getNextSibling(), kOn);
}

int ZRNode::getChildNodeCount() const {
  return countFrom(getFirstChild(), kOn);
}

ZRNode* ZRNode::getChildNodeByName(ZRName name) const {
  return findFrom(getFirstChild(), kOn, named(name));
}

ZRNode* ZRNode::getChildNodeByNameNS(ZRName namespaceUri, ZRName localName) const {
  return findFrom(getFirstChild(), kOn, named(namespaceUri, localName));
}

ZRNode* ZRNode::getChildNodeByTypeID(unsigned int id) const {
  return findFrom(getFirstChild(), kOn, ofType(id));
}

ZRNode* ZRNode::getAncestorByName(ZRName name) const {
  return findFrom(getParentNode(), kUp, named(name));
}

ZRNode* ZRNode::getAncestorOrSelfByName(ZRName name) const {
  return findFrom(this, kUp, named(name));
}

ZRNode* ZRNode::getAncestorByNameNS(ZRName namespaceUri, ZRName localName) const {
  return findFrom(getParentNode(), kUp, named(namespaceUri, localName));
}

ZRNode* ZRNode::getAncestorByTypeID(unsigned int id) const {
  return findFrom(getParentNode(), kUp, ofType(id));
}

ZRNode* ZRNode::getAncestorOrSelfByTypeID(unsigned int id) const {
  return findFrom(this, kUp, ofType(id));
}

ZRNode* ZRNode::getCommonAncestorOrSelf(const ZRNode* other) const {
  return findFrom(other, kUp, Lineage(this));
}

ZRNode* ZRNode::getCommonAncestor(const ZRNode* other) const {
  return other ? findFrom(other->getParentNode(), kUp, Lineage(parent_)) : nullptr;
}

UnicodeString ZRNode::getInnerText() const {
  if (isText() || !isElementNode()) return getText();
  UnicodeString text;
  ZRNodeIterator descendants = getIterator();
  while (const ZRNode* node = descendants.nextNode())
    if (node->isText()) text += node->getText();
  return text;
}

int ZRNode::getNodeDepth() const {
  int depth = 0;
  for (const ZRNode* node = getParentNode(); node && node->getNodeType() != DOCUMENT_NODE;
       node = node->getParentNode())
    ++depth;
  return depth;
}

}  // namespace DAZodadeNS
