#include "dazodade/foundation/error.h"

#include <iterator>

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

// Indexed by ZRErrorFunction. Hosts match on these texts, so the two misspellings stay.
constexpr const char16_t* kFunctionNames[] = {
    u"ZRDocument::loadNextNode",
    u"ZRDocument::doSave",
    u"AttrNodeMap::setNamedItem",
    u"AttrNodeMap::setNamedItemNS",
    u"ZRElement::removeAttributeNode",
    u"ZRNode::setNodeValue",
    u"ZRNode::insertBefore",
    u"ZRNode::replaceChild",
    u"ZRNode::removeChild",
    u"ZRNode::appendChild",
    u"ZRXmlParserImpl::checkStream",
    u"ZRXmlParserImpl::pushStream",
    u"ZRXmlParserImpl::setInput",
    u"ZRXmlParserImpl::isWhitespace",
    u"ZRXmlParserImpl::isEmptyElementTag",
    u"ZRXmlParserImpl::getAttributeNamespace",
    u"ZRXmlParserImpl::getAttributeName",
    u"ZRXmlParserImpl::getAttributePrefix",
    u"ZRXmlParserImpl::getAttributeValue",
    u"ZRXmlSerializerImpl::setOutput",
    u"ZRXmlSerializerImpl::startDocumen",
    u"ZRXmlSerializerImpl::attributeSub",
    u"ZRXmlSerializerImpl::endTagt",
    nullptr,
    u"ZRXmlSerializerImpl::checkStream",
    u"ZRMSXmlParser",
    u"ZRTempFile",
};
static_assert(std::size(kFunctionNames) == FN_TEMP_FILE + 1);

UnicodeString sentenceEnd(const UnicodeString& detail) {
  return detail.isEmpty() ? UnicodeString(u".") : u": " + detail;
}

UnicodeString usageText(unsigned short code, const UnicodeString& arg, const UnicodeString& arg2) {
  const UnicodeString subject = arg.isEmpty() ? UnicodeString(u"arg") : arg;
  switch (code) {
    case ERR_NULL_ARGUMENT: return subject + u" is null.";
    case ERR_OUT_OF_RANGE: return u"Argument is out of range.";
    case ERR_WRONG_DOCUMENT: return subject + u" is created from a different document.";
    case ERR_NOT_AN_ATTRIBUTE: return subject + u" is not an ZRAttr object.";
    case ERR_ATTRIBUTE_IN_USE:
      return subject + u" is an ZRAttr that is already an attribute of another ZRElement object.";
    case ERR_NOT_A_CHILD: return subject + u" is not a child of this node.";
    case ERR_INVALID_OPERATION: return u"Cannot set a value on node type" + sentenceEnd(arg);
    case ERR_MISPLACED_START_DOCUMENT:
      return u"startDocument() must be called just after setOutput().";
    case ERR_MISPLACED_ATTRIBUTE: return u"attribute() must be called just after startTag().";
    case ERR_UNEXPECTED_END_TAG: return u"Unexpected endTag().";
    case ERR_END_TAG_MISMATCH:
      return u"End tag '" + arg + u"' does not match the start tag '" + arg2 + u"'.";
    case ERR_UNEXPECTED_DOCDECL: return u"Unexpected docdecl().";
    case ERR_UNSUPPORTED_NODE_TYPE: return u"Unsupported node type.";
    default: return u"ZRErrorCodeCOMMON";
  }
}

UnicodeString errorText(unsigned short code, const UnicodeString& arg, const UnicodeString& arg2) {
  switch (code) {
    case ERR_CANNOT_OPEN_FILE: return u"Cannot open file: " + arg;
    case ERR_UNEXPECTED_END_OF_INPUT: return u"Unexpected end of input stream" + sentenceEnd(arg);
    case ERR_OUTPUT_NOT_SET: return u"Output stream is not set.";
    case ERR_INPUT_STREAM: return u"Input stream error" + sentenceEnd(arg);
    case ERR_OUTPUT_STREAM: return u"Output stream error.";
    case ERR_CANNOT_REMOVE_TEMP_FILE: return u"Cannot remove temporary file: " + arg;
    case ERR_CANNOT_CREATE_TEMP_FILE: return u"Cannot create temporary file: " + arg;
    default: return u"SYSTEM ERROR: " + usageText(code, arg, arg2);
  }
}

}  // namespace

ZRErrorLevel getErrorLevel(unsigned short code) {
  // Each milder level has all the bits of the one before it, and one more.
  for (const ZRErrorLevel level : {LEVEL_INFORMATION, LEVEL_WARNING, LEVEL_RECOVERABLE})
    if ((code & level) == level) return level;
  return LEVEL_FATAL;
}

ZRError::ZRError(unsigned short code, const UnicodeString& rawMessage, const UnicodeString& source,
                 int line, int column, const UnicodeString& uri)
    : errorCode_(code),
      rawMessage_(rawMessage),
      source_(source),
      lineNumber_(line),
      columnNumber_(column),
      uri_(uri) {}

ZRError::ZRError(const std::bad_alloc& /*cause*/, const UnicodeString& source)
    : errorCode_(ERR_OUT_OF_MEMORY), rawMessage_(u"Out of memory."), source_(source) {}

ZRError::ZRError(const std::exception& cause, const UnicodeString& source)
    : errorCode_(ERR_CPP_EXCEPTION),
      rawMessage_(u"C++ exception: " + UnicodeString(cause.what())),
      source_(source) {}

UnicodeString ZRError::getPositionDescription() const {
  UnicodeString position;
  if (lineNumber_ != NO_POSITION) position += u"Line " + decimalText(lineNumber_) + u", ";
  if (columnNumber_ != NO_POSITION) position += u"Col " + decimalText(columnNumber_) + u", ";
  return position + uri_;
}

UnicodeString ZRError::getMessage() const {
  const UnicodeString position = getPositionDescription();
  return position.isEmpty() ? rawMessage_ : rawMessage_ + u"\n" + position;
}

void ZRError::setMessage(const UnicodeString& text) {
  rawMessage_ = text;
  const UnicodeString position = getPositionDescription();
  if (!position.isEmpty() && rawMessage_.endsWith(u"\n" + position))
    rawMessage_.truncate(rawMessage_.length() - position.length() - 1);
}

void ZRError::appendMessage(const UnicodeString& text) {
  if (text.isEmpty()) return;
  rawMessage_ = rawMessage_.isEmpty() ? text : rawMessage_ + u"\n" + text;
}

void ZRError::throwFatalError() const {
  if (errorCode_ != ERR_NONE && getErrorLevel(errorCode_) == LEVEL_FATAL) throw *this;
}

void throwCommonError(unsigned short code, int functionId, const UnicodeString& arg,
                      const UnicodeString& arg2) {
  throw ZRError(code, errorText(code, arg, arg2), getErrorFunctionName(functionId),
                ZRError::NO_POSITION, ZRError::NO_POSITION, ZREmptyString::EMPTY_VALUE);
}

UnicodeString getErrorFunctionName(int functionId) {
  if (functionId < 0 || functionId >= std::ssize(kFunctionNames)) return {};
  const char16_t* name = kFunctionNames[functionId];
  return name ? u"DAZodadeNS::" + UnicodeString(name) : UnicodeString();
}

}  // namespace DAZodadeNS
