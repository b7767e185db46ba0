// What the tree's own code may do with a node and a host may not.
//
// Much of it rests on one fact: a node whose class is exactly one of the library's overrides
// nothing, so a virtual call on it can be replaced by a loop or a short cut that nobody can tell
// from the call. Any other node gets the call.

#pragma once

#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "dazodade/xml/document.h"
#include "dazodade/xml/element.h"
#include "dazodade/xml/text_node.h"

#include "foundation/text.h"
#include "xml/dom/attribute_list.h"
#include "xml/dom/node_pool.h"

namespace DAZodadeNS {

/// By address, since std::type_info compares the names of unequal classes letter by letter.
template <class... Classes>
bool isExactly(const ZRNode& node) {
  const std::type_info* type = &typeid(node);
  return ((type == &typeid(Classes)) || ...);
}

inline bool isLibraryElement(const ZRNode& node) {
  return isExactly<ElementNS, Element>(node);
}

inline bool isLibraryAttribute(const ZRNode& node) {
  return isExactly<Attr, AttrNS>(node);
}

inline bool isLibraryContent(const ZRNode& node) {
  return isExactly<ElementNS, ZRTextNode, Element, ZRPINode, ZRDocumentFragment>(node);
}

/// `node` if it is a T, and else null.
template <class T>
const T* narrow(const ZRNode* node) {
  return node && node->isA(T::getStaticTypeID()) ? static_cast<const T*>(node) : nullptr;
}

template <class T>
T* narrow(ZRNode* node) {
  return const_cast<T*>(narrow<T>(static_cast<const ZRNode*>(node)));
}

/// The first attribute of `node` that passes `test`.
template <class Test>
ZRNode* findAttribute(const ZRNode& node, const Test& test) {
  if (isLibraryElement(node)) return AttributeList(static_cast<const ZRElement&>(node)).find(test);
  const ZRNamedNodeMap* map = node.getAttributes();
  ZRNode* attribute = map ? map->getFirstNode() : nullptr;
  while (attribute && !test(*attribute)) attribute = map->getNextNode(attribute);
  return attribute;
}

template <class Action>
void forEachAttribute(const ZRNode& node, const Action& action) {
  findAttribute(node, [&](const ZRNode& attribute) {
    action(attribute);
    return false;
  });
}

template <class... Classes>
struct ClassList {};

/// The classes whose nodes a load makes in its pool, each with a flag isPooled_ that says so. The
/// first are the most common.
using PooledClasses = ClassList<ElementNS, ZRTextNode, Attr, AttrNS, Element>;

class NodeInternals {
public:
  /// No other thread can know a new node, so its first reference needs no atomic operation.
  template <class Node, class... Arguments>
  static ZRPtr<Node> make(Arguments&&... arguments) {
    auto* node = new Node(std::forward<Arguments>(arguments)...);
    static_cast<ZRNode*>(node)->incrementRefCount();
    return ZRPtr<Node>::adopt(node);
  }

  /// In `pool` if there is one. Only the classes of PooledClasses go there.
  template <class Node, class... Arguments>
  static ZRPtr<Node> make(NodePool* pool, Arguments&&... arguments) {
    if (!pool) return make<Node>(std::forward<Arguments>(arguments)...);
    static_assert(isListed<Node>(PooledClasses()), "pool() would not find the node's pool");
    static_assert(sizeof(Node) <= NodePool::kLargestNode);
    static_assert(alignof(Node) <= alignof(NodePool*));
    auto* node = new (pool->allocateNode(sizeof(Node))) Node(std::forward<Arguments>(arguments)...);
    node->isPooled_ = true;
    static_cast<ZRNode*>(node)->incrementRefCount();
    return ZRPtr<Node>::adopt(node);
  }

  static ZRPtr<ZRTextNode> makeText(NodePool* pool, ZRDocument* owner, std::u16string_view text) {
    if (!pool) return make<ZRTextNode>(owner, CompactText(text));
    return make<ZRTextNode>(pool, owner, CompactText(text, pool->textStorage()));
  }

