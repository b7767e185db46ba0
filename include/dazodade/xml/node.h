#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/foundation/string.h"
#include "dazodade/values/value.h"
#include "dazodade/xml/node_list.h"

namespace DAZodadeNS {

class ZRDocument;

/// The base of every node of a document tree. A host derives its own nodes from the concrete
/// classes, and has its ZRDocument create them.
///
/// A parent holds one reference to each child, and no other link is counted: a raw pointer is valid
/// while the node is in a living tree or in a ZRPtr, and a node that outlives its document is good
/// only for being released. One thread at a time may use a tree.
///
/// In pull mode, an operation that *loads* makes the document read on until it can answer, and lets
/// the parser's errors through.
///
/// Loading, saving and freeing use no stack for the depth of a tree. Nor do cloning and the
/// look-ups that climb, except to call the same operation on a node of a host's class.
class ZR_API ZRNode : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRNode, ZRRCObject, 0xff72074a)

  /// The codes of the DOM. The library makes no entities, document types or notations.
  enum ZRNodeType : int {
    ELEMENT_NODE = 1,
    ATTRIBUTE_NODE = 2,
    TEXT_NODE = 3,
    ENTITY_NODE = 6,
    PROCESSING_INSTRUCTION_NODE = 7,
    DOCUMENT_NODE = 9,
    DOCUMENT_TYPE_NODE = 10,
    DOCUMENT_FRAGMENT_NODE = 11,
    NOTATION_NODE = 12,
  };

  /// The other 29 bits are free for derived classes.
  enum Flag : int {
    /// The loader has seen the node's start but not its end: it may yet get more children.
    FLAG_LOADING = 1,
    FLAG_LOAD_DONE = 2,
    /// Set by a host on a wrapper that is not in the input: end tags climb past it.
    FLAG_COMPLEMENTAL = 4,
  };

  /// The qualified name.
  virtual ZRName getNodeName() const;
  virtual ZRName getLocalName() const = 0;
  virtual ZRName getFOName() const { return getLocalName(); }
  virtual ZRName getNamespaceUri() const { return {}; }
  virtual ZRName getPrefix() const { return {}; }
  virtual void setPrefix(ZRName /*prefix*/) {}
  virtual ZRValue getNodeValue() const { return {}; }
  /// Throws for a kind of node that has no value.
  virtual void setNodeValue(const ZRValue& value);
  virtual ZRNodeType getNodeType() const = 0;

  virtual ZRNode* getParentNode() const { return parent_; }
  /// Loads one node at most.
  virtual bool hasChildNodes() const;
  virtual ZRPtr<ZRNodeList> getChildNodes() const;
  /// Loads one node at most.
  virtual ZRNode* getFirstChild() const;
  /// Loads all that is left of this node.
  virtual ZRNode* getLastChild() const;
  virtual ZRNode* getPreviousSibling() const { return previousSibling_; }
  /// Loads all that is left of this node, and the start of the next.
  virtual ZRNode* getNextSibling() const;
  virtual ZRDocument* getOwnerDocument() const { return ownerDocument_; }

  /// The new child leaves its former parent, and must not be this node or an ancestor of it. A
  /// fragment is inserted as a node like any other. These throw, and change nothing, for a node
  /// that is null, belongs to another document, or should be a child here and is not; only
  /// `refChild` may be null, which stands for the end.
  virtual ZRNode* insertBefore(ZRNode* newChild, ZRNode* refChild);
  /// These two return `oldChild`.
  virtual ZRPtr<ZRNode> replaceChild(ZRNode* newChild, ZRNode* oldChild);
  virtual ZRPtr<ZRNode> removeChild(ZRNode* oldChild);
  virtual ZRNode* appendChild(ZRNode* newChild);

  /// Null except for an element.
  virtual ZRNamedNodeMap* getAttributes() const { return nullptr; }
  virtual bool hasAttributes() const { return false; }

  /// Made by the document's factory. Null except for elements and text; a deep clone loads.
  virtual ZRPtr<ZRNode> cloneNode(bool /*deep*/) const { return {}; }

  /// The look-ups of DOM Level 3, which stop at an ancestor that is no element. What is not found
  /// is the empty name.
  virtual ZRName lookupPrefix(ZRName namespaceUri) const;
  virtual bool isDefaultNamespace(ZRName namespaceUri) const;
  virtual ZRName lookupNamespaceUri(ZRName prefix) const;

  /// Called when an element is saved, just before its attributes are read.
  virtual void finishAttributes() {}

  virtual bool isElementNode() const { return false; }
  /// True for processing instructions too.
  virtual bool isText() const { return false; }

  /// For the host's classes to answer, as are isXHTMLSyntax() and isXML().
  virtual bool isZVKO() const { return false; }
  virtual bool isArea() const { return false; }
  virtual bool isBidiOverride() const { return false; }
  virtual bool isBlock() const { return false; }
  virtual bool isBlockOrBdo(bool /*option*/) { return false; }
  virtual bool isCSS() const { return false; }
  virtual bool isFO() const { return false; }
  virtual bool isHTML() const { return false; }
  virtual bool isHTMLSyntax() const { return false; }
  virtual bool isInline() const { return false; }
  virtual bool isInlineBlock() const { return false; }
  virtual bool isNeutral() const { return false; }
  virtual bool isOutOfLine() const { return false; }

  /// The node's own text: an element has none, but see getInnerText().
  virtual UnicodeString getText() const { return {}; }
  virtual void setText(const UnicodeString& /*text*/) {}

  /// Live lists of descendants. `name` is a local name; "*" matches any name or namespace.
  virtual ZRPtr<ZRNodeList> getElementsByTagName(ZRName name) const;
  virtual ZRPtr<ZRNodeList> getElementsByTagNameNS(ZRName namespaceUri, ZRName localName) const;
  virtual ZRPtr<ZRNodeList> getDescendantNodes() const;
  /// Over all descendants, in document order.
  virtual ZRNodeIterator getIterator() const;

  /// How the loader adds an element, which has its attributes but no content yet. An override may
  /// return another element, which gets the content instead; or null or a node that is no element,
  /// and the content is dropped.
  virtual ZRNode* appendChildEx(ZRNode* newChild) { return appendChild(newChild); }
  /// How the loader adds text: in the document's createTextNodeElement(). An override may return
  /// null.
  virtual ZRNode* appendChildText(const UnicodeString& text);

  /// The document's base, changed by the xml:base attributes on the way down to this node.
  virtual UnicodeString getBaseUri() const;

  /// Where the start tag ended, or -1. Only elements store a position: a node without one answers
  /// with that of its previous sibling, or else of its parent.
  virtual int getSourceLineNumber() const;
  virtual void setSourceLineNumber(int /*line*/) {}
  virtual int getSourceColumnNumber() const;
  virtual void setSourceColumnNumber(int /*column*/) {}

  virtual bool isXHTMLSyntax() const { return false; }
  virtual bool isXML() const { return false; }

  /// Text remembers the bidirectional level that the host's layout has given it.
  virtual bool isBidiDone() const { return false; }
  virtual void bidiDone(int /*level*/) {}

  /// Whether any bit of `mask` is set.
  bool getFlag(int mask) const { return (flags_ & mask) != 0; }
  void setFlag(int mask, bool on) { flags_ = on ? flags_ | mask : flags_ & ~mask; }
  bool isLoading() const { return getFlag(FLAG_LOADING); }
  /// Whether the loader has reached this node, even if not yet its end.
  bool isLoaded() const { return getFlag(FLAG_LOADING | FLAG_LOAD_DONE); }
  /// Does nothing unless isLoading().
  void setLoadDone();

  /// These answer from what is there, and never load.
  ZRNode* getParentNodeFast() const { return parent_; }
  bool hasChildNodesFast() const { return lastChild_ != nullptr; }
  ZRNode* getFirstChildFast() const { return lastChild_ ? lastChild_->nextSibling_ : nullptr; }
  ZRNode* getLastChildFast() const { return lastChild_; }
  ZRNode* getNextSiblingFast() const {
    return parent_ && parent_->lastChild_ != this ? nextSibling_ : nullptr;
  }
  ZRNode* getParentNodeUncomplemental() const;

  /// A child that is held elsewhere lives on with its subtree.
  void removeAllChildNodes();
  /// Takes the whole subtree apart, held nodes too, and returns the number of its nodes.
  int32_t deleteAllChildNodes();

  bool isDescendantOf(const ZRNode* other) const;
  bool isDescendantOrSelfOf(const ZRNode* other) const {
    return this == other || isDescendantOf(other);
  }
  /// Document order. Both are false between a node and its ancestor.
  bool isFollowingOf(const ZRNode* other) const;
  bool isPrecedingOf(const ZRNode* other) const;
  int countPrecedingSiblings() const;
  /// Loads.
  int countFollowingSiblings() const;

  /// The first such child, or null. These load. Here and below, `name` is a local name.
  ZRNode* getChildNodeByName(ZRName name) const;
  ZRNode* getChildNodeByNameNS(ZRName namespaceUri, ZRName localName) const;
  ZRNode* getChildNodeByTypeID(unsigned int id) const;

  /// The nearest such ancestor, or null.
  ZRNode* getAncestorByName(ZRName name) const;
  ZRNode* getAncestorOrSelfByName(ZRName name) const;
  ZRNode* getAncestorByNameNS(ZRName namespaceUri, ZRName localName) const;
  ZRNode* getAncestorByTypeID(unsigned int id) const;
  ZRNode* getAncestorOrSelfByTypeID(unsigned int id) const;
  ZRNode* getCommonAncestorOrSelf(const ZRNode* other) const;
  ZRNode* getCommonAncestor(const ZRNode* other) const;

  /// For an element, all the text within it, which it loads; for any other node, getText().
  UnicodeString getInnerText() const;
  /// 0 for the document element.
  int getNodeDepth() const;
  /// Loads.
  int getChildNodeCount() const;

  /// A node of the library's own classes may live in storage that its document shares among the
  /// nodes of a load; any other is freed as a `new` object is. A host's class may still bring its
  /// own operator delete.
  void operator delete(ZRNode* node, std::destroying_delete_t);
  void operator delete(ZRNode* node, std::destroying_delete_t, std::align_val_t alignment);

protected:
  explicit ZRNode(ZRDocument* owner) : ownerDocument_(owner) {}
  ~ZRNode() override;

private:
  friend class AttributeList;
  friend class NodeInternals;

  bool isChild() const;
  void checkIsChild(const ZRNode* node, int function, const char16_t* argument) const;
  ZRPtr<ZRNode> takeNewChild(ZRNode* newChild, int function);
  ZRNode* link(ZRPtr<ZRNode> child, ZRNode* before);
  ZRPtr<ZRNode> unlink(ZRNode& child);
  bool loadNextNodeIfLoading() const;

  void clearLinks();
  bool dropReference();
  void dropChildren(ZRNode& pile);

  uint32_t flags_ = 0;
  ZRNode* parent_ = nullptr;
  // The children form a ring through nextSibling_, so that lastChild_ leads to the first too. The
  // first has no previousSibling_.
  ZRNode* nextSibling_ = nullptr;
  ZRNode* previousSibling_ = nullptr;
  ZRNode* lastChild_ = nullptr;
  ZRDocument* ownerDocument_;
};

}  // namespace DAZodadeNS
