#include "dazodade/xml/msxml_parser.h"

#include <fstream>
#include <utility>

#include "dazodade/foundation/char.h"
#include "dazodade/foundation/name_table.h"

#include "foundation/scope_exit.h"
#include "foundation/text.h"
#include "platform/file.h"
#include "platform/msxml/document.h"
#include "xml/event_names.h"

namespace DAZodadeNS {
namespace {

using platform::Bstr;
using platform::ClassId;
using platform::IXMLDOMNode;

constexpr ClassId kXslTemplate60 = {"{88D96A08-F192-11D4-A65F-0040963251E5}"};
constexpr ClassId kXslTemplate50 = {"{88D969E8-F192-11D4-A65F-0040963251E5}"};
constexpr ClassId kXslTemplate40 = {"{88D969C3-F192-11D4-A65F-0040963251E5}"};
constexpr ClassId kXslTemplate30 = {"{F5078F36-C551-11D3-89B9-0000F81FE221}"};

constexpr MSXMLGUID kVersions[] = {
    {&platform::kDomDocument60, &kXslTemplate60, MSXML_6},
    {&platform::kDomDocument50, &kXslTemplate50, MSXML_5},
    {&platform::kDomDocument40, &kXslTemplate40, MSXML_4},
    {&platform::kDomDocument30, &kXslTemplate30, MSXML_3},
};

UnicodeString errorText(unsigned short code, const UnicodeString& detail) {
  const auto labelled = [&](const char16_t* label) {
    return detail.isEmpty() ? detail : label + detail;
  };
  switch (code) {
    case ERR_MSXML_CREATE_INSTANCE: return u"MSXML CreateInstance is failed.";
    // Hosts match on this text, so the misspelling stays.
    case ERR_MSXML_COM: return u"MSXML COM interfase exception." + labelled(u"\nDescription :");
    case ERR_MSXML_PARSE: return u"MSXML parse error." + labelled(u"\nReason :");
    default: return u"MSXML parser error.";
  }
}

ZRName nameOf(Bstr text) {
  return text.text ? ZRNameTable::intern({text.text, text.length}) : EMPTY_NAME;
}

std::optional<ZRXmlParser::EventType> eventOf(const IXMLDOMNode& node) {
  switch (node.getNodeType()) {
    case IXMLDOMNode::NODE_ELEMENT: return ZRXmlParser::START_TAG;
    case IXMLDOMNode::NODE_TEXT: return ZRXmlParser::TEXT;
    case IXMLDOMNode::NODE_CDATA_SECTION: return ZRXmlParser::CDSECT;
    case IXMLDOMNode::NODE_PROCESSING_INSTRUCTION: return ZRXmlParser::PROCESSING_INSTRUCTION;
    case IXMLDOMNode::NODE_COMMENT: return ZRXmlParser::COMMENT;
    default: return std::nullopt;
  }
}

bool isCharacterData(ZRXmlParser::EventType type) {
  return type == ZRXmlParser::TEXT || type == ZRXmlParser::CDSECT;
}

bool endsText(ZRXmlParser::EventType type) {
  return type == ZRXmlParser::START_TAG || type == ZRXmlParser::END_TAG ||
         type == ZRXmlParser::END_DOCUMENT;
}

UnicodeString withLineFeeds(const UnicodeString& text) {
  if (text.indexOf(u'\r') < 0) return text;
  UnicodeString result;
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] != u'\r')
      result += text[i];
    else if (text[i + 1] != u'\n')
      result += u'\n';
  }
  return result;
}

void copyToFile(std::istream& source, const UnicodeString& path) {
  const auto file = platform::openFileStream<std::ofstream>(toUtf8(path), std::ios::trunc);
  constexpr size_t kBlockSize = 8192;
  char block[kBlockSize];
  while (*file && source.read(block, sizeof block).gcount() > 0)
    file->write(block, source.gcount());
  if (source.bad()) throwCommonError(ERR_INPUT_STREAM, FN_MSXML_PARSER);
  file->close();
  if (file->fail()) throwCommonError(ERR_OUTPUT_STREAM, FN_MSXML_PARSER);
}

}  // namespace

ZRMSXmlParser::ZRMSXmlParser() = default;
ZRMSXmlParser::~ZRMSXmlParser() = default;

const MSXMLGUID* ZRMSXmlParser::searchMSXml(IXMLDOMDocument2*& document, MSXMLTYPE maxType) {
  for (const MSXMLGUID& version : kVersions) {
    if (version.type > maxType) continue;
    if (document) std::exchange(document, nullptr)->release();
    document = platform::createDomDocument(*version.domDocument);
    if (document) return &version;
  }
  return nullptr;
}

// Errors

