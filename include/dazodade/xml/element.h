#pragma once

#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/error.h"
#include "dazodade/xml/attr.h"
#include "dazodade/xml/node.h"

namespace DAZodadeNS {

/// An element with its attributes and its position in the source.
///
/// A `name` is a qualified name. What is not there gives the null value, null or false, and
/// removing it changes nothing.
class ZR_API ZRElement : public ZRNode {
public:
  ZR_DECLARE_TYPE(ZRElement, ZRNode, 0x9b60777d)

  ~ZRElement() override;

  ZRNodeType getNodeType() const override { return ELEMENT_NODE; }
  ZRNamedNodeMap* getAttributes() const override;
  bool hasAttributes() const override { return lastAttribute_ != nullptr; }
  /// Copies the names, the attributes and the flags, but not the position.
  ZRPtr<ZRNode> cloneNode(bool deep) const override;
  bool isElementNode() const override { return true; }
  int getSourceLineNumber() const override;
  void setSourceLineNumber(int line) override { sourceLine_ = line; }
  int getSourceColumnNumber() const override;
  void setSourceColumnNumber(int column) override { sourceColumn_ = column; }

  virtual ZRValue getAttribute(ZRName name) const;
  virtual ZRValue getAttributeNS(ZRName namespaceUri, ZRName localName) const;
  /// An attribute that exists keeps its place; setAttributeNS() gives it the new prefix.
  virtual void setAttribute(ZRName name, const ZRValue& value);
  virtual void setAttributeNS(ZRName namespaceUri, ZRName prefix, ZRName localName,
                              const ZRValue& value);
  virtual void setAttributeNS(ZRName namespaceUri, ZRName qualifiedName, const ZRValue& value);
  virtual void removeAttribute(ZRName name);
  virtual void removeAttributeNS(ZRName namespaceUri, ZRName localName);

  virtual ZRAttr* getAttributeNode(ZRName name) const;
  virtual ZRAttr* getAttributeNodeNS(ZRName namespaceUri, ZRName localName) const;
  /// Appends those of every namespace to `out`.
  virtual void getAttributeNodeLocal(ZRName localName, std::vector<ZRPtr<ZRAttr>>* out) const;
  /// See ZRNamedNodeMap::setNamedItem().
  virtual ZRPtr<ZRAttr> setAttributeNode(ZRAttr* attr);
  virtual ZRPtr<ZRAttr> setAttributeNodeNS(ZRAttr* attr);
  /// Throws for null, and returns null for an attribute that is not this element's.
  virtual ZRPtr<ZRAttr> removeAttributeNode(ZRAttr* oldAttr);

  virtual bool hasAttribute(ZRName name) const;
  virtual bool hasAttributeNS(ZRName namespaceUri, ZRName localName) const;
  virtual bool hasAttributeLocal(ZRName localName) const;

  /// How the loader sets an attribute, before the element has a parent. It passes `text` on to
  /// setAttributeNS(); an override may parse it into a typed value.
  virtual void setAttributeEx(ZRName namespaceUri, ZRName prefix, ZRName localName,
                              const UnicodeString& text);

  /// The values of getAttributeNodeLocal().
  void getAttributeLocal(ZRName localName, std::vector<ZRValue>* out) const;

protected:
  explicit ZRElement(ZRDocument* owner) : ZRNode(owner) {}

private:
  friend class AttributeList;
  friend class NodeInternals;

  ZRAttr& provideAttributeNS(ZRName namespaceUri, ZRName prefix, ZRName localName);

  // The attributes form a ring, as children do.
  ZRNode* lastAttribute_ = nullptr;
  // Made when it is first asked for, which for most elements is never. It is made after
  // NodeInternals::noteOwnStorage(), as any new member that owns storage must be: a loaded tree is
  // freed without running the destructor otherwise.
  mutable ZRPtr<AttrNodeMap> attributes_;
  int sourceLine_ = ZRError::NO_POSITION;
  int sourceColumn_ = ZRError::NO_POSITION;
};

/// An element that stores no namespace: it has whichever its prefix stands for where it is now.
class ZR_API Element : public ZRElement {
public:
  ZR_DECLARE_TYPE(Element, ZRElement, 0x883d36c4)

  Element(ZRDocument* owner, ZRName prefix, ZRName localName)
      : ZRElement(owner), prefix_(prefix), localName_(localName) {}

  ZRName getLocalName() const override { return localName_; }
  ZRName getNamespaceUri() const override;
  ZRName getPrefix() const override { return prefix_; }
  void setPrefix(ZRName prefix) override { prefix_ = prefix; }

private:
  friend class NodeInternals;

  ZRName prefix_;
  ZRName localName_;
  // While set, a look-up is asking for the namespace, and must not be answered by another look-up.
  mutable bool isAskedByLookup_ = false;
  // Whether it lives in its document's storage for loaded nodes.
  bool isPooled_ = false;
};

/// An element that keeps the namespace it was made with, wherever it goes.
class ZR_API ElementNS : public Element {
public:
  ZR_DECLARE_TYPE(ElementNS, Element, 0x92c5c0b8)

  ElementNS(ZRDocument* owner, ZRName namespaceUri, ZRName prefix, ZRName localName)
      : Element(owner, prefix, localName), namespaceUri_(namespaceUri) {}
  ~ElementNS() override;

  ZRName getNamespaceUri() const override { return namespaceUri_; }

private:
  ZRName namespaceUri_;
};

}  // namespace DAZodadeNS
