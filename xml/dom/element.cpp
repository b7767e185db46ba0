/*
 * Gives elements their attributes and makes copies of them. The attribute methods build a
 * short-lived AttributeList over the element, find a node by name or by namespace and local name,
 * and narrow it to ZRAttr. Setting changes an attribute that is found, and otherwise has the owner
 * document create one to append. Cloning makes an element with its attributes first, then walks
 * the children with a stack of its own, so that the depth of library elements costs no call stack.
 */
#include "dazodade/xml/element.h"

#include <utility>

#include "dazodade/xml/document.h"
#include "dazodade/xml/xml_util.h"

#include "xml/dom/attribute_list.h"
#include "xml/dom/node_internals.h"

namespace DAZodadeNS {
namespace {

// Gives an empty ZRValue if there is no node or it is no ZRAttr, so a caller can't tell a missing
// attribute from one whose value is empty.
ZRValue valueOf(const ZRNode* node) {
  const auto* attribute = narrow<ZRAttr>(node);
  return attribute ? attribute->getValue() : ZRValue();
}

// May return null, when the document's factory makes no element; callers must check.
ZRPtr<ZRElement> cloneWithoutChildren(const ZRNode& element) {
  ZRPtr<ZRElement> clone = NodeInternals::document(element)->createElementNS(
      element.getNamespaceUri(), element.getPrefix(), element.getLocalName());
  if (!clone) return clone;
  forEachAttribute(element, [&](const ZRNode& attribute) {
    clone->setAttributeNS(attribute.getNamespaceUri(), attribute.getPrefix(),
                          attribute.getLocalName(), attribute.getNodeValue());
  });
  // Copies FLAG_LOADING too, so the flag must be cleared after this, not before.
  NodeInternals::copyFlags(element, *clone);
  // The loader fills the original only: a clone that said it was loading would wait for ever, and
  // its reads would drive the original's load.
  clone->setFlag(ZRNode::FLAG_LOADING, false);
  return clone;
}

/// Each clone is complete before it is appended, as if cloneNode() had called itself.
void cloneChildren(const ZRNode& root, ZRElement& rootClone) {
  // Originals whose children are being cloned, each with its unfinished clone, innermost last.
  std::vector<std::pair<const ZRNode*, ZRPtr<ZRElement>>> open;
  const auto append = [&](ZRNode* clone) {
    (open.empty() ? rootClone : *open.back().second).appendChild(clone);
  };
  // These getters load further nodes while the original is still loading, so the copy doesn't stop
  // at what has arrived so far.
  const ZRNode* next = root.getFirstChild();
  // For children a(b) and c: a is opened, then b; b has no child, so it is appended to a, then a
  // to the root's clone, and c follows.
  while (next || !open.empty()) {
    if (!next) {
      const auto [original, clone] = std::move(open.back());
      // Must come before append(), which takes the last entry as the parent: the clone would
      // otherwise be appended to itself.
      open.pop_back();
      append(clone);
      next = original->getNextSibling();
    } else if (isLibraryElement(*next)) {
      const bool isCloned = open.emplace_back(next, cloneWithoutChildren(*next)).second;
      // Without a clone there is nothing to descend into; the next round passes the null to
      // appendChild().
      next = isCloned ? next->getFirstChild() : nullptr;
    } else {
      // Texts and a host's elements copy their own subtree, so the walk goes on beside them.
      append(next->cloneNode(true));
      next = next->getNextSibling();
    }
  }
}

}  // namespace

// Only the attributes are let go here; the children are left to ~ZRNode(), which runs afterwards.
ZRElement::~ZRElement() {
  AttributeList(*this).dissolve();
}

ElementNS::~ElementNS() = default;

// The look-up itself asks elements for their namespace. The flag, set while it does, makes the
// answer empty and so ends what would be endless recursion.
ZRName Element::getNamespaceUri() const {
  return isAskedByLookup_ ? ZRName() : lookupNamespaceUri(prefix_);
}

ZRNamedNodeMap* ZRElement::getAttributes() const {
  return &AttributeList(*this).map();
}

ZRPtr<ZRNode> ZRElement::cloneNode(bool deep) const {
  ZRPtr<ZRElement> clone = cloneWithoutChildren(*this);
  if (clone && deep) cloneChildren(*this, *clone);
  return clone;
}

// Without a position of its own, the element takes one from the nodes before and above it.
int ZRElement::getSourceLineNumber() const {
  return sourceLine_ != ZRError::NO_POSITION ? sourceLine_ : ZRNode::getSourceLineNumber();
}

int ZRElement::getSourceColumnNumber() const {
  return sourceColumn_ != ZRError::NO_POSITION ? sourceColumn_ : ZRNode::getSourceColumnNumber();
}

ZRValue ZRElement::getAttribute(ZRName name) const {
  return valueOf(AttributeList(*this).findByName(name));
}

ZRValue ZRElement::getAttributeNS(ZRName namespaceUri, ZRName localName) const {
  return valueOf(AttributeList(*this).findByNameNS(namespaceUri, localName));
}

void ZRElement::setAttribute(ZRName name, const ZRValue& value) {
  AttributeList list(*this);
  auto* attribute = narrow<ZRAttr>(list.findByName(name));
  if (!attribute) attribute = &list.append(NodeInternals::document(*this)->createAttribute(name));
  attribute->setValue(value);
}

void ZRElement::setAttributeNS(ZRName namespaceUri, ZRName prefix, ZRName localName,
                               const ZRValue& value) {
  provideAttributeNS(namespaceUri, prefix, localName).setValue(value);
}

void ZRElement::setAttributeNS(ZRName namespaceUri, ZRName qualifiedName, const ZRValue& value) {
  setAttributeNS(namespaceUri, ZRXmlUtil::getPrefixFromQName(qualifiedName),
                 ZRXmlUtil::getLocalPartFromQName(qualifiedName), value);
}

void ZRElement::setAttributeEx(ZRName namespaceUri, ZRName prefix, ZRName localName,
                               const UnicodeString& text) {
  // Where no host is there to see the value, none is made.
  if (isLibraryElement(*this))
    provideAttributeNS(namespaceUri, prefix, localName).ZRAttr::setText(text);
  else
    setAttributeNS(namespaceUri, prefix, localName, text);
}

// The prefix is no part of an attribute's identity: setting p:id where q:id has the same namespace
// leaves one attribute, now p:id.
ZRAttr& ZRElement::provideAttributeNS(ZRName namespaceUri, ZRName prefix, ZRName localName) {
  AttributeList list(*this);
  if (auto* existing = narrow<ZRAttr>(list.findByNameNS(namespaceUri, localName))) {
    existing->setPrefix(prefix);
    return *existing;
  }
  return list.append(
      NodeInternals::document(*this)->createAttributeNS(namespaceUri, prefix, localName));
}

void ZRElement::removeAttribute(ZRName name) {
  AttributeList list(*this);
  list.remove(list.findByName(name));
}

void ZRElement::removeAttributeNS(ZRName namespaceUri, ZRName localName) {
  AttributeList list(*this);
  list.remove(list.findByNameNS(namespaceUri, localName));
}

ZRAttr* ZRElement::getAttributeNode(ZRName name) const {
  return narrow<ZRAttr>(AttributeList(*this).findByName(name));
}

ZRAttr* ZRElement::getAttributeNodeNS(ZRName namespaceUri, ZRName localName) const {
  return narrow<ZRAttr>(AttributeList(*this).findByNameNS(namespaceUri, localName));
}

// Adds to what `out` already holds, and matches in any namespace.
void ZRElement::getAttributeNodeLocal(ZRName localName, std::vector<ZRPtr<ZRAttr>>* out) const {
  if (!out) return;
  const AttributeList list(*this);
  for (ZRNode* node = list.first(); node; node = list.after(*node))
    if (node->getLocalName() == localName)
      if (auto* attribute = narrow<ZRAttr>(node)) out->emplace_back(attribute);
}

void ZRElement::getAttributeLocal(ZRName localName, std::vector<ZRValue>* out) const {
  if (!out) return;
  // Holds references, so the attributes outlive the walk and their values are read after it.
  std::vector<ZRPtr<ZRAttr>> found;
  getAttributeNodeLocal(localName, &found);
  for (const ZRPtr<ZRAttr>& attribute : found) out->push_back(attribute->getValue());
}

ZRPtr<ZRAttr> ZRElement::setAttributeNode(ZRAttr* attr) {
  return AttributeList(*this).set(attr);
}

ZRPtr<ZRAttr> ZRElement::setAttributeNodeNS(ZRAttr* attr) {
  return AttributeList(*this).setNS(attr);
}

ZRPtr<ZRAttr> ZRElement::removeAttributeNode(ZRAttr* oldAttr) {
  if (!oldAttr) throwCommonError(ERR_NULL_ARGUMENT, FN_ELEMENT_REMOVE_ATTRIBUTE_NODE, u"oldAttr");
  return AttributeList(*this).remove(oldAttr);
}

bool ZRElement::hasAttribute(ZRName name) const {
  return AttributeList(*this).findByName(name);
}

bool ZRElement::hasAttributeNS(ZRName namespaceUri, ZRName localName) const {
  return AttributeList(*this).findByNameNS(namespaceUri, localName);
}

bool ZRElement::hasAttributeLocal(ZRName localName) const {
  return AttributeList(*this).find(
      [=](const ZRNode& attribute) { return attribute.getLocalName() == localName; });
}

}  // namespace DAZodadeNS
