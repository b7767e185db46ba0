// The lenient reading of HTML tags.

#include "foundation/text.h"
#include "xml/parser/element_reader.h"

namespace DAZodadeNS::markup {
namespace {

// One tag can turn up in any number of messages, which must not take quadratic time.
std::u16string abridge(const QName& name) {
  constexpr size_t kLongestPart = 1024;
  std::u16string text(toView(name.prefix.toString()).substr(0, kLongestPart));
  if (!text.empty()) text += u':';
  return text.append(toView(name.localName.toString()).substr(0, kLongestPart));
}

}  // namespace

ElementReader::Outcome ElementReader::readHtmlStartTag(const QName& name) {
  const ZRName lowerName = scanner_.names().lowerCase(name.localName);
  if (name.prefix.isEmpty() && impliesOtherTag(lowerName)) {
    waitingName_ = name;
    return TAG_WAITS;
  }
  scopes_->pushScope();
  if (lowerName == NAME_SVG) declareSvgNamespaces();
  if (lowerName == NAME_MATH) scopes_->declarePrefix(EMPTY_NAME, NAME_NS_MATHML);
  // The root's attribute values are read as HTML too, before its namespace settles the syntax;
  // openElement() merges the set for good if the syntax stays HTML.
  const bool lendsHtml5 = !hasRoot_ && scanner_.entities().addSet(IN_HTML5);
  for (;;) {
    scanner_.skipWhitespace();
    const int c = input_.peek();
    if (c == '>' || c == '/' || c == kEnd) break;
    readHtmlAttribute();
  }
  if (lendsHtml5) scanner_.entities().removeSet(IN_HTML5);
  const bool isEmptyTag = readStartTagEnd();
  if (lowerName == NAME_META) html_.applyMetaElement(attributes_, language_);
  openElement(name, isEmptyTag);
  return DONE;
}

// If so, the event is now that of the other tag.
bool ElementReader::impliesOtherTag(ZRName name) {
  const ZRName open = scopes_->getElementLocalName();
  if (HtmlRules::closesOptionalEndTag(open, name)) {
    scanner_.setEvent(ZRXmlParser::END_TAG);
    return true;
  }
  const bool lacksHtml = scopes_->getDepth() == 0 && name != NAME_HTML &&
                         scanner_.syntax().evidence().document.doctypeNamesHtml;
  const ZRName implied = lacksHtml ? ZRName(NAME_HTML) : HtmlRules::impliedChild(open, name);
  if (!implied.isEmpty()) implyElement(implied);
  return !implied.isEmpty();
}

void ElementReader::openUntaggedElement(ZRName prefix, ZRName localName) {
  beginStartTag();
  scopes_->pushScope();
  scopes_->setScopeElement(prefix, localName, NAME_NS_XHTML);
  hasHtmlElements_ = true;
}

void ElementReader::implyElement(ZRName name) {
  openUntaggedElement(EMPTY_NAME, name);
  if (hasRoot_) return;
  scanner_.entities().addSet(IN_HTML5);
  noteRootOpened();
}

void ElementReader::readHtmlAttribute() {
  QName name = scanner_.readQName();
  if (name.isEmpty() && isQuote(input_.peek())) {
    reportInvalidAttributeName();
  } else if (name.isEmpty()) {
    const std::u16string token = scanner_.readLiteral(LiteralKind::HTML_ATTRIBUTE_NAME);
    name.localName = scanner_.names().internLowerCase(token);
  }
  scanner_.skipWhitespace();
  if (input_.accept(u'=')) {
    scanner_.skipWhitespace();
    scanner_.readLiteral(LiteralKind::ATTRIBUTE_VALUE, attributes_.valueBuffer());
  }
  addAttribute(name, name.prefix.isEmpty() ? scanner_.names().lowerCase(name.localName) : ZRName());
}

// Only now is it known that the element is not foreign, and so has no use for its capitals.
void ElementReader::lowerNames(const QName& name) {
  NameCache& names = scanner_.names();
  scopes_->setScopeElement(name.prefix, names.lowerCase(name.localName), NAME_NS_XHTML);
  for (Attribute& attribute : attributes_)
    if (attribute.name.prefix.isEmpty())
      attribute.name.localName = names.lowerCase(attribute.name.localName);
}

bool ElementReader::isVoidWithoutEndTag() {
  if (!HtmlRules::isVoidElement(scopes_->getElementLocalName())) return false;
  if (!input_.accept(u'<')) return true;
  std::u16string seen = u"<";
  const bool hasEndTag = readOwnEndTagName(seen);
  input_.unread(seen);
  return !hasEndTag;
}

bool ElementReader::isAtEndTag() {
  std::u16string seen;
  bool isEndTag = readOwnEndTagName(seen);
  if (isEndTag) {
    scanner_.readWhitespace(seen);
    isEndTag = input_.peek() == '>';
  }
  input_.unread(seen);
  return isEndTag;
}

// Whether "/" and the name of the open element come next. What is read is added to `seen`.
bool ElementReader::readOwnEndTagName(std::u16string& seen) {
  const auto readsPart = [&](ZRName part) {
    const std::u16string_view own = toView(part.toString());
    const std::u16string_view name = scanner_.readName();
    seen += name;
    return isHtml() ? equalsIgnoringAsciiCase(name, own) : name == own;
  };
  const auto reads = [&](char16_t c) {
    const bool isThere = input_.accept(c);
    if (isThere) seen += c;
    return isThere;
  };
  const auto [prefix, localName] = openElementName();
  return reads(u'/') && (prefix.isEmpty() || (readsPart(prefix) && reads(u':'))) &&
         readsPart(localName) && input_.peek() != ':';
}

ElementReader::Outcome ElementReader::recoverFromEndTag(const QName& name) {
  const QName ending = {name.prefix, scanner_.names().lowerCase(name.localName)};
  const QName open = openElementName();
  if (ending.prefix == open.prefix && ending.localName == open.localName) return DONE;

  const bool isOpen = !ending.isEmpty() && scopes_->isElementOpen(ending.prefix, ending.localName);
  const bool isOptional = HtmlRules::omitsEndTag(open.localName, ending.localName, isOpen);
  if (!isOptional) scanner_.report(ERR_XML_RECOVERABLE_END_TAG, abridge(ending), abridge(open));
  // An end tag for an element further out closes all in between all the same, if not without
  // complaint.
  if (isOptional || isOpen) {
    waitingName_ = name;
    return TAG_WAITS;
  }
  if (ending.isEmpty()) return TAG_DROPPED;

  openUntaggedElement(ending.prefix, ending.localName);
  return DONE;
}

}  // namespace DAZodadeNS::markup