void ZRMSXmlParser::throwError(unsigned short code, const UnicodeString& detail) {
  ZRError error(code, errorText(code, detail), getErrorFunctionName(FN_MSXML_PARSER),
                ZRError::NO_POSITION, ZRError::NO_POSITION, ZREmptyString::EMPTY_VALUE);
  error.appendMessage(getPositionDescription());
  throw ZRError(error);
}

template <class Action>
auto ZRMSXmlParser::translateComErrors(const Action& action) {
  try {
    return action();
  } catch (const platform::ComError& error) {
    throwError(ERR_MSXML_COM, toUnicodeString(error.description));
  }
}

UnicodeString ZRMSXmlParser::getPositionDescription() {
  UnicodeString description = kEventNames[current_.type];
  if (!systemId_.isEmpty() && !tempFile_.isTempFile()) description += u", '" + systemId_ + u"'";
  return description + u".";
}

int ZRMSXmlParser::getLineNumber() const {
  return parseError_ ? parseError_->line : ZRError::NO_POSITION;
}

int ZRMSXmlParser::getColumnNumber() const {
  return parseError_ ? parseError_->linepos : ZRError::NO_POSITION;
}

// Input

void ZRMSXmlParser::setFeature(Feature feature, bool on) {
  if (feature == IGNORE_EXTERNAL_DTD) ignoreExternalDtd_ = on;
  if (feature == IGNORE_DTD_ERRORS) ignoreDtdErrors_ = on;
}

bool ZRMSXmlParser::getFeature(Feature feature) {
  return (feature == IGNORE_EXTERNAL_DTD && ignoreExternalDtd_) ||
         (feature == IGNORE_DTD_ERRORS && ignoreDtdErrors_);
}

void ZRMSXmlParser::setInput(ZRUri& uri, const UnicodeString& /*encoding*/,
                             const UnicodeString& /*baseUri*/) {
  closeStream();
  IXMLDOMDocument2* created = nullptr;
  if (!searchMSXml(created, MSXML_4)) throwError(ERR_MSXML_CREATE_INSTANCE, {});
  const auto document = ZRPtr<IXMLDOMDocument2>::adopt(created);
  translateComErrors([&] { loadInto(*document, uri.toString()); });
  setInput(document.get());
  systemId_ = uri.toString();
}

void ZRMSXmlParser::loadInto(IXMLDOMDocument2& document, const UnicodeString& address) {
  document.setAsync(false);
  document.setProperty(u"ServerHTTPRequest", true);
  document.setPreserveWhiteSpace(true);
  document.setValidateOnParse(false);
  document.setResolveExternals(!ignoreExternalDtd_);
  if (document.load(toView(address))) return;
  if (!ignoreExternalDtd_ && ignoreDtdErrors_) {
    document.setResolveExternals(false);
    if (document.load(toView(address))) return;
  }
  parseError_ = document.getParseError();
  throwError(ERR_MSXML_PARSE, toUnicodeString(parseError_->reason));
}

void ZRMSXmlParser::setInput(std::istream& stream, const UnicodeString& encoding,
                             const UnicodeString& baseUri) {
  closeStream();
  ZRTempFile copy(nullptr, "xml", "xml");
  copyToFile(stream, copy.getFileName());
  ZRUri uri(copy.getFileName(), ZRUri::URISTR_BY_SCHEME);
  setInput(uri, encoding, baseUri);
  const UnicodeString name = copy.releaseFileName();
  tempFile_.setFileName(name);
}

void ZRMSXmlParser::setInput(IXMLDOMDocument* document) {
  ZRPtr<IXMLDOMDocument> taken = document;
  closeStream();
  document_ = std::move(taken);
  current_.type = START_DOCUMENT;
}

void ZRMSXmlParser::closeStream() {
  resetWalk(END_DOCUMENT);
  document_.reset();
  systemId_.remove();
  if (tempFile_.isTempFile())
    ZRTempFile::removeTempFile(UnicodeString(tempFile_.releaseFileName()));
}

void ZRMSXmlParser::rewind() {
  resetWalk(START_DOCUMENT);
}

void ZRMSXmlParser::resetWalk(EventType type) {
  current_ = {type};
  lookahead_.reset();
  parseError_.reset();
  text_.remove();
  attributes_.clear();
  while (namespaces_.popScope()) {
  }
}

// The walk

// The event of `candidate`, or if that is null, of what comes after all of `from`. A node that
// gives no event, such as an entity reference, is replaced by its children.
ZRMSXmlParser::Event ZRMSXmlParser::eventAt(const Node* candidate, const Node* from) {
  while (true) {
    if (candidate) {
      if (const auto type = eventOf(*candidate)) return {*type, candidate};
      from = std::exchange(candidate, candidate->getFirstChild());
    } else if (const Node* sibling = from->getNextSibling()) {
      candidate = sibling;
    } else {
      from = from->getParentNode();
      if (!from) return {END_DOCUMENT};
      if (from->getNodeType() == Node::NODE_ELEMENT) return {END_TAG, from};
    }
  }
}

