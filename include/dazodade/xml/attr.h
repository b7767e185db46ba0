// Attributes, and the map through which an element shows them.

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <variant>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/xml/compact_text.h"
#include "dazodade/xml/node.h"

namespace DAZodadeNS {

class ZRElement;

/// An attribute. Its value may be of any type: a loaded one is a string with UNIT_NONE, unless the
/// element's setAttributeEx() made something else of it.
class ZR_API ZRAttr : public ZRNode {
public:
  ZR_DECLARE_TYPE(ZRAttr, ZRNode, 0x507dd55f)

  UnicodeString getText() const override;
  void setText(const UnicodeString& text) override;

  virtual ZRValue getValue() const = 0;
  virtual void setValue(const ZRValue& value) = 0;
  virtual ZRElement* getOwnerElement() const = 0;

protected:
  explicit ZRAttr(ZRDocument* owner) : ZRNode(owner) {}
};

/// An attribute without prefix or namespace. It has the type identifier of its base.
class ZR_API Attr : public ZRAttr {
public:
  Attr(ZRDocument* owner, ZRName localName);
  ~Attr() override;

  ZRName getNodeName() const override { return localName_; }
  ZRName getLocalName() const override { return localName_; }
  ZRValue getNodeValue() const override { return getValue(); }
  void setNodeValue(const ZRValue& value) override { setValue(value); }
  ZRNodeType getNodeType() const override { return ATTRIBUTE_NODE; }
  ZRNode* getParentNode() const override { return nullptr; }
  ZRNode* getPreviousSibling() const override { return nullptr; }
  ZRNode* getNextSibling() const override { return nullptr; }

  /// The value carries the attribute's local name as its member name.
  ZRValue getValue() const override;
  void setValue(const ZRValue& value) override;
  ZRElement* getOwnerElement() const override;

private:
  friend class NodeInternals;

  // A plain string is kept as text, which mostly needs no allocation. The name fits in the
  // variant's padding. Whatever takes storage of its own here, as any new member that owns
  // storage, first calls NodeInternals::noteOwnStorage(): a loaded tree is freed without running
  // the destructor otherwise.
  [[no_unique_address]] std::variant<ZRValue, CompactText> value_;
  // Whether it lives in its document's storage for loaded nodes.
  bool isPooled_ = false;
  ZRName localName_;
};

/// An attribute made with a namespace or a prefix.
class ZR_API AttrNS : public Attr {
public:
  ZR_DECLARE_TYPE(AttrNS, Attr, 0xf2136280)

  AttrNS(ZRDocument* owner, ZRName namespaceUri, ZRName prefix, ZRName localName)
      : Attr(owner, localName), namespaceUri_(namespaceUri), prefix_(prefix) {}

  ZRName getNodeName() const override;
  /// If it was made with a prefix and no namespace, what the prefix means where it is now.
  ZRName getNamespaceUri() const override;
  ZRName getPrefix() const override { return prefix_; }
  void setPrefix(ZRName prefix) override { prefix_ = prefix; }

private:
  friend class AttributeList;

  ZRName namespaceUri_;
  ZRName prefix_;
};

/// What ZRElement::getAttributes() returns. If it is held beyond the life of its element, the
/// attributes live on with it.
class ZR_API AttrNodeMap : public ZRNamedNodeMap {
public:
  ZR_DECLARE_TYPE(AttrNodeMap, ZRNamedNodeMap, 0x95f69a2c)

  ~AttrNodeMap() override;

  ZRNode* getFirstNode() const override;
  ZRNode* getLastNode() const override;
  ZRNode* getNextNode(ZRNode* node) const override;
  ZRNode* getPreviousNode(ZRNode* node) const override;
  int getLength() const override { return countNodes(); }
  ZRNode* item(int index) const override { return nodeAt(index); }
  ZRNode* getNamedItem(ZRName name) const override;
  ZRNode* getNamedItemNS(ZRName namespaceUri, ZRName localName) const override;
  void getNamedItemsLocal(ZRName localName, std::vector<ZRPtr<ZRNode>>* out) const override;
  ZRPtr<ZRNode> setNamedItem(ZRNode* arg) override;
  ZRPtr<ZRNode> setNamedItemNS(ZRNode* arg) override;
  ZRPtr<ZRNode> removeNamedItem(ZRName name) override;
  ZRPtr<ZRNode> removeNamedItemNS(ZRName namespaceUri, ZRName localName) override;

private:
  friend class AttributeList;

  explicit AttrNodeMap(ZRElement* owner) : owner_(owner) {}

  ZRElement* owner_;
  // The nameless element that takes the attributes over when theirs ends.
  ZRPtr<ZRNode> heir_;
  // For a long list only: every name that has been in it.
  std::unique_ptr<std::unordered_set<uint64_t>> names_;
};

}  // namespace DAZodadeNS
