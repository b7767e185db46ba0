#pragma once

#include <iosfwd>
#include <memory>

#include "dazodade/export.h"
#include "dazodade/foundation/lock.h"
#include "dazodade/foundation/name_table.h"
#include "dazodade/io/uri.h"
#include "dazodade/xml/element.h"
#include "dazodade/xml/node.h"
#include "dazodade/xml/parser.h"
#include "dazodade/xml/serializer.h"
#include "dazodade/xml/text_node.h"

namespace DAZodadeNS {

class TreeBuilder;
class NodePool;

/// The root of a tree and the factory of its nodes; it loads and saves them.
///
///     ZRPtr<ZRDocument> document = new ZRDocument;
///     document->load(u"book.fo");
///     document->save(std::cout, nullptr, u"UTF-8");
///
/// To shape the tree while it is read, a host overrides the factory here, and setAttributeEx(),
/// appendChildEx() and appendChildText() in the nodes that it makes. Within those hooks the tree
/// answers from what is loaded so far.
///
/// A document keeps the run-time names alive. It may also be a variable, if no ZRPtr takes it.
class ZR_API ZRDocument : public ZRNode {
public:
  ZR_DECLARE_TYPE(ZRDocument, ZRNode, 0x2a780ab6)

  ZRDocument();
  ~ZRDocument() override;

  ZRName getLocalName() const override { return NAME_HASH_DOCUMENT; }
  ZRNodeType getNodeType() const override { return DOCUMENT_NODE; }
  ZRDocument* getOwnerDocument() const override { return nullptr; }
  /// What setBaseUri() set, or else the document's URI.
  UnicodeString getBaseUri() const override { return baseUri_.isEmpty() ? documentUri_ : baseUri_; }

  /// Loads as far as its start tag.
  virtual ZRElement* getDocumentElement() const;

  // The factory

  virtual ZRPtr<ZRElement> createElement(ZRName qualifiedName);
  /// The loader's choice. If an override returns null, the element is dropped with its content.
  virtual ZRPtr<ZRElement> createElementNS(ZRName ns, ZRName prefix, ZRName localName);
  virtual ZRPtr<ZRElement> createElementNS(ZRName ns, ZRName qualifiedName);
  virtual ZRPtr<ZRTextNode> createTextNode(const UnicodeString& text);
  virtual ZRPtr<ZRPINode> createProcessingInstruction(const UnicodeString& text);
  virtual ZRPtr<ZRDocumentFragment> createDocumentFragment();
  /// "xmlns" and the prefixes "xmlns" and "xml" get their namespaces; another prefix is looked up
  /// whenever it is needed.
  virtual ZRPtr<ZRAttr> createAttribute(ZRName qualifiedName);
  virtual ZRPtr<ZRAttr> createAttributeNS(ZRName ns, ZRName prefix, ZRName localName);
  virtual ZRPtr<ZRAttr> createAttributeNS(ZRName ns, ZRName qualifiedName);
  /// The node for loaded text. An override may return an element that isText() and has the local
  /// name "#text", which is saved as its getText().
  virtual ZRPtr<ZRNode> createTextNodeElement(const UnicodeString& text, ZRNode* parent);

  // Loading. The input's elements and text replace the children of `parent`, or of the document;
  // comments and processing instructions are dropped. An error, which is thrown as a ZRError, ends
  // loading in every mode: the tree keeps what was built, and none of it isLoading() any more.
  //
  // Outside pull mode, the library's own nodes of one load share their storage, which goes back
  // when the last of them is gone: a node that is kept keeps the memory of the whole load.

  /// `uri` becomes the final address if a download is redirected.
  void load(ZRUri& uri, ZRNode* parent = nullptr);
  /// `uri` may also be a local path.
  void load(const UnicodeString& uri, ZRNode* parent = nullptr);
  /// In pull mode the stream must live until it is read to its end, an error or the next load
  /// ends the load, or abort() is called. Otherwise it is not read after this call, even if that
  /// fails.
  void load(std::istream& stream, ZRNode* parent = nullptr);
  /// From the input that the host has given to getParser().
  void load();
  /// Loads everything at once, in pull mode too.
  void loadXml(const UnicodeString& text, ZRNode* parent = nullptr);