ZRMSXmlParser::Event ZRMSXmlParser::findNextEvent() const {
  const Node* node = current_.node;
  switch (current_.type) {
    case START_DOCUMENT:
      node = document_ ? document_->getDocumentElement() : nullptr;
      return node ? eventAt(node, node) : Event{END_DOCUMENT};
    case END_DOCUMENT: return current_;
    case START_TAG:
      return node->hasChildNodes() ? eventAt(node->getFirstChild(), node) : Event{END_TAG, node};
    default: return eventAt(nullptr, node);
  }
}

const ZRMSXmlParser::Event& ZRMSXmlParser::nextEvent() {
  if (!lookahead_) lookahead_ = translateComErrors([this] { return findNextEvent(); });
  return *lookahead_;
}

ZRXmlParser::EventType ZRMSXmlParser::nextToken() {
  const Event event = nextEvent();
  if (current_.type == END_TAG) namespaces_.popScope();
  current_ = event;
  lookahead_.reset();
  translateComErrors([&] {
    if (event.type == START_TAG) readStartTag(*event.node);
    if (isCharacterData(event.type)) text_ = ZRCStr(event.node->getNodeValue());
    if (event.type == TEXT) text_ = withLineFeeds(text_);
  });
  return event.type;
}

ZRXmlParser::EventType ZRMSXmlParser::next() {
  UnicodeString run;
  while (true) {
    const EventType type = nextToken();
    if (endsText(type)) return type;
    if (isCharacterData(type))
      run += text_;
    else if (run.isEmpty())
      continue;
    current_.type = TEXT;
    if (endsText(nextEvent().type)) break;
  }
  text_ = std::move(run);
  return TEXT;
}

void ZRMSXmlParser::readStartTag(const Node& element) {
  namespaces_.pushScope();
  attributes_.clear();
  for (const Node* attribute : element.getAttributes()) readAttribute(*attribute);
  namespaces_.setScopeElement(nameOf(element.getPrefix()), nameOf(element.getBaseName()),
                              nameOf(element.getNamespaceURI()));
}

void ZRMSXmlParser::readAttribute(const Node& attribute) {
  Attribute record = {nameOf(attribute.getPrefix()), nameOf(attribute.getBaseName()),
                      nameOf(attribute.getNamespaceURI()), ZRCStr(attribute.getNodeValue())};
  const bool declaresDefault = record.prefix.isEmpty() && record.localName == NAME_XMLNS;
  if (declaresDefault || record.prefix == NAME_XMLNS) {
    namespaces_.declarePrefix(declaresDefault ? ZRName() : record.localName, record.value);
    record.namespaceUri = NAME_NS_XMLNS;
  }
  attributes_.push_back(std::move(record));
}

// The current event

int ZRMSXmlParser::getNamespaceCount(int depth) const {
  const ZRNamespaceMap* declarations = namespaces_.getScopeMap(depth);
  return declarations ? declarations->getCount() : 0;
}

bool ZRMSXmlParser::isWhitespace() const {
  if (current_.type != TEXT) throwCommonError(ERR_INVALID_OPERATION, FN_MSXML_PARSER);
  return ZRChar::isEmptyOrWhitespace(text_);
}

UnicodeString ZRMSXmlParser::getText() {
  if (current_.type == TEXT) return text_;
  UnicodeString value;
  if (current_.node) ignoreErrors([&] { value = ZRCStr(current_.node->getNodeValue()); });
  return value;
}

bool ZRMSXmlParser::isEmptyElementTag() const {
  if (current_.type != START_TAG) throwCommonError(ERR_INVALID_OPERATION, FN_MSXML_PARSER);
  return !current_.node->hasChildNodes();
}

int ZRMSXmlParser::getAttributeCount() const {
  return current_.type == START_TAG ? static_cast<int>(attributes_.size()) : -1;
}

const ZRMSXmlParser::Attribute& ZRMSXmlParser::attributeAt(int i) const {
  if (i < 0 || i >= ZRMSXmlParser::getAttributeCount())
    throwCommonError(ERR_OUT_OF_RANGE, FN_MSXML_PARSER);
  return attributes_[i];
}

UnicodeString ZRMSXmlParser::getAttributeValue(ZRName ns, ZRName name) {
  if (current_.type != START_TAG) throwCommonError(ERR_OUT_OF_RANGE, FN_MSXML_PARSER);
  for (const Attribute& attribute : attributes_)
    if (attribute.localName == name && namespaces_.lookupNamespaceUri(attribute.prefix) == ns)
      return attribute.value;
  return ZRBogusString::BOGUS_VALUE;
}

}  // namespace DAZodadeNS
