#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dazodade/platform/msxml.h"

namespace DAZodadeNS::platform {

std::u16string widen(std::string_view utf8);

/// The nodes of a loaded document, which are added in document order from UTF-8 pieces.
class DomTree {
public:
  using RawAttribute = std::pair<std::string_view, std::string_view>;

  explicit DomTree(bool preserveWhiteSpace);

  const IXMLDOMNode* documentElement() const { return documentElement_; }

  /// The names are qualified ones. A prefix that is not declared throws a LoadFailure.
  void openElement(std::string_view name, const std::vector<RawAttribute>& attributes);
  void closeElement();
  /// The end of a reference is not told. It shows when something comes from the same `depth` of
  /// entities or a lesser one.
  void openEntityReference(std::string_view name, int depth);
  void closeEntityReferences(int depth);

  /// Adjacent pieces make one node.
  void addText(std::string_view piece) { text_ += piece; }
  void addLeaf(IXMLDOMNode::NodeType type, std::string_view name, std::string_view value);

private:
  struct Name {
    std::u16string prefix;
    std::u16string baseName;
  };

  struct Node final : IXMLDOMNode {
    NodeType getNodeType() const override { return type; }
    const IXMLDOMNode* getParentNode() const override { return parent; }
    const IXMLDOMNode* getFirstChild() const override { return firstChild; }
    const IXMLDOMNode* getNextSibling() const override { return nextSibling; }
    std::span<const IXMLDOMNode* const> getAttributes() const override { return attributes; }
    Bstr getPrefix() const override;
    Bstr getBaseName() const override;
    Bstr getNamespaceURI() const override;
    Bstr getNodeValue() const override;

    NodeType type = NODE_DOCUMENT;
    int entityDepth = 0;
    Node* parent = nullptr;
    Node* firstChild = nullptr;
    Node* lastChild = nullptr;
    Node* nextSibling = nullptr;
    std::vector<const IXMLDOMNode*> attributes;
    const Name* name = nullptr;
    const std::u16string* namespaceUri = nullptr;
    std::u16string value;
  };

  Node& makeNode(IXMLDOMNode::NodeType type, std::string_view name, std::string_view value);
  Node& append(Node& node);
  void flushText();
  std::vector<const std::u16string*>* bindingsDeclaredBy(const Node& attribute);
  void resolveNamespace(Node& node);

  bool preserveWhiteSpace_;
  std::deque<Node> nodes_;
  std::unordered_map<std::string, Name> names_;
  const Node* documentElement_ = nullptr;

  Node* open_;
  std::string text_;
  // For each prefix, its namespaces from the outermost declaration to the one in effect.
  std::unordered_map<std::u16string, std::vector<const std::u16string*>> bindings_;
  const std::u16string xmlNamespace_ = u"http://www.w3.org/XML/1998/namespace";
  const std::u16string xmlnsNamespace_ = u"http://www.w3.org/2000/xmlns/";
};

}  // namespace DAZodadeNS::platform
