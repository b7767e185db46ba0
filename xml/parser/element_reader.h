#pragma once

#include <optional>

#include "dazodade/xml/namespaces.h"

#include "xml/parser/html_rules.h"
#include "xml/parser/scanner.h"
#include "xml/parser/tag_attributes.h"

namespace DAZodadeNS::markup {

/// Reads start and end tags, and keeps track of the open elements and their namespaces.
///
/// In HTML a tag may imply others, which come first. The tag then waits, with its name read, and is
/// taken up again by the next call. What HTML allows, HtmlRules says.
class ElementReader {
public:
  enum Outcome {
    DONE,
    /// The event is that of an implied tag.
    TAG_WAITS,
    /// There is no event.
    TAG_DROPPED,
  };

  explicit ElementReader(Scanner& scanner)
      : scanner_(scanner), input_(scanner.input()), html_(scanner.input(), scanner.names()) {}

  /// Forgets all that belongs to one input.
  void reset();

  /// After the "<", and after the "</".
  Outcome readStartTag();
  Outcome readEndTag();
  /// The start tag of "html", "head" or "body" that the input has left out.
  void implyElement(ZRName name);

  /// Whether the end tag of the open element follows the "<" that has been read. It stays unread.
  bool isAtEndTag();

  ZRNamespaceManager& scopes() const { return *scopes_; }
  TagAttributes& attributes() { return attributes_; }
  const TagAttributes& attributes() const { return attributes_; }
  /// Of the latest start tag, once it has been read whole.
  bool isEmptyTag() const { return isEmptyTag_; }
  bool hasRoot() const { return hasRoot_; }

  bool hasDoctype() const { return hasDoctype_; }
  void noteDoctype() { hasDoctype_ = true; }
  /// SVG and XLink, in the innermost scope.
  void declareSvgNamespaces();

  const UnicodeString& language() const { return language_; }
  void setLanguage(const UnicodeString& language) { language_ = language; }
  void setHtmlDefaultCharset(const UnicodeString& charset) { html_.setDefaultCharset(charset); }

private:
  bool isHtml() const { return scanner_.syntax().isHtml(); }
  QName openElementName() const {
    return {scopes_->getElementPrefix(), scopes_->getElementLocalName()};
  }

  void beginStartTag();
  QName readTagName(std::u16string_view opener, ZRXmlErrorCode ifMissing);
  void readAttribute();
  void addAttribute(const QName& name, ZRName comparedName);
  void reportInvalidAttributeName();
  bool readStartTagEnd();
  void openElement(const QName& name, bool isEmptyTag);
  void declareImpliedRootNamespaces(ZRName localName);
  void noteRootNamespace(ZRName prefix);
  void noteRootOpened();
  void resolveAttributes();
  ZRName attributeNamespace(ZRName prefix);
  ZRName forgiveUndeclaredPrefix(ZRName prefix);

  Outcome readHtmlStartTag(const QName& name);
  bool impliesOtherTag(ZRName name);
  void openUntaggedElement(ZRName prefix, ZRName localName);
  void readHtmlAttribute();
  void lowerNames(const QName& name);
  bool isVoidWithoutEndTag();
  bool readOwnEndTagName(std::u16string& seen);
  Outcome recoverFromEndTag(const QName& name);

  Scanner& scanner_;
  InputStack& input_;
  HtmlRules html_;
  ZRPtr<ZRNamespaceManager> scopes_ = new ZRNamespaceManager;
  TagAttributes attributes_;
  std::optional<QName> waitingName_;
  bool isEmptyTag_ = false;
  bool hasRoot_ = false;
  bool hasDoctype_ = false;
  // Whether an element was opened as HTML, which puts it in its namespace without a declaration:
  // until the next document, an element without a prefix may be in it though XML is read now.
  bool hasHtmlElements_ = false;

  UnicodeString language_;
};

}  // namespace DAZodadeNS::markup