  /// What appendChildText() and ZRElement::setAttributeEx() do for the library's own element in
  /// the library's own document, without a string of their own.
  static ZRNode* appendLoadedText(ZRNode& parent, std::u16string_view text) {
    ZRDocument* owner = parent.ownerDocument_;
    return parent.link(makeText(owner->poolForNodes(), owner, text), nullptr);
  }
  static void setLoadedAttribute(ZRElement& element, ZRName ns, ZRName prefix, ZRName localName,
                                 std::u16string_view text) {
    ZRAttr& attribute = element.provideAttributeNS(ns, prefix, localName);
    if (isLibraryAttribute(attribute))
      setPlainText(static_cast<Attr&>(attribute), text);
    else
      attribute.setValue(UnicodeString(text.data(), static_cast<int32_t>(text.size())));
  }

  /// The pool that a node lives in, or null for the heap.
  static NodePool* pool(const ZRNode& node) { return poolOf(node, PooledClasses()); }

  // What decides whether a tree can be freed without a visit of each node: see NodePool.

  /// A child or an attribute joins `parent`. The nodes of a pool may be children of the document.
  static void noteLink(const ZRNode& parent, const ZRNode& child) {
    NodePool* childPool = pool(child);
    NodePool* parentPool = pool(parent);
    if (childPool) childPool->noteAttached();
    if (childPool == parentPool) return;
    if (childPool && &parent != parent.ownerDocument_) childPool->needVisits();
    if (parentPool) parentPool->needVisits();
  }
  /// A node loses its parent: it may now outlive the tree, on another thread.
  static void noteUnlink(const ZRNode& node) {
    if (NodePool* home = pool(node)) home->needVisits();
  }
  /// Before a node takes storage that its destructor frees.
  static void noteOwnStorage(const ZRNode& node) {
    if (NodePool* home = pool(node)) home->needVisits();
  }

  /// Frees the document's children and their subtrees at once if they are all of one pool, and
  /// nothing else holds or is held by any node of it.
  static bool releaseLoadedTree(ZRDocument& document) {
    ZRNode* first = document.getFirstChildFast();
    NodePool* home = first ? pool(*first) : nullptr;
    if (!home) return false;
    for (ZRNode* child = first; child; child = child->getNextSiblingFast())
      if (pool(*child) != home) return false;
    const bool isReleased = home->releaseIfOnlyTheTreeHolds(
        [](void* node) { return static_cast<ZRNode*>(node)->getRefCount() == 1; });
    if (isReleased) document.lastChild_ = nullptr;
    return isReleased;
  }

  /// False for an attribute, although its parent link is set.
  static bool isChild(const ZRNode& node) { return node.isChild(); }
  static ZRNode* previousSibling(const ZRNode& node) { return node.previousSibling_; }
  /// For a document, the document itself.
  static ZRDocument* document(const ZRNode& node) { return node.ownerDocument_; }
  static void copyFlags(const ZRNode& from, ZRNode& to) { to.flags_ = from.flags_; }

  static int storedLine(const ZRElement& element) { return element.sourceLine_; }
  static int storedColumn(const ZRElement& element) { return element.sourceColumn_; }
  static bool& isAskedByLookup(const Element& element) { return element.isAskedByLookup_; }

  template <class Node, class... Classes>
  static constexpr bool isListed(ClassList<Classes...> /*list*/) {
    return (std::is_same_v<Node, Classes> || ...);
  }
  template <class... Classes>
  static NodePool* poolOf(const ZRNode& node, ClassList<Classes...> /*list*/) {
    const bool isPooled =
        ((isExactly<Classes>(node) && static_cast<const Classes&>(node).isPooled_) || ...);
    return isPooled ? &NodePool::of(&node) : nullptr;
  }

  /// The text of the library's own text node, or of its own attribute with a plain string.
  static const CompactText* plainText(const ZRNode& node) {
    if (isExactly<ZRTextNode>(node)) return &static_cast<const ZRTextNode&>(node).data_;
    if (!isLibraryAttribute(node)) return nullptr;
    return std::get_if<CompactText>(&static_cast<const Attr&>(node).value_);
  }
  /// While its load is running, the text of an attribute in a pool goes there too.
  static void setPlainText(Attr& attribute, std::u16string_view text) {
    NodePool* pool = attribute.isPooled_ ? &NodePool::of(&attribute) : nullptr;
    if (pool && pool->isOpen()) {
      attribute.value_ = CompactText(text, pool->textStorage());
    } else {
      noteOwnStorage(attribute);
      attribute.value_ = CompactText(text);
    }
  }
};

}  // namespace DAZodadeNS
