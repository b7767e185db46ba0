#include "platform/msxml/tree.h"

#include <unicode/ustring.h>

#include "platform/msxml/source.h"

namespace DAZodadeNS::platform {
namespace {

Bstr toBstr(const std::u16string* text) {
  return text ? Bstr{text->data(), text->size()} : Bstr();
}

}  // namespace

std::u16string widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const auto size = static_cast<int32_t>(utf8.size());
  std::u16string text(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(text.data(), size, &length, utf8.data(), size, u'\uFFFD', nullptr, &status);
  text.resize(length);
  return text;
}

Bstr DomTree::Node::getPrefix() const {
  return toBstr(&name->prefix);
}

Bstr DomTree::Node::getBaseName() const {
  return toBstr(&name->baseName);
}

Bstr DomTree::Node::getNamespaceURI() const {
  return toBstr(namespaceUri);
}

Bstr DomTree::Node::getNodeValue() const {
  const bool isContainer =
      type == NODE_ELEMENT || type == NODE_ENTITY_REFERENCE || type == NODE_DOCUMENT;
  return toBstr(isContainer ? nullptr : &value);
}

DomTree::DomTree(bool preserveWhiteSpace)
    : preserveWhiteSpace_(preserveWhiteSpace),
      open_(&makeNode(IXMLDOMNode::NODE_DOCUMENT, {}, {})) {
  bindings_[u"xml"] = {&xmlNamespace_};
  bindings_[u"xmlns"] = {&xmlnsNamespace_};
}

void DomTree::openElement(std::string_view name, const std::vector<RawAttribute>& attributes) {
  flushText();
  open_ = &append(makeNode(IXMLDOMNode::NODE_ELEMENT, name, {}));
  if (!documentElement_) documentElement_ = open_;

  const size_t first = nodes_.size();
  for (const auto& [attributeName, value] : attributes) {
    const Node& attribute = makeNode(IXMLDOMNode::NODE_ATTRIBUTE, attributeName, value);
    open_->attributes.push_back(&attribute);
    if (auto* bindings = bindingsDeclaredBy(attribute)) bindings->push_back(&attribute.value);
  }
  resolveNamespace(*open_);
  for (size_t i = first; i < nodes_.size(); ++i)
    if (!nodes_[i].name->prefix.empty()) resolveNamespace(nodes_[i]);
}

void DomTree::closeElement() {
  flushText();
  if (open_->type != IXMLDOMNode::NODE_ELEMENT) throw LoadFailure{"Misplaced end tag"};
  for (const IXMLDOMNode* attribute : open_->attributes)
    if (auto* bindings = bindingsDeclaredBy(static_cast<const Node&>(*attribute)))
      bindings->pop_back();
  open_ = open_->parent;
}

void DomTree::openEntityReference(std::string_view name, int depth) {
  flushText();
  open_ = &append(makeNode(IXMLDOMNode::NODE_ENTITY_REFERENCE, name, {}));
  open_->entityDepth = depth;
}

void DomTree::closeEntityReferences(int depth) {
  while (open_->type == IXMLDOMNode::NODE_ENTITY_REFERENCE && open_->entityDepth >= depth) {
    flushText();
    open_ = open_->parent;
  }
}

void DomTree::addLeaf(IXMLDOMNode::NodeType type, std::string_view name, std::string_view value) {
  flushText();
  append(makeNode(type, name, value));
}

DomTree::Node& DomTree::makeNode(IXMLDOMNode::NodeType type, std::string_view name,
                                 std::string_view value) {
  const auto [entry, isNew] = names_.try_emplace(std::string(name));
  if (isNew) {
    const size_t colon = name.find(':');
    entry->second = colon == name.npos
                        ? Name{{}, widen(name)}
                        : Name{widen(name.substr(0, colon)), widen(name.substr(colon + 1))};
  }
  Node& node = nodes_.emplace_back();
  node.type = type;
  node.name = &entry->second;
  node.value = widen(value);
  return node;
}

DomTree::Node& DomTree::append(Node& node) {
  node.parent = open_;
  (open_->lastChild ? open_->lastChild->nextSibling : open_->firstChild) = &node;
  return *(open_->lastChild = &node);
}

void DomTree::flushText() {
  const size_t firstKept = text_.find_first_not_of(preserveWhiteSpace_ ? "" : " \t\n\r");
  if (firstKept != text_.npos) append(makeNode(IXMLDOMNode::NODE_TEXT, {}, text_));
  text_.clear();
}

std::vector<const std::u16string*>* DomTree::bindingsDeclaredBy(const Node& attribute) {
  const auto& [prefix, baseName] = *attribute.name;
  if (prefix == u"xmlns") return &bindings_[baseName];
  return prefix.empty() && baseName == u"xmlns" ? &bindings_[prefix] : nullptr;
}

void DomTree::resolveNamespace(Node& node) {
  const auto& bindings = bindings_[node.name->prefix];
  if (!bindings.empty() && !bindings.back()->empty())
    node.namespaceUri = bindings.back();
  else if (!node.name->prefix.empty())
    throw LoadFailure{"A namespace prefix is not declared"};
}

}  // namespace DAZodadeNS::platform
