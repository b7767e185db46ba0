// What a node takes from the nodes around it: namespaces, base URI and source position. Each is
// defined as "ask the next node"; here that is a loop for as long as the next node is the
// library's.

#include <optional>
#include <utility>
#include <vector>

#include "dazodade/io/uri.h"
#include "dazodade/xml/document.h"

#include "foundation/scope_exit.h"
#include "xml/dom/node_internals.h"

namespace DAZodadeNS {
namespace {

// Namespaces

bool isElement(const ZRNode* node) {
  return node && node->getNodeType() == ZRNode::ELEMENT_NODE;
}

const ZRNode* parentElement(const ZRNode& node) {
  const ZRNode* parent = node.getParentNode();
  return isElement(parent) ? parent : nullptr;
}

/// The element that answers for `node` where it has no answer itself.
const ZRNode* nextInScope(const ZRNode& node) {
  switch (node.getNodeType()) {
    case ZRNode::ATTRIBUTE_NODE: {
      const auto* attribute = narrow<ZRAttr>(&node);
      return attribute ? attribute->getOwnerElement() : nullptr;
    }
    case ZRNode::DOCUMENT_NODE: {
      const auto* document = narrow<ZRDocument>(&node);
      return document ? document->getDocumentElement() : nullptr;
    }
    case ZRNode::ENTITY_NODE:
    case ZRNode::DOCUMENT_TYPE_NODE:
    case ZRNode::DOCUMENT_FRAGMENT_NODE:
    case ZRNode::NOTATION_NODE: return nullptr;
    default: return parentElement(node);
  }
}

/// The first of the `ownAnswer`s of the elements in scope. At a host's element, `ask` takes over.
template <class Answer, class OwnAnswer>
Answer askScopes(const ZRNode* node, ZRName name, const OwnAnswer& ownAnswer,
                 Answer (ZRNode::*ask)(ZRName) const) {
  do {
    if (isElement(node))
      if (const std::optional<Answer> answer = ownAnswer(*node, name)) return *answer;
    node = nextInScope(*node);
  } while (node && isLibraryElement(*node));
  return node ? (node->*ask)(name) : Answer();
}

template <class Test>
const ZRNode* findDeclaration(const ZRNode& element, const Test& test) {
  return element.hasAttributes() ? findAttribute(element, test) : nullptr;
}

/// The namespace of `element`, unless that is itself the result of a look-up.
ZRName storedNamespace(const ZRNode& element) {
  if (element.getTypeID() == Element::getStaticTypeID()) return {};
  if (element.isA(ElementNS::getStaticTypeID()) || !element.isA(Element::getStaticTypeID()))
    return element.getNamespaceUri();
  // A host's kind of Element may or may not have replaced the look-up by an answer of its own.
  bool& isAsked = NodeInternals::isAskedByLookup(static_cast<const Element&>(element));
  isAsked = true;
  const ScopeExit answered([&] { isAsked = false; });
  return element.getNamespaceUri();
}

std::optional<ZRName> namespaceBoundOn(const ZRNode& element, ZRName prefix) {
  if (element.getPrefix() == prefix)
    if (const ZRName own = storedNamespace(element); !own.isEmpty()) return own;
  const ZRNode* declaration = findDeclaration(element, [=](const ZRNode& attribute) {
    const ZRName name = attribute.getLocalName();
    return (name == prefix && attribute.getPrefix() == NAME_XMLNS) ||
           (name == NAME_XMLNS && prefix.isEmpty());
  });
  if (!declaration) return std::nullopt;
  return declaration->getNodeValue().toZRName();
}

std::optional<bool> isDefaultOn(const ZRNode& element, ZRName ns) {
  if (element.getPrefix().isEmpty()) return element.getNamespaceUri() == ns;
  const ZRNode* declaration = findDeclaration(
      element, [](const ZRNode& attribute) { return attribute.getLocalName() == NAME_XMLNS; });
  if (!declaration) return std::nullopt;
  return declaration->getNodeValue() == ZRValue(ns);
}

/// A prefix that `element` binds to `ns` and that still means it at `asker`.
ZRName prefixBoundOn(const ZRNode& element, ZRName ns, const ZRNode& asker) {
  const ZRName own = element.getPrefix();
  if (!own.isEmpty() && element.getTypeID() != Element::getStaticTypeID() &&
      element.getNamespaceUri() == ns && asker.lookupNamespaceUri(own) == ns)
    return own;
  const ZRNode* declaration = findDeclaration(element, [&](const ZRNode& attribute) {
    return attribute.getPrefix() == NAME_XMLNS && attribute.getNodeValue() == ZRValue(ns) &&
           asker.lookupNamespaceUri(attribute.getLocalName()) == ns;
  });
  return declaration ? declaration->getLocalName() : ZRName();
}

// Base URI

UnicodeString baseAttribute(const ZRNode& node) {
  const auto* element = narrow<ZRElement>(&node);
  return element ? element->getAttributeNS(NAME_NS_XML, NAME_BASE).toString() : UnicodeString();
}

/// The nearest base that depends on no other. The relative ones on the way go into `references`.
UnicodeString outerBase(const ZRNode* node, std::vector<UnicodeString>& references) {
  do {
    const ZRNode* parent = node->getParentNodeFast();
    if (UnicodeString own = baseAttribute(*node); !own.isEmpty()) {
      if (!parent || ZRUri(own).isAbsolute()) return own;
      references.push_back(std::move(own));
    }
    node = parent ? parent : NodeInternals::document(*node);
  } while (node && isLibraryContent(*node));
  return node ? node->getBaseUri() : UnicodeString();
}

// Source position

constexpr int kNoPosition = ZRError::NO_POSITION;

struct Coordinate {
  int (ZRNode::*ask)() const;
  int (*stored)(const ZRElement&);
};

constexpr Coordinate kLine = {&ZRNode::getSourceLineNumber, &NodeInternals::storedLine};
constexpr Coordinate kColumn = {&ZRNode::getSourceColumnNumber, &NodeInternals::storedColumn};

// The last node for which inheritedPosition() found nothing. When a host's node only passed the
// question back to us, this shows that its parent was asked already; to ask again at every sibling
// on every level would take exponential time.
thread_local const ZRNode* lastWithoutPosition = nullptr;

int positionBefore(const ZRNode* node, const Coordinate& coordinate) {
  bool skipSiblings = false;
  while (true) {
    const ZRNode* sibling = skipSiblings ? nullptr : NodeInternals::previousSibling(*node);
    node = sibling ? sibling : node->getParentNodeFast();
    if (!node) return kNoPosition;
    skipSiblings = !isLibraryContent(*node);
    if (skipSiblings) {
      lastWithoutPosition = nullptr;
      const int position = (node->*coordinate.ask)();
      if (position != kNoPosition || !sibling || lastWithoutPosition == node) return position;
    } else if (isLibraryElement(*node)) {
      const int position = coordinate.stored(static_cast<const ZRElement&>(*node));
      if (position != kNoPosition) return position;
    }
  }
}

int inheritedPosition(const ZRNode* node, const Coordinate& coordinate) {
  const int position = positionBefore(node, coordinate);
  lastWithoutPosition = position == kNoPosition ? node : nullptr;
  return position;
}

}  // namespace

ZRName ZRNode::lookupNamespaceUri(ZRName prefix) const {
  return askScopes(this, prefix, namespaceBoundOn, &ZRNode::lookupNamespaceUri);
}

bool ZRNode::isDefaultNamespace(ZRName namespaceUri) const {
  return askScopes(this, namespaceUri, isDefaultOn, &ZRNode::isDefaultNamespace);
}

ZRName ZRNode::lookupPrefix(ZRName namespaceUri) const {
  if (!isElement(this)) {
    const ZRNode* element = nextInScope(*this);
    return element ? element->lookupPrefix(namespaceUri) : ZRName();
  }
  for (const ZRNode* element = this; element; element = parentElement(*element))
    if (const ZRName prefix = prefixBoundOn(*element, namespaceUri, *this); !prefix.isEmpty())
      return prefix;
  return {};
}

UnicodeString ZRNode::getBaseUri() const {
  std::vector<UnicodeString> references;
  UnicodeString base = outerBase(this, references);
  for (; !references.empty(); references.pop_back())
    base = ZRUri(ZRUri(base), references.back()).toString();
  return base;
}

int ZRNode::getSourceLineNumber() const {
  return inheritedPosition(this, kLine);
}

int ZRNode::getSourceColumnNumber() const {
  return inheritedPosition(this, kColumn);
}

}  // namespace DAZodadeNS
