/*
 * Implements attributes as nodes, and the map through which a host sees those of an element. An
 * Attr keeps its value either as compact text or as a typed ZRValue, and the setters choose
 * between the two. AttrNodeMap stores no nodes itself: its methods build a temporary AttributeList
 * over owner_ and pass the work on.
 */
#include "dazodade/xml/attr.h"

#include "dazodade/xml/xml_util.h"

#include "foundation/text.h"
#include "xml/dom/attribute_list.h"
#include "xml/dom/node_internals.h"

namespace DAZodadeNS {

UnicodeString ZRAttr::getText() const {
  // Compact text is read directly, without a ZRValue in between.
  if (const CompactText* text = NodeInternals::plainText(*this)) return text->toString();
  return getValue().toString();
}

void ZRAttr::setText(const UnicodeString& text) {
  if (isLibraryAttribute(*this))
    NodeInternals::setPlainText(static_cast<Attr&>(*this), toView(text));
  else
    setValue(text);
}

Attr::Attr(ZRDocument* owner, ZRName localName) : ZRAttr(owner), localName_(localName) {}

Attr::~Attr() = default;

ZRValue Attr::getValue() const {
  const auto* text = std::get_if<CompactText>(&value_);
  // The value leaves under the attribute's local name, whichever form it is stored in.
  return ZRNamedValue(text ? ZRValue(text->toString()) : std::get<ZRValue>(value_), localName_);
}

void Attr::setValue(const ZRValue& value) {
  // An untyped string goes into compact form, and getValue() makes a string of it again. Other
  // values keep their type.
  if (value.isUnknownString()) {
    NodeInternals::setPlainText(*this, toView(value.getStringValue()));
  } else {
    NodeInternals::noteOwnStorage(*this);
    value_ = value;
  }
}

ZRElement* Attr::getOwnerElement() const {
  // Null when the node hangs in the tree as a child, since its parent is then not its owner.
  return NodeInternals::isChild(*this) ? nullptr : static_cast<ZRElement*>(getParentNodeFast());
}

ZRName AttrNS::getNodeName() const {
  return ZRXmlUtil::makeQName(prefix_, Attr::getLocalName());
}

ZRName AttrNS::getNamespaceUri() const {
  // The result of the lookup is not stored, so it can change when the attribute gets another
  // owner. Without a prefix, an empty namespace stays empty.
  return namespaceUri_.isEmpty() && !prefix_.isEmpty() ? lookupNamespaceUri(prefix_)
                                                       : namespaceUri_;
}

AttrNodeMap::~AttrNodeMap() = default;

ZRNode* AttrNodeMap::getFirstNode() const {
  return AttributeList(*owner_).first();
}

ZRNode* AttrNodeMap::getLastNode() const {
  return AttributeList(*owner_).last();
}

ZRNode* AttrNodeMap::getNextNode(ZRNode* node) const {
  return node ? AttributeList(*owner_).after(*node) : nullptr;
}

ZRNode* AttrNodeMap::getPreviousNode(ZRNode* node) const {
  return AttributeList(*owner_).before(node);
}

ZRNode* AttrNodeMap::getNamedItem(ZRName name) const {
  return AttributeList(*owner_).findByName(name);
}

ZRNode* AttrNodeMap::getNamedItemNS(ZRName namespaceUri, ZRName localName) const {
  return AttributeList(*owner_).findByNameNS(namespaceUri, localName);
}

void AttrNodeMap::getNamedItemsLocal(ZRName localName, std::vector<ZRPtr<ZRNode>>* out) const {
  // Matches are added to what `out` already holds, whatever their namespace.
  if (!out) return;
  for (ZRNode* attribute = getFirstNode(); attribute; attribute = getNextNode(attribute))
    if (attribute->getLocalName() == localName) out->emplace_back(attribute);
}

ZRPtr<ZRNode> AttrNodeMap::setNamedItem(ZRNode* arg) {
  return AttributeList(*owner_).set(arg);
}

ZRPtr<ZRNode> AttrNodeMap::setNamedItemNS(ZRNode* arg) {
  return AttributeList(*owner_).setNS(arg);
}

ZRPtr<ZRNode> AttrNodeMap::removeNamedItem(ZRName name) {
  // If there is no such attribute, remove() gets null and returns null.
  return AttributeList(*owner_).remove(getNamedItem(name));
}

ZRPtr<ZRNode> AttrNodeMap::removeNamedItemNS(ZRName namespaceUri, ZRName localName) {
  return AttributeList(*owner_).remove(getNamedItemNS(namespaceUri, localName));
}

}  // namespace DAZodadeNS
