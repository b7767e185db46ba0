#pragma once

#include <optional>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/io/temp_file.h"
#include "dazodade/platform/msxml.h"
#include "dazodade/xml/namespaces.h"
#include "dazodade/xml/parser.h"

namespace DAZodadeNS {

using platform::IXMLDOMDocument;
using platform::IXMLDOMDocument2;

enum ZRMSXmlErrorCode : unsigned short {
  ERR_MSXML_CREATE_INSTANCE = 113,
  ERR_MSXML_COM = 114,
  ERR_MSXML_PARSE = 115,
};

enum MSXMLTYPE : int {
  MSXML_3 = 1,
  MSXML_4 = 2,
  MSXML_5 = 3,
  MSXML_6 = 4,
};

/// A version of MSXML.
struct MSXMLGUID {
  const platform::ClassId* domDocument;
  const platform::ClassId* xslTemplate;
  MSXMLTYPE type;
};

/// The second parser, for ZRDocument::setParser(). It has MSXML load the whole input in setInput(),
/// which is where parse errors are thrown, and then walks the result from its root element on.
///
/// It reads XML only, from a file, HTTP or a stream, and uses neither the encoding nor the base URI
/// given to it. It knows the features IGNORE_EXTERNAL_DTD and IGNORE_DTD_ERRORS, calls no error
/// callback, gives no ENTITY_REF, IGNORABLE_WHITESPACE or DOCDECL, and has a line and column only
/// after a parse error.
class ZR_API ZRMSXmlParser : public ZRXmlParser {
public:
  ZR_DECLARE_TYPE(ZRMSXmlParser, ZRXmlParser, 0x7608ea26)

  ZRMSXmlParser();
  ~ZRMSXmlParser() override;

  /// Makes a document of the newest version up to `maxType`, and returns that version or null.
  /// `document` holds one reference, which is the caller's; what it held before is released.
  static const MSXMLGUID* searchMSXml(IXMLDOMDocument2*& document, MSXMLTYPE maxType);

  void setFeature(Feature feature, bool on) override;
  bool getFeature(Feature feature) override;

  using ZRXmlParser::setInput;
  void setInput(ZRUri& uri, const UnicodeString& encoding, const UnicodeString& baseUri) override;
  /// Copies the rest of the stream to a temporary file, and loads that.
  void setInput(std::istream& stream, const UnicodeString& encoding,
                const UnicodeString& baseUri) override;
  /// Walks a document that is loaded already, and that must not load again meanwhile.
  virtual void setInput(IXMLDOMDocument* document);
  void closeStream() override;
  UnicodeString getInputEncoding() override { return {}; }
  void defineEntityReplacementText(ZRName /*name*/, const UnicodeString& /*text*/) override {}

  int getNamespaceCount(int depth) const override;
  ZRName getNamespacePrefix(int i) override { return namespaces_.getScopePrefix(i); }
  ZRName getNamespaceUri(int i) override { return namespaces_.getScopeNamespace(i); }
  ZRName getNamespace() override { return atTag() ? namespaces_.getElementNamespace() : ZRName(); }
  ZRName getNamespace(ZRName prefix) override { return namespaces_.lookupNamespaceUri(prefix); }
  int getDepth() const override { return namespaces_.getDepth(); }

  UnicodeString getPositionDescription() override;
  int getLineNumber() const override;
  int getColumnNumber() const override;

  /// Throws except at TEXT.
  bool isWhitespace() const override;
  UnicodeString getText() override;
  ZRName getName() override { return atTag() ? namespaces_.getElementLocalName() : ZRName(); }
  ZRName getPrefix() override { return atTag() ? namespaces_.getElementPrefix() : ZRName(); }
  /// True for any element without content, however it was written.
  bool isEmptyElementTag() const override;

  int getAttributeCount() const override;
  ZRName getAttributeNamespace(int i) override { return attributeAt(i).namespaceUri; }
  ZRName getAttributeName(int i) override { return attributeAt(i).localName; }
  ZRName getAttributePrefix(int i) override { return attributeAt(i).prefix; }
  UnicodeString getAttributeValue(ZRName ns, ZRName name) override;
  UnicodeString getAttributeValue(int i) override { return attributeAt(i).value; }

  EventType getEventType() override { return current_.type; }
  EventType next() override;
  EventType nextToken() override;
  void rewind() override;

private:
  using Node = platform::IXMLDOMNode;

  struct Event {
    EventType type;
    const Node* node = nullptr;
  };

  struct Attribute {
    ZRName prefix;
    ZRName localName;
    ZRName namespaceUri;
    UnicodeString value;
  };

  static Event eventAt(const Node* candidate, const Node* from);

  bool atTag() const { return current_.type == START_TAG || current_.type == END_TAG; }
  const Attribute& attributeAt(int i) const;
  void loadInto(IXMLDOMDocument2& document, const UnicodeString& address);
  void resetWalk(EventType type);
  const Event& nextEvent();
  Event findNextEvent() const;
  void readStartTag(const Node& element);
  void readAttribute(const Node& attribute);

  template <class Action>
  auto translateComErrors(const Action& action);
  [[noreturn]] void throwError(unsigned short code, const UnicodeString& detail);

  ZRPtr<IXMLDOMDocument> document_;
  UnicodeString systemId_;
  ZRTempFile tempFile_;
  std::optional<platform::IXMLDOMParseError> parseError_;
  bool ignoreExternalDtd_ = false;
  bool ignoreDtdErrors_ = false;

  Event current_ = {END_DOCUMENT};
  std::optional<Event> lookahead_;
  UnicodeString text_;
  std::vector<Attribute> attributes_;
  ZRNamespaceManager namespaces_;
};

}  // namespace DAZodadeNS
