#include "dazodade/xml/text_node.h"

#include "dazodade/xml/document.h"

#include "foundation/text.h"
#include "xml/dom/node_internals.h"

namespace DAZodadeNS {

ZRTextNode::ZRTextNode(ZRDocument* owner, const UnicodeString& text)
    : ZRNode(owner), data_(toView(text)) {}

ZRTextNode::~ZRTextNode() = default;
ZRPINode::~ZRPINode() = default;
ZRDocumentFragment::~ZRDocumentFragment() = default;

ZRValue ZRTextNode::getNodeValue() const {
  return data_.toString();
}

void ZRTextNode::setNodeValue(const ZRValue& value) {
  ZRTextNode::setData(value.toString());
}

ZRPtr<ZRNode> ZRTextNode::cloneNode(bool /*deep*/) const {
  ZRPtr<ZRTextNode> clone = NodeInternals::document(*this)->createTextNode(data_.toString());
  if (clone) clone->bidiLevel_ = bidiLevel_;
  return clone;
}

UnicodeString ZRTextNode::getText() const {
  return data_.toString();
}

void ZRTextNode::setText(const UnicodeString& text) {
  ZRTextNode::setData(text);
}

int ZRTextNode::getLength() const {
  return data_.length();
}

UnicodeString ZRTextNode::getData() const {
  return data_.toString();
}

void ZRTextNode::setData(const UnicodeString& text) {
  NodeInternals::noteOwnStorage(*this);
  data_ = CompactText(toView(text));
}

}  // namespace DAZodadeNS
