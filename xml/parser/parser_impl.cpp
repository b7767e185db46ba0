/*
 * Puts the parser's public calls onto its layers. Setting an input clears the state of the last
 * one, opens the source, chooses the encoding and then tells the syntax what is known of the type.
 * After that, next() and nextToken() let TokenReader move on, and the event reached is read back
 * from the scanner. The getters keep no results of their own: they read the token, the attributes
 * and the scopes as the last event left them. Settings and givenType_ outlive an input.
 */
#include "xml/parser/parser_impl.h"

#include "dazodade/xml/xml_util.h"

#include "foundation/numeric.h"
#include "foundation/text.h"
#include "xml/parser/self_contained_parser.h"

namespace DAZodadeNS {
namespace {

using namespace markup;

// Guards the index into the settings' features: setFeature() ignores a value outside the range,
// and getFeature() gives false for it.
bool isFeature(ZRXmlParser::Feature feature) {
  return feature >= 0 && feature <= ZRXmlParser::NO_POSITION_DESCRIPTION;
}

OpenedResource openNothing(const ZRUri& /*uri*/) {
  return {};
}

}  // namespace

OpenedResource markup::openResource(const ZRUri& uri) {
  return openUri(uri, nullptr, nullptr);
}

ZRPtr<ZRXmlParser> ZRXmlUtil::createXmlParser() {
  return new ZRXmlParserImpl;
}

// The opener gives an empty resource for every address, so switching IGNORE_EXTERNAL_DTD off later
// would still load nothing.
ZRPtr<ZRXmlParser> markup::createSelfContainedParser() {
  ZRPtr<ZRXmlParser> parser = new ZRXmlParserImpl(openNothing);
  parser->setFeature(ZRXmlParser::IGNORE_EXTERNAL_DTD, true);
  return parser;
}

void ZRXmlParser::setInput(const UnicodeString& uri, const UnicodeString& encoding,
                           const UnicodeString& baseUri) {
  // The overload takes a ZRUri that it may change after a redirect, hence the local; the caller's
  // string keeps the address as it was given.
  ZRUri address(uri);
  setInput(address, encoding, baseUri);
}

ZRXmlParserImpl::ZRXmlParserImpl() : ZRXmlParserImpl(openResource) {}

// elements_ and tokens_ are then built from scanner_ by their member initialisers, so scanner_
// must stay declared before them.
ZRXmlParserImpl::ZRXmlParserImpl(Opener open) : scanner_({open}, Scanner::DOCUMENT) {}

void ZRXmlParserImpl::setFeature(Feature feature, bool on) {
  if (isFeature(feature)) scanner_.settings().features[feature] = on;
}

bool ZRXmlParserImpl::getFeature(Feature feature) {
  return isFeature(feature) && scanner_.isOn(feature);
}

void ZRXmlParserImpl::setStreamType(const ZRUri::ContentInfo* info,
                                    const UnicodeString& extension) {
  // Without `info` the content type and language of an earlier call stay, while the extension is
  // replaced in any case. After `text/html`, a call with null and `xml` leaves `text/html` with
  // the extension `xml`.
  if (info) {
    givenType_.contentType = toLowerCase(info->contentType);
    givenType_.language = info->contentLanguage;
  }
  givenType_.extension = toLowerCase(extension);
  applyStreamType(givenType_);
}

void ZRXmlParserImpl::applyStreamType(const StreamType& type) {
  elements_.setLanguage(type.language);
  scanner_.syntax().revise([&](auto& evidence) {
    evidence.contentType = type.contentType;
    evidence.extension = type.extension;
  });
}

void ZRXmlParserImpl::setCallbackError(ErrorCallback callback, void* userData) {
  scanner_.settings().callback = callback;
  scanner_.settings().userData = userData;
}

void ZRXmlParserImpl::setParserType(ZRName type, ZRName streamType) {
  scanner_.syntax().revise([=](auto& evidence) {
    evidence.parserType = type;
    evidence.streamType = streamType;
  });
}

void ZRXmlParserImpl::setHtmlDefaultCharset(const UnicodeString& charset) {
  elements_.setHtmlDefaultCharset(charset);
}

void ZRXmlParserImpl::resetState() {
  // Comes before the entities are reset, because the input may still be inside one of them.
  scanner_.input().leaveEntities();
  scanner_.setEvent(START_DOCUMENT);
  scanner_.entities().reset();
  // Clears only what the document itself has shown. The content type, the extension and the types
  // from setParserType() stay in the evidence, which is why rewind() need not apply them again.
  scanner_.syntax().revise([](auto& evidence) { evidence.document = {}; });
  elements_.reset();
  tokens_.reset();
}

void ZRXmlParserImpl::setInput(ZRUri& uri, const UnicodeString& encoding,
                               const UnicodeString& baseUri) {
  // Happens before opening, so if the new input throws, the state of the previous document is
  // already gone.
  resetState();
  InputStack& input = scanner_.input();
  const ZRUri::ContentInfo info = input.open(uri, baseUri);
  input.requireContent();
  input.selectEncoding(encoding);
  const UnicodeString& givenType = givenType_.contentType;
  // A content type from setStreamType() wins over that of the source, but the language and
  // extension are the source's own. The extension is read only now, as open() may have changed
  // `uri`. givenType_ is left alone, so nothing from this source carries over to the next input.
  applyStreamType({givenType.isEmpty() ? toLowerCase(info.contentType) : givenType,
                   toLowerCase(uri.getExtension()), info.contentLanguage});
}

void ZRXmlParserImpl::setInput(std::istream& stream, const UnicodeString& encoding,
                               const UnicodeString& baseUri) {
  resetState();
  InputStack& input = scanner_.input();
  input.open(stream, baseUri);
  input.requireContent();
  input.selectEncoding(encoding);
  applyStreamType(givenType_);
}

void ZRXmlParserImpl::closeStream() {
  // Must come before close(), while the characters that the token's text may refer to are still
  // there.
  tokens_.detachText();
  scanner_.input().close();
}

void ZRXmlParserImpl::rewind() {
  resetState();
  scanner_.input().rewind();
}

void ZRXmlParserImpl::defineEntityReplacementText(ZRName name, const UnicodeString& text) {
  scanner_.entities().define(toView(name.toString()), toView(text));
}

ZRXmlParser::EventType ZRXmlParserImpl::next() {
  tokens_.next();
  return scanner_.event();
}

ZRXmlParser::EventType ZRXmlParserImpl::nextToken() {
  tokens_.nextToken();
  return scanner_.event();
}

int ZRXmlParserImpl::getNamespaceCount(int depth) const {
  const ZRNamespaceMap* map = scopes().getScopeMap(depth);
  return map ? map->getCount() : 0;
}

int ZRXmlParserImpl::getLineNumber() const {
  // A count too large for int is held at the limit instead of wrapping to a negative number.
  return saturatingCast<int>(scanner_.input().position().line);
}

std::pair<int, int> ZRXmlParserImpl::lendPosition() const {
  const auto position = scanner_.input().position();
  return {saturatingCast<int>(position.line), saturatingCast<int>(position.column)};
}

int ZRXmlParserImpl::getColumnNumber() const {
  return saturatingCast<int>(scanner_.input().position().column);
}

bool ZRXmlParserImpl::isWhitespace() const {
  const EventType event = scanner_.event();
  if (event != TEXT && event != CDSECT && event != IGNORABLE_WHITESPACE)
    throwCommonError(ERR_INVALID_OPERATION, FN_PARSER_IS_WHITESPACE);
  return isAllWhitespace(tokens_.text());
}

UnicodeString ZRXmlParserImpl::getText() {
  // A character reference has no entity name, so its text is returned like that of other events. A
  // named entity is looked up at the time of the call; if it has no replacement the result is
  // bogus, which differs from an empty replacement.
  if (scanner_.event() != ENTITY_REF || tokens_.entityName().empty())
    return toUnicodeString(tokens_.text());
  const auto replacement = scanner_.lookupEntity(EntityKind::GENERAL, tokens_.entityName());
  if (!replacement) return ZRBogusString::BOGUS_VALUE;
  return toUnicodeString(replacement->text);
}

ZRName ZRXmlParserImpl::getName() {
  if (isAtTag()) return scopes().getElementLocalName();
  if (scanner_.event() != ENTITY_REF) return {};
  // With neither a name nor text, this interns an empty view and so gives the null name.
  if (!tokens_.entityName().empty() || tokens_.text().empty())
    return scanner_.names().intern(tokens_.entityName());
  // Two units are enough for any character: D801 DC00 is read as the one character 0x10400, whose
  // hex digits then follow `#x` in the name.
  const UChar32 character = toUnicodeString(tokens_.text().substr(0, U16_MAX_LENGTH)).char32At(0);
  return scanner_.names().intern(u"#x" + hexText(character));
}

bool ZRXmlParserImpl::isEmptyElementTag() const {
  if (scanner_.event() != START_TAG)
    throwCommonError(ERR_INVALID_OPERATION, FN_PARSER_IS_EMPTY_ELEMENT_TAG);
  return elements_.isEmptyTag();
}

int ZRXmlParserImpl::getAttributeCount() const {
  return scanner_.event() == START_TAG ? static_cast<int>(elements_.attributes().size()) : -1;
}

const Attribute& ZRXmlParserImpl::attributeAt(int i, ZRErrorFunction caller) const {
  // Away from a START_TAG the count is -1, so every index is refused. `caller` is the public
  // function that the error names.
  if (i < 0 || i >= getAttributeCount()) throwCommonError(ERR_OUT_OF_RANGE, caller);
  return elements_.attributes()[i];
}

ZRName ZRXmlParserImpl::getAttributeNamespace(int i) {
  return attributeAt(i, FN_PARSER_GET_ATTRIBUTE_NAMESPACE).ns;
}

ZRName ZRXmlParserImpl::getAttributeName(int i) {
  return attributeAt(i, FN_PARSER_GET_ATTRIBUTE_NAME).name.localName;
}

ZRName ZRXmlParserImpl::getAttributePrefix(int i) {
  return attributeAt(i, FN_PARSER_GET_ATTRIBUTE_PREFIX).name.prefix;
}

UnicodeString ZRXmlParserImpl::getAttributeValue(int i) {
  const Attribute& attribute = attributeAt(i, FN_PARSER_GET_ATTRIBUTE_VALUE);
  return toUnicodeString(elements_.attributes().valueOf(attribute));
}

// An attribute that is absent gives the bogus value, so it can be told from one with an empty
// value. The overload that takes an index throws instead.
UnicodeString ZRXmlParserImpl::getAttributeValue(ZRName ns, ZRName name) {
  if (scanner_.event() != START_TAG)
    throwCommonError(ERR_OUT_OF_RANGE, FN_PARSER_GET_ATTRIBUTE_VALUE);
  for (const Attribute& attribute : elements_.attributes())
    if (attribute.name.localName == name && getNamespace(attribute.name.prefix) == ns)
      return toUnicodeString(elements_.attributes().valueOf(attribute));
  return ZRBogusString::BOGUS_VALUE;
}

}  // namespace DAZodadeNS
