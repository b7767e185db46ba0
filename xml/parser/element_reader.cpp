// Tags by the rules of XML. What HTML adds to them is in element_reader_html.cpp.

#include "xml/parser/element_reader.h"

#include <utility>

#include "foundation/text.h"

namespace DAZodadeNS::markup {

void ElementReader::reset() {
  // A DOCTYPE may have declared namespaces in the document's own scope.
  if (hasDoctype_) scopes_ = new ZRNamespaceManager;
  while (scopes_->popScope()) continue;
  attributes_.clear();
  waitingName_.reset();
  isEmptyTag_ = hasRoot_ = hasDoctype_ = hasHtmlElements_ = false;
  html_.reset();
}

void ElementReader::beginStartTag() {
  scanner_.setEvent(ZRXmlParser::START_TAG);
  isEmptyTag_ = false;
  attributes_.clear();
}

ElementReader::Outcome ElementReader::readStartTag() {
  beginStartTag();
  if (hasRoot_ && scopes_->getDepth() == 0) scanner_.report(ERR_XML_SECOND_ROOT);
  const QName name = readTagName(u"<", ERR_XML_INVALID_START_TAG_NAME);
  if (!hasRoot_) {
    const bool isCalledHtml = equalsIgnoringAsciiCase(toView(name.localName.toString()), u"html");
    scanner_.syntax().revise([=](auto& facts) { facts.document.rootIsCalledHtml = isCalledHtml; });
  }
  if (isHtml()) return readHtmlStartTag(name);

  scopes_->pushScope();
  while (scanner_.skipWhitespace() && input_.peek() != '>' && input_.peek() != '/') readAttribute();
  openElement(name, readStartTagEnd());
  return DONE;
}

QName ElementReader::readTagName(std::u16string_view opener, ZRXmlErrorCode ifMissing) {
  if (waitingName_) return *std::exchange(waitingName_, std::nullopt);
  if (scanner_.skipWhitespace()) scanner_.report(ERR_XML_UNEXPECTED_WHITESPACE, opener);
  const QName name = scanner_.readQName();
  if (name.isEmpty()) scanner_.report(ifMissing);
  return name;
}

void ElementReader::readAttribute() {
  const QName name = scanner_.readQName();
  if (name.isEmpty()) reportInvalidAttributeName();
  scanner_.skipWhitespace();
  if (input_.get() != '=') scanner_.report(ERR_XML_MISSING_EQUALS);
  scanner_.skipWhitespace();
  scanner_.readLiteral(LiteralKind::ATTRIBUTE_VALUE, attributes_.valueBuffer());
  addAttribute(name, name.localName);
}

void ElementReader::reportInvalidAttributeName() {
  scanner_.report(ERR_XML_INVALID_ATTRIBUTE_NAME, scanner_.readLiteral(LiteralKind::INVALID_NAME));
}

void ElementReader::addAttribute(const QName& name, ZRName comparedName) {
  Attribute& attribute = attributes_.add(name);
  if ((name.prefix.isEmpty() ? comparedName : name.prefix) != NAME_XMLNS) return;
  attribute.ns = NAME_NS_XMLNS;
  const ZRName prefix = name.prefix.isEmpty() ? ZRName() : name.localName;
  const ZRName ns = scanner_.names().intern(attributes_.valueOf(attribute));
  // xml keeps its namespace, which no other prefix may have; xmlns is never declared, and its
  // namespace is bound to no other prefix, whose attributes would then be declarations.
  if (prefix == NAME_XMLNS || ns == NAME_NS_XMLNS || (prefix == NAME_XML) != (ns == NAME_NS_XML))
    scanner_.report(ERR_XML_RESERVED_NAMESPACE, name.toText());
  else
    scopes_->declarePrefix(prefix, ns);
}

// Returns whether it is an empty-element tag.
bool ElementReader::readStartTagEnd() {
  const int c = input_.get();
  if (c == '>') return false;
  if (c == '/') {
    const int next = input_.get();
    if (ZRChar::isWhitespace(next))
      scanner_.report(ERR_XML_UNEXPECTED_WHITESPACE, u"/");
    else if (next != '>')
      scanner_.reportUnexpected(next);
    return true;
  }
  if (ZRChar::isNCNameStartChar(c))
    scanner_.report(ERR_XML_ATTRIBUTES_NOT_SEPARATED);
  else
    scanner_.reportUnexpected(c);
  return false;
}

void ElementReader::openElement(const QName& name, bool isEmptyTag) {
  if (scopes_->getDepth() == 1) declareImpliedRootNamespaces(name.localName);
  if (!hasRoot_) noteRootNamespace(name.prefix);

  // An element without a prefix is in the default namespace, which most documents never declare:
  // then it needs no look-up. (HTML may have put an element in its namespace without one.)
  if (isHtml()) hasHtmlElements_ = true;
  const bool hasNoNamespace =
      name.prefix.isEmpty() && !scopes_->hasDefaultDeclarations() && !hasHtmlElements_;
  ZRName ns = hasNoNamespace ? ZRName() : scopes_->lookupNamespaceUri(name.prefix);
  if (ns.isEmpty() && !name.prefix.isEmpty()) ns = forgiveUndeclaredPrefix(name.prefix);
  if (ns == NAME_NS_XHTML && isHtml()) {
    lowerNames(name);
    isEmptyTag = isEmptyTag || isVoidWithoutEndTag();
  } else {
    scopes_->setScopeElement(name.prefix, name.localName, ns);
  }

  if (!hasRoot_) noteRootOpened();
  resolveAttributes();
  isEmptyTag_ = isEmptyTag;
}

// Graphics often come without their declarations.
void ElementReader::declareImpliedRootNamespaces(ZRName localName) {
  if (localName != NAME_SVG && localName != NAME_CHART) return;
  if (scopes_->getDefaultNamespace().isEmpty())
    scopes_->declarePrefix(EMPTY_NAME, localName == NAME_SVG ? NAME_NS_SVG : NAME_NS_DROVEX);
  if (scopes_->lookupNamespaceUri(NAME_XLINK).isEmpty())
    scopes_->declarePrefix(NAME_XLINK, NAME_NS_XLINK);
}

void ElementReader::declareSvgNamespaces() {
  scopes_->declarePrefix(EMPTY_NAME, NAME_NS_SVG);
  scopes_->declarePrefix(NAME_XLINK, NAME_NS_XLINK);
}

// This settles the syntax.
void ElementReader::noteRootNamespace(ZRName prefix) {
  const ZRName ns = scopes_->lookupNamespaceUri(prefix);
  scanner_.syntax().revise([=](auto& evidence) { evidence.document.rootNamespace = ns; });
  if (scanner_.syntax().isXhtml()) scanner_.entities().addSet(IN_HTML4);
  if (!isHtml()) return;
  scanner_.entities().addSet(IN_HTML5);
  if (ns.isEmpty()) scopes_->declarePrefix(prefix, NAME_NS_XHTML);
}

void ElementReader::noteRootOpened() {
  hasRoot_ = true;
  const bool isMath = scopes_->getElementLocalName() == NAME_MATH &&
                      scopes_->getElementNamespace() == NAME_NS_MATHML;
  if (isMath && !hasDoctype_ && !scanner_.isOn(ZRXmlParser::IGNORE_EXTERNAL_DTD))
    scanner_.entities().addSet(IN_MATHML);
  if (isHtml()) html_.applyDefaultCharset();
}

void ElementReader::resolveAttributes() {
  DuplicateFinder finder(attributes_);
  size_t index = 0;
  for (Attribute& attribute : attributes_) {
    const ZRName prefix = attribute.name.prefix;
    if (!prefix.isEmpty() && attribute.ns.isEmpty()) attribute.ns = attributeNamespace(prefix);
    if (finder.isDuplicate(index++))
      scanner_.report(ERR_XML_DUPLICATE_ATTRIBUTE, attribute.name.toText());
  }
}

ZRName ElementReader::attributeNamespace(ZRName prefix) {
  const ZRName ns = scopes_->lookupNamespaceUri(prefix);
  if (!ns.isEmpty()) return ns;
  if (scanner_.isOn(ZRXmlParser::ALLOW_UNDECLARED_PREFIX)) return prefix;
  return forgiveUndeclaredPrefix(prefix);
}

// Once a callback has let it pass, the prefix stands for its own namespace, as it does for an
// attribute where undeclared prefixes are allowed. A name with a prefix and no namespace could
// not be saved as XML.
ZRName ElementReader::forgiveUndeclaredPrefix(ZRName prefix) {
  scanner_.report(ERR_XML_UNDECLARED_PREFIX, toView(prefix.toString()));
  return prefix;
}

ElementReader::Outcome ElementReader::readEndTag() {
  scanner_.setEvent(ZRXmlParser::END_TAG);
  const QName name = readTagName(u"</", ERR_XML_INVALID_END_TAG_NAME);
  Outcome outcome = DONE;
  if (name.localName != scopes_->getElementLocalName() ||
      name.prefix != scopes_->getElementPrefix()) {
    if (isHtml() && scopes_->lookupNamespaceUri(name.prefix) == NAME_NS_XHTML)
      outcome = recoverFromEndTag(name);
    else
      scanner_.report(ERR_XML_END_TAG_MISMATCH, name.toText(), openElementName().toText());
  }
  if (outcome == TAG_WAITS) return outcome;
  scanner_.skipWhitespace();
  scanner_.expect(u'>');
  // A stray end tag of HTML has become an empty element.
  isEmptyTag_ = scanner_.event() == ZRXmlParser::START_TAG;
  // An end tag outside all elements closes nothing, so that the events balance whatever the input.
  return scopes_->getDepth() == 0 ? TAG_DROPPED : outcome;
}

}  // namespace DAZodadeNS::markup