  /// In pull mode, which applies from the next load on, load() builds nothing: nodes are made as
  /// they are asked for. The host may remove what it has processed, so that memory stays flat. If
  /// it removes and releases an element that is still loading, the rest of that is skipped.
  bool getPullMode() const { return pullMode_; }
  void setPullMode(bool pullMode) { pullMode_ = pullMode; }

  /// Builds one element or text and returns it; null when loading has ended. Calls from several
  /// threads take turns.
  ZRNode* loadNextNode();
  /// The node built last, or being loaded into; null when loading has ended.
  ZRNode* getLastLoadingNode() const;
  /// Ends loading. The open elements remain isLoading().
  void abort();

  /// The library's own parser, unless another was set. It keeps its settings from load to load.
  ZRXmlParser* getParser();
  /// Clears the document's URI. Null brings back a parser of the library's own.
  void setParser(ZRXmlParser* parser);

  /// For an HTTP address this asks the server, and follows its redirections.
  void setBaseUri(const UnicodeString& uri);
  bool isBaseUriSpecified() const { return !baseUri_.isEmpty(); }
  /// Where the document was loaded from, or else its base URI.
  UnicodeString getDocumentUri() const { return documentUri_.isEmpty() ? baseUri_ : documentUri_; }

  // Saving `node`, or with null the whole document, after an XML declaration; ZRXmlSerializer tells
  // about encodings and errors. An attribute is written as the text of its value, a compound as one
  // attribute "name.member" for each member; null, arrays and objects are left out. So is what XML
  // cannot write, though the tree keeps it: an attribute whose name is no XML name, and at the top
  // of a document anything but the first element, white space and processing instructions. An error
  // once the output is open also drops the serializer, which lets go of the output first.

  void save(const UnicodeString& fileName, ZRNode* node,
            const UnicodeString& encoding = ZREmptyString::EMPTY_VALUE,
            const UnicodeString& processingInstruction = ZREmptyString::EMPTY_VALUE);
  void save(std::ostream& stream, ZRNode* node, const UnicodeString& encoding,
            const UnicodeString& processingInstruction = ZREmptyString::EMPTY_VALUE);
  void save(const UnicodeString& comment, const UnicodeString& docType, std::ostream& stream,
            ZRNode* node, const UnicodeString& encoding);
  /// Only the document itself gets a declaration.
  UnicodeString saveXml(ZRNode* node = nullptr);

  /// Saving in pieces, without holding the whole tree: the start tag of the document element, any
  /// number of subtrees, and the end. No other save may come in between.
  void saveDocumentElement(const UnicodeString& fileName);
  void saveDocumentElement(std::ostream& stream);
  void saveChildElement(ZRNode* node);
  void closeDocumentElement();

  /// The library's own serializer, unless another was set.
  ZRXmlSerializer* getSerializer();
  void setSerializer(ZRXmlSerializer* serializer) { serializer_ = serializer; }

private:
  friend class TreeBuilder;
  friend class NodeInternals;

  struct PoolCloser {
    void operator()(NodePool* pool) const;
  };

  bool isSelf(const ZRNode* node) const { return !node || node == this; }
  void endUnfinishedLoad();
  void doLoad(ZRNode* parent, bool pull);
  /// Where the factory makes the library's own nodes: while a load builds the whole tree, the
  /// storage they share; else null, for the heap.
  NodePool* poolForNodes() const { return pool_.get(); }

  template <class Prolog>
  void saveWhole(ZRNode* node, const Prolog& writeProlog);
  void saveWithInstruction(ZRNode* node, const UnicodeString& processingInstruction);
  void saveDocumentStart();
  void doSave(ZRNode* node, bool startTagOnly = false);

  ZRSharedNameTableRef nameTable_;
  ZRPtr<ZRXmlParser> parser_;
  ZRPtr<ZRXmlSerializer> serializer_;
  UnicodeString baseUri_;
  UnicodeString documentUri_;
  // Shared with the running step, whose hooks may abort it or start another load.
  std::shared_ptr<TreeBuilder> treeBuilder_;
  bool pullMode_ = false;
  // Open while a load builds the whole tree. In pull mode the host frees the nodes as it goes, and
  // they return to the heap one by one.
  std::unique_ptr<NodePool, PoolCloser> pool_;
  ZRLock lock_;
};

}  // namespace DAZodadeNS
