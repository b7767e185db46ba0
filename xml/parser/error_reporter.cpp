/*
 * Turns an error code and up to two arguments into a message, and either hands it to the host's
 * callback or throws it. report() has the text put together from a table of pieces; for a throw it
 * also appends where the parser stands, which describePosition() reads live from the event and
 * input that the reporter refers to. Since report() comes back once a callback has returned, its
 * callers need a way to go on from the error.
 */
#include "xml/parser/error_reporter.h"

#include "foundation/text.h"
#include "xml/event_names.h"
#include "xml/parser/input_stack.h"

namespace DAZodadeNS::markup {
namespace {

// A row needs its first piece. Those it leaves out are null, which tells messageText() how many
// arguments the text takes.
struct Message {
  ZRXmlErrorCode code;
  /// The arguments go between the pieces.
  const char16_t* pieces[3];
};

// The table is searched from the top, so if a code stood here twice, the first row would win. The
// recoverable codes that fatalForm() maps need no rows of their own.
constexpr Message kMessages[] = {
    {ERR_XML_MISSING_END_TAG, {u"Missing end tag."}},
    {ERR_XML_SECOND_ROOT, {u"Only one top level element is allowed."}},
    {ERR_XML_INVALID_DOCTYPE_NAME, {u"Invalid root tag name after '<!DOCTYPE'."}},
    {ERR_XML_INVALID_START_TAG_NAME, {u"Invalid start tag name."}},
    {ERR_XML_INVALID_END_TAG_NAME, {u"Invalid end tag name."}},
    {ERR_XML_END_TAG_MISMATCH, {u"End tag '", u"' does not match the start tag '", u"'."}},
    {ERR_XML_UNDECLARED_PREFIX, {u"Undeclared namespace prefix: ", u""}},
    {ERR_XML_DUPLICATE_ATTRIBUTE, {u"Duplicate attribute: ", u""}},
    {ERR_XML_INVALID_ATTRIBUTE_NAME, {u"Invalid attribute name: ", u""}},
    {ERR_XML_MISSING_EQUALS, {u"Missing '=' after attribute name."}},
    {ERR_XML_ATTRIBUTES_NOT_SEPARATED, {u"Missing whitespace between attributes."}},
    {ERR_XML_UNEXPECTED_CHARACTER, {u"Unexpected character: ", u""}},
    {ERR_XML_UNEXPECTED_WHITESPACE, {u"Unexpected whitespace after '", u"'."}},
    {ERR_XML_TOP_LEVEL_TEXT, {u"Unexpected text at top level of the document: ", u""}},
    {ERR_XML_UNEXPECTED_SECTION, {u"Unexpected '<![", u"'."}},
    {ERR_XML_CDATA_END_IN_TEXT, {u"Unexpected ']]>'."}},
    {ERR_XML_UNCLOSED_CDATA,
     {u"Unexpected end of input while looking for CDATA section terminator ']]>'."}},
    {ERR_XML_UNCLOSED_COMMENT,
     {u"Unexpected end of input while looking for comment terminator '-->'."}},
    {ERR_XML_HYPHENS_IN_COMMENT, {u"Unexpected character after -- in comment"}},
    {ERR_XML_MISPLACED_DOCTYPE, {u"Unexpected DOCTYPE declaration outside of prolog."}},
    {ERR_XML_SECOND_DOCTYPE, {u"Cannot have multiple DOCTYPE declarations."}},
    {ERR_XML_MISSING_WHITESPACE, {u"Missing whitespace after '", u"'."}},
    {ERR_XML_MISSING_EXTERNAL_ID, {u"ExternalID is expected after '", u"'."}},
    {ERR_XML_MISSING_PUBLIC_ID, {u"PubidLiteral is expected after '", u"'."}},
    {ERR_XML_MISSING_SYSTEM_ID, {u"SystemLiteral is expected after '", u"'."}},
    {ERR_XML_UNCLOSED_DECLARATION, {u"Unexpected end of input in ", u" declaration."}},
    {ERR_XML_EMPTY_ENTITY_NAME, {u"Empty entity name."}},
    {ERR_XML_INVALID_ENTITY_REFERENCE, {u"Invalid character in entity reference: ", u";"}},
    {ERR_XML_UNDEFINED_PARAMETER_ENTITY, {u"Reference to undefined entity: %", u";"}},
    {ERR_XML_UNDEFINED_GENERAL_ENTITY, {u"Reference to undefined entity: &", u";"}},
    {ERR_XML_MISSING_ENTITY_NAME, {u"Entity name is expected after '", u"'."}},
    {ERR_XML_MISSING_NDATA, {u"NDATA is expected after '", u"'."}},
    {ERR_XML_MISPLACED_XML_DECL, {u"Unexpected XML declaration."}},
    {ERR_XML_MISSING_VERSION, {u"Missing 'version=' after '<?xml ' in XML declaration."}},
    {ERR_XML_DECL_MISSING_EQUALS, {u"Missing '=' after '", u"' in XML declaration."}},
    {ERR_XML_DECL_WHITESPACE_AFTER, {u"Missing whitespace after '", u"' in XML declaration."}},
    {ERR_XML_DECL_WHITESPACE_BEFORE, {u"Missing whitespace before '", u"' in XML declaration."}},
    {ERR_XML_UNSUPPORTED_VERSION, {u"Unsupported XML version: ", u""}},
    {ERR_XML_INVALID_STANDALONE, {u"Invalid standalone declaration in XML declaration."}},
    {ERR_XML_INVALID_CDATA_START, {u"Invalid syntax in CDATA section."}},
    {ERR_XML_INVALID_COMMENT_START, {u"Invalid syntax in comment."}},
    {ERR_XML_UNKNOWN_DECLARATION, {u"Unexpected '<!", u"'."}},
    {ERR_XML_RESERVED_PI_TARGET, {u"The name 'xml' must be lower case: <?", u""}},
    {ERR_XML_PI_TARGET_NOT_SEPARATED, {u"Missing whitespace after PI target: <?", u""}},
    {ERR_XML_UNCLOSED_PI, {u"Unexpected end of input while looking for PI terminator '?>'."}},
    {ERR_XML_MISSING_QUOTE, {u"Missing quotation character (\" or ')."}},
    {ERR_XML_UNCLOSED_LITERAL,
     {u"Unexpected end of input while looking for literal terminator (", u")."}},
    {ERR_XML_LESS_THAN_IN_VALUE, {u"Unexpected '<' in attribute value."}},
    {ERR_XML_WHITESPACE_IN_CHAR_REFERENCE,
     {u"Unexpected whitespace in character reference: &#", u";"}},
    {ERR_XML_INVALID_CHAR_REFERENCE, {u"Invalid character in character reference: &#", u";"}},
    {ERR_XML_REFERENCE_TO_NON_CHARACTER, {u"Invalid unicode character: &#", u";"}},
    {ERR_XML_INVALID_CHARACTER, {u"Invalid character."}},
    {ERR_XML_UNKNOWN_ENCODING, {u"Unknown or unsupported encoding: ", u"."}},
    {ERR_XML_NOT_XML, {u"No-XML document."}},
    {ERR_XML_ENCODING_CONFLICT, {u"Conflict encoding: ", u"."}},
    {ERR_XML_RESERVED_NAMESPACE, {u"Invalid namespace declaration: ", u""}},
};

// Both forms of an error share one message. ERR_XML_RECOVERABLE_END_TAG is thrown as
// ERR_XML_END_TAG_MISMATCH, but a callback gets the recoverable code as it is. Codes without a
// second form pass unchanged.
ZRXmlErrorCode fatalForm(ZRXmlErrorCode code) {
  switch (code) {
    case ERR_XML_RECOVERABLE_END_TAG: return ERR_XML_END_TAG_MISMATCH;
    case ERR_XML_RECOVERABLE_PARAMETER_ENTITY: return ERR_XML_UNDEFINED_PARAMETER_ENTITY;
    case ERR_XML_RECOVERABLE_GENERAL_ENTITY: return ERR_XML_UNDEFINED_GENERAL_ENTITY;
    default: return code;
  }
}

// Puts `first` after the first piece and `second` after the second. ERR_XML_END_TAG_MISMATCH with
// "b" and "a" gives: End tag 'b' does not match the start tag 'a'.
UnicodeString messageText(ZRXmlErrorCode code, std::u16string_view first,
                          std::u16string_view second) {
  for (const auto& [known, pieces] : kMessages) {
    if (known != code) continue;
    std::u16string text = pieces[0];
    // The test is for a null pointer, not for an empty piece: a row whose text ends with its
    // argument still needs a second piece, or the argument would be dropped.
    if (pieces[1]) text.append(first).append(pieces[1]);
    if (pieces[2]) text.append(second).append(pieces[2]);
    return toUnicodeString(text);
  }
  // Reached for a code that has no row, such as ERR_XML_EXPANSION_LIMIT; the arguments are then
  // left out.
  return u"XML parser error.";
}

ZRError makeError(ZRXmlErrorCode code, const UnicodeString& message) {
  return {code, message, u"DAZodadeNS::ZRXmlParserImpl", ZRError::NO_POSITION, ZRError::NO_POSITION,
          {}};
}

}  // namespace

void ErrorReporter::report(ZRXmlErrorCode code, std::u16string_view first,
                           std::u16string_view second) {
  const UnicodeString message = messageText(fatalForm(code), first, second);
  // These are the errors that InputStack::admit() raises. While an external DTD is read they still
  // reach the callback, and others are thrown; readDtd() sets the flag for that.
  const bool isExpansionError = code == ERR_XML_RECURSIVE_ENTITY || code == ERR_XML_EXPANSION_LIMIT;
  if (!settings_.callback || (settings_.callbackTakesOnlyExpansionErrors && !isExpansionError)) {
    // What is thrown has the fatal code and the position in its text; the callback gets the bare
    // message.
    ZRError error = makeError(fatalForm(code), message);
    error.appendMessage(describePosition());
    throw ZRError(error);
  }
  // Set before the call, so that it holds even if the callback throws. readDtd() relies on it to
  // keep a DTD with errors out of the shared cache.
  hasReported_ = true;
  settings_.callback(makeError(code, message), settings_.userData);
}

UnicodeString ErrorReporter::describePosition() const {
  if (settings_.features[ZRXmlParser::NO_POSITION_DESCRIPTION]) return {};
  UnicodeString text = kEventNames[event_];
  // An input opened from a bare stream has no system identifier, so its base URI stands in.
  const UnicodeString& uri = input_.systemId().isEmpty() ? input_.baseUri() : input_.systemId();
  if (!uri.isEmpty()) text += u", '" + uri + u"'";
  const auto [line, column] = input_.position();
  if (line != ZRError::NO_POSITION) text += u", Line " + decimalText(line);
  if (column != ZRError::NO_POSITION) text += u", Col " + decimalText(column);
  return text + u".";
}

}  // namespace DAZodadeNS::markup
