#pragma once

#include "dazodade/xml/parser.h"

#include "xml/parser/element_reader.h"
#include "xml/parser/scanner.h"
#include "xml/parser/token_reader.h"

namespace DAZodadeNS {

/// The library's own parser. The work is done in layers, each reading from the one before it:
/// Decoder, InputStack, Scanner, then ElementReader and DtdReader, and at last TokenReader.
class ZRXmlParserImpl final : public ZRXmlParser {
public:
  ZR_DECLARE_TYPE(ZRXmlParserImpl, ZRXmlParser, 0xc6714bc2)

  ZRXmlParserImpl();
  /// All that the parser opens, it opens through `open`, which may refuse.
  explicit ZRXmlParserImpl(markup::Opener open);

  void setFeature(Feature feature, bool on) override;
  bool getFeature(Feature feature) override;
  void setStreamType(const ZRUri::ContentInfo* info, const UnicodeString& extension) override;
  void setCallbackError(ErrorCallback callback, void* userData) override;

  using ZRXmlParser::setInput;
  void setInput(ZRUri& uri, const UnicodeString& encoding, const UnicodeString& baseUri) override;
  void setInput(std::istream& stream, const UnicodeString& encoding,
                const UnicodeString& baseUri) override;
  void closeStream() override;
  UnicodeString getInputEncoding() override { return scanner_.input().encodingName(); }
  void defineEntityReplacementText(ZRName name, const UnicodeString& text) override;

  int getNamespaceCount(int depth) const override;
  ZRName getNamespacePrefix(int i) override { return scopes().getScopePrefix(i); }
  ZRName getNamespaceUri(int i) override { return scopes().getScopeNamespace(i); }
  ZRName getNamespace() override { return isAtTag() ? scopes().getElementNamespace() : ZRName(); }
  ZRName getNamespace(ZRName prefix) override { return scopes().lookupNamespaceUri(prefix); }
  int getDepth() const override { return scopes().getDepth(); }

  UnicodeString getPositionDescription() override { return scanner_.errors().describePosition(); }
  int getLineNumber() const override;
  int getColumnNumber() const override;

  bool isWhitespace() const override;
  UnicodeString getText() override;
  ZRName getName() override;
  ZRName getPrefix() override { return isAtTag() ? scopes().getElementPrefix() : ZRName(); }
  bool isEmptyElementTag() const override;

  int getAttributeCount() const override;
  ZRName getAttributeNamespace(int i) override;
  ZRName getAttributeName(int i) override;
  ZRName getAttributePrefix(int i) override;
  UnicodeString getAttributeValue(ZRName ns, ZRName name) override;
  UnicodeString getAttributeValue(int i) override;

  EventType getEventType() override { return scanner_.event(); }
  EventType next() override;
  EventType nextToken() override;

  UnicodeString getBaseUri() override { return scanner_.input().baseUri(); }
  void addMathMLEntityMap() override { scanner_.entities().addSet(markup::IN_MATHML); }
  void rewind() override;
  void setAutoClose(bool autoClose) override { tokens_.setAutoClose(autoClose); }

  bool isXML() const override { return !isHTMLSyntax(); }
  bool isHTMLSyntax() const override { return scanner_.syntax().isHtml(); }
  bool isXHTMLSyntax() const override { return scanner_.syntax().isXhtml(); }
  void setParserType(ZRName type, ZRName streamType) override;
  void setHtmlDefaultCharset(const UnicodeString& charset) override;
  UnicodeString getLanguage() override { return elements_.language(); }

  /// For the tree's loader: what getText() copies at a TEXT event, and the attributes of a
  /// START_TAG, without a call for each part. Valid until the parser reads on.
  struct LentAttribute {
    ZRName ns;
    ZRName prefix;
    ZRName localName;
    std::u16string_view value;
  };
  std::u16string_view lendText() const { return tokens_.text(); }
  /// getLineNumber() and getColumnNumber(), which count from one place.
  std::pair<int, int> lendPosition() const;
  LentAttribute lendAttribute(int i) const {
    const markup::Attribute& attribute = attributeAt(i, FN_PARSER_GET_ATTRIBUTE_VALUE);
    return {attribute.ns, attribute.name.prefix, attribute.name.localName,
            elements_.attributes().valueOf(attribute)};
  }

private:
  struct StreamType {
    UnicodeString contentType;
    UnicodeString extension;
    UnicodeString language;
  };

  ZRNamespaceManager& scopes() const { return elements_.scopes(); }
  bool isAtTag() const { return scanner_.event() == START_TAG || scanner_.event() == END_TAG; }
  const markup::Attribute& attributeAt(int i, ZRErrorFunction caller) const;
  void applyStreamType(const StreamType& type);
  void resetState();

  markup::Scanner scanner_;
  markup::ElementReader elements_{scanner_};
  markup::TokenReader tokens_{scanner_, elements_};
  // What setStreamType() has said, as opposed to what came with an input.
  StreamType givenType_;
};

}  // namespace DAZodadeNS
