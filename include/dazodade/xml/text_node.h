// The small nodes: text, processing instructions and fragments.

#pragma once

#include <utility>

#include "dazodade/export.h"
#include "dazodade/xml/compact_text.h"
#include "dazodade/xml/node.h"

namespace DAZodadeNS {

/// Character data. getText(), getData() and the node value are the one text; a clone comes from the
/// document's createTextNode(), and keeps the bidi level.
class ZR_API ZRTextNode : public ZRNode {
public:
  ZR_DECLARE_TYPE(ZRTextNode, ZRNode, 0xd8444919)

  ZRTextNode(ZRDocument* owner, const UnicodeString& text);
  ~ZRTextNode() override;

  ZRName getLocalName() const override { return NAME_HASH_TEXT; }
  ZRValue getNodeValue() const override;
  void setNodeValue(const ZRValue& value) override;
  ZRNodeType getNodeType() const override { return TEXT_NODE; }
  ZRPtr<ZRNode> cloneNode(bool deep) const override;
  bool isText() const override { return true; }
  UnicodeString getText() const override;
  void setText(const UnicodeString& text) override;
  bool isBidiDone() const override { return bidiLevel_ >= 0; }
  void bidiDone(int level) override { bidiLevel_ = level; }

  /// In UTF-16 code units.
  virtual int getLength() const;
  virtual UnicodeString getData() const;
  virtual void setData(const UnicodeString& text);

private:
  friend class NodeInternals;

  ZRTextNode(ZRDocument* owner, CompactText data) : ZRNode(owner), data_(std::move(data)) {}

  // Text of its own, and any new member that owns storage, is set after
  // NodeInternals::noteOwnStorage(): a loaded tree is freed without running the destructor
  // otherwise.
  CompactText data_;
  int bidiLevel_ = -1;
  // Whether it lives in its document's storage for loaded nodes.
  bool isPooled_ = false;
};

/// Its text is all that stands between "<?" and "?>". Only a host makes one; its clone is a plain
/// text node.
class ZR_API ZRPINode : public ZRTextNode {
public:
  ZR_DECLARE_TYPE(ZRPINode, ZRTextNode, 0x6b12de7c)

  ZRPINode(ZRDocument* owner, const UnicodeString& text) : ZRTextNode(owner, text) {}
  ~ZRPINode() override;

  ZRNodeType getNodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
};

/// A container without tags. Unlike the DOM's, it stays around its children when it is inserted.
class ZR_API ZRDocumentFragment : public ZRNode {
public:
  ZR_DECLARE_TYPE(ZRDocumentFragment, ZRNode, 0xb7475c6f)

  explicit ZRDocumentFragment(ZRDocument* owner) : ZRNode(owner) {}
  ~ZRDocumentFragment() override;

  ZRName getLocalName() const override { return NAME_HASH_DOCUMENT_FRAGMENT; }
  ZRNodeType getNodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
};

}  // namespace DAZodadeNS
