// The document as the factory of its nodes.

#include "dazodade/xml/document.h"

#include "dazodade/xml/xml_util.h"

#include "foundation/text.h"
#include "xml/dom/node_internals.h"
#include "xml/dom/node_pool.h"

namespace DAZodadeNS {
namespace {

// Empty for other prefixes, which makes AttrNS::getNamespaceUri() look the namespace up when
// asked.
ZRName namespaceOfReservedPrefix(ZRName prefix) {
  if (prefix == NAME_XMLNS) return NAME_NS_XMLNS;
  return prefix == NAME_XML ? NAME_NS_XML : EMPTY_NAME;
}

}  // namespace

// The document is its own owner document.
ZRDocument::ZRDocument() : ZRNode(this) {}

ZRDocument::~ZRDocument() {
  // The nodes go first: the destructors of a host's may use their names and this document.
  abort();
  if (!NodeInternals::releaseLoadedTree(*this)) removeAllChildNodes();
}

void ZRDocument::PoolCloser::operator()(NodePool* pool) const {
  // Closed and not deleted, since nodes made in the pool can outlive the document's hold on it.
  pool->close();
}

ZRElement* ZRDocument::getDocumentElement() const {
  // Skips what may stand before the root element, such as processing instructions. Null if there
  // is no element.
  ZRNode* child = getFirstChild();
  while (child && child->getNodeType() != ELEMENT_NODE) child = child->getNextSibling();
  return narrow<ZRElement>(child);
}

ZRPtr<ZRElement> ZRDocument::createElement(ZRName qualifiedName) {
  // The prefix is split off but not resolved: an element made this way is given no namespace.
  return NodeInternals::make<Element>(poolForNodes(), this,
                                      ZRXmlUtil::getPrefixFromQName(qualifiedName),
                                      ZRXmlUtil::getLocalPartFromQName(qualifiedName));
}

ZRPtr<ZRElement> ZRDocument::createElementNS(ZRName ns, ZRName prefix, ZRName localName) {
  return NodeInternals::make<ElementNS>(poolForNodes(), this, ns, prefix, localName);
}

ZRPtr<ZRElement> ZRDocument::createElementNS(ZRName ns, ZRName qualifiedName) {
  return createElementNS(ns, ZRXmlUtil::getPrefixFromQName(qualifiedName),
                         ZRXmlUtil::getLocalPartFromQName(qualifiedName));
}

ZRPtr<ZRTextNode> ZRDocument::createTextNode(const UnicodeString& text) {
  return NodeInternals::makeText(poolForNodes(), this, toView(text));
}

ZRPtr<ZRPINode> ZRDocument::createProcessingInstruction(const UnicodeString& text) {
  // Unlike elements, attributes and text, this node is made without the pool.
  return NodeInternals::make<ZRPINode>(this, text);
}

ZRPtr<ZRDocumentFragment> ZRDocument::createDocumentFragment() {
  return NodeInternals::make<ZRDocumentFragment>(this);
}

ZRPtr<ZRAttr> ZRDocument::createAttribute(ZRName qualifiedName) {
  NodePool* pool = poolForNodes();
  // Tested before the split, because the bare name has no prefix and would otherwise become a
  // plain Attr outside its namespace. Of the rest, "id" gives an Attr, "xml:lang" an AttrNS in the
  // XML namespace, and "a:b" an AttrNS whose namespace is left empty for a later lookup.
  if (qualifiedName == NAME_XMLNS)
    return NodeInternals::make<AttrNS>(pool, this, NAME_NS_XMLNS, EMPTY_NAME, NAME_XMLNS);
  const ZRName prefix = ZRXmlUtil::getPrefixFromQName(qualifiedName);
  if (prefix.isEmpty()) return NodeInternals::make<Attr>(pool, this, qualifiedName);
  return NodeInternals::make<AttrNS>(pool, this, namespaceOfReservedPrefix(prefix), prefix,
                                     ZRXmlUtil::getLocalPartFromQName(qualifiedName));
}

ZRPtr<ZRAttr> ZRDocument::createAttributeNS(ZRName ns, ZRName prefix, ZRName localName) {
  NodePool* pool = poolForNodes();
  // An Attr has room for a local name only, so either a namespace or a prefix calls for an AttrNS.
  // With a prefix alone, the namespace is looked up on demand.
  if (ns.isEmpty() && prefix.isEmpty()) return NodeInternals::make<Attr>(pool, this, localName);
  return NodeInternals::make<AttrNS>(pool, this, ns, prefix, localName);
}

ZRPtr<ZRAttr> ZRDocument::createAttributeNS(ZRName ns, ZRName qualifiedName) {
  return createAttributeNS(ns, ZRXmlUtil::getPrefixFromQName(qualifiedName),
                           ZRXmlUtil::getLocalPartFromQName(qualifiedName));
}

// Makes a bare text node and ignores the parent; no element is put around the text.
ZRPtr<ZRNode> ZRDocument::createTextNodeElement(const UnicodeString& text, ZRNode* /*parent*/) {
  return createTextNode(text);
}

void ZRDocument::setBaseUri(const UnicodeString& uri) {
  ZRUri base(uri);
  // Comes before the text is taken, so that baseUri_ records the address as the check leaves it.
  base.checkRedirection();
  baseUri_ = base.toString();
}

}  // namespace DAZodadeNS
