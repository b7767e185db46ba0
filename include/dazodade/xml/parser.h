#pragma once

#include <iosfwd>

#include "dazodade/export.h"
#include "dazodade/foundation/error.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/uri.h"

namespace DAZodadeNS {

/// The codes of the parse errors.
enum ZRXmlErrorCode : unsigned short {
  ERR_XML_MISSING_END_TAG = 129,
  ERR_XML_SECOND_ROOT = 130,
  ERR_XML_INVALID_DOCTYPE_NAME = 131,
  ERR_XML_INVALID_START_TAG_NAME = 132,
  ERR_XML_INVALID_END_TAG_NAME = 133,
  ERR_XML_END_TAG_MISMATCH = 134,
  ERR_XML_UNDECLARED_PREFIX = 135,
  ERR_XML_DUPLICATE_ATTRIBUTE = 136,
  ERR_XML_INVALID_ATTRIBUTE_NAME = 137,
  ERR_XML_MISSING_EQUALS = 138,
  ERR_XML_ATTRIBUTES_NOT_SEPARATED = 139,
  ERR_XML_UNEXPECTED_CHARACTER = 140,
  ERR_XML_UNEXPECTED_WHITESPACE = 141,
  ERR_XML_TOP_LEVEL_TEXT = 142,
  ERR_XML_UNEXPECTED_SECTION = 143,
  ERR_XML_CDATA_END_IN_TEXT = 144,
  ERR_XML_UNCLOSED_CDATA = 145,
  ERR_XML_UNCLOSED_COMMENT = 146,
  ERR_XML_HYPHENS_IN_COMMENT = 147,
  ERR_XML_MISPLACED_DOCTYPE = 148,
  ERR_XML_SECOND_DOCTYPE = 149,
  ERR_XML_MISSING_WHITESPACE = 150,
  ERR_XML_MISSING_EXTERNAL_ID = 151,
  ERR_XML_MISSING_PUBLIC_ID = 152,
  ERR_XML_MISSING_SYSTEM_ID = 153,
  ERR_XML_UNCLOSED_DECLARATION = 154,
  ERR_XML_EMPTY_ENTITY_NAME = 155,
  ERR_XML_INVALID_ENTITY_REFERENCE = 156,
  ERR_XML_UNDEFINED_PARAMETER_ENTITY = 157,
  ERR_XML_UNDEFINED_GENERAL_ENTITY = 158,
  ERR_XML_MISSING_ENTITY_NAME = 159,
  ERR_XML_MISSING_NDATA = 160,
  ERR_XML_MISPLACED_XML_DECL = 161,
  ERR_XML_MISSING_VERSION = 162,
  ERR_XML_DECL_MISSING_EQUALS = 163,
  ERR_XML_DECL_WHITESPACE_AFTER = 164,
  ERR_XML_DECL_WHITESPACE_BEFORE = 165,
  ERR_XML_UNSUPPORTED_VERSION = 166,
  ERR_XML_INVALID_STANDALONE = 167,
  ERR_XML_INVALID_CDATA_START = 168,
  ERR_XML_INVALID_COMMENT_START = 169,
  ERR_XML_UNKNOWN_DECLARATION = 170,
  ERR_XML_RESERVED_PI_TARGET = 171,
  ERR_XML_PI_TARGET_NOT_SEPARATED = 172,
  ERR_XML_UNCLOSED_PI = 173,
  ERR_XML_MISSING_QUOTE = 174,
  ERR_XML_UNCLOSED_LITERAL = 175,
  ERR_XML_LESS_THAN_IN_VALUE = 176,
  ERR_XML_WHITESPACE_IN_CHAR_REFERENCE = 177,
  ERR_XML_INVALID_CHAR_REFERENCE = 178,
  ERR_XML_REFERENCE_TO_NON_CHARACTER = 179,
  ERR_XML_INVALID_CHARACTER = 180,
  ERR_XML_UNKNOWN_ENCODING = 181,
  ERR_XML_NOT_XML = 182,
  /// An entity refers to itself, directly or through others.
  ERR_XML_RECURSIVE_ENTITY = 183,
  /// The entities have expanded to more than both 8 Mi characters and 100 times the input.
  ERR_XML_EXPANSION_LIMIT = 184,
  ERR_XML_ENCODING_CONFLICT = 185,
  /// A declaration binds xml to another namespace, another prefix or the default namespace to the
  /// XML namespace or to that of xmlns, or declares xmlns (Namespaces in XML 1.0, section 3). A
  /// callback that lets it pass leaves the declaration unmade.
  ERR_XML_RESERVED_NAMESPACE = 186,

  /// Only an error callback sees these three. Thrown, they are 134, 157 and 158.
  ERR_XML_RECOVERABLE_END_TAG = 513,
  ERR_XML_RECOVERABLE_PARAMETER_ENTITY = 514,
  ERR_XML_RECOVERABLE_GENERAL_ENTITY = 515,
};

/// A pull parser: it turns an XML or HTML input into events, which the caller takes one at a time.
/// The getters describe the current event until the next pull.
///
///     ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
///     parser->setInput(u"book.xml", u"", u"");
///     while (parser->next() != ZRXmlParser::END_DOCUMENT) ...
///
/// A parse error is thrown as a ZRError, after which the parser is good only for new input; or it
/// goes to the error callback, and parsing continues. Misuse, and an input that cannot be opened or
/// read, are always thrown. A parser serves one thread at a time.
///
/// The comments describe the library's own parser. It does not validate and supplies no attribute
/// defaults, but **it does open the external entities and the DTD that a document names.**
class ZR_API ZRXmlParser : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRXmlParser, ZRRCObject, 0x34a5686c)

  enum EventType : int {
    START_DOCUMENT = 0,
    END_DOCUMENT = 1,
    START_TAG = 2,
    END_TAG = 3,
    TEXT = 4,
    // Only nextToken() gives the rest.
    CDSECT = 5,
    ENTITY_REF = 6,
    IGNORABLE_WHITESPACE = 7,
    PROCESSING_INSTRUCTION = 8,
    COMMENT = 9,
    DOCDECL = 10,
  };

  /// All are off in a new parser.
  enum Feature : int {
    /// The DTD is not read, and selects no built-in entity set. External entities are still read.
    IGNORE_EXTERNAL_DTD = 0,
    /// An undefined entity is empty, and so is an external parameter entity that does not open.
    IGNORE_UNDEFINED_ENTITIES = 1,
    /// The namespace of an attribute with an undeclared prefix is that prefix.
    ALLOW_UNDECLARED_PREFIX = 2,
    /// An external DTD that cannot be opened or parsed is passed over.
    IGNORE_DTD_ERRORS = 3,
    /// An unknown encoding leaves the current one in place.
    ALLOW_UNKNOWN_ENCODING = 4,
    /// Anything but the Unicode forms, US-ASCII, the ISO 8859 parts and, for an HTML page,
    /// windows-1252 is reported as unknown.
    BUILTIN_ENCODINGS_ONLY = 5,
    /// getPositionDescription() is empty, and so thrown errors name no position.
    NO_POSITION_DESCRIPTION = 6,
  };

  /// The error carries no position: the callback may ask the parser for it. It may throw, which
  /// stops the parsing, but must not pull from the parser or change its input.
  using ErrorCallback = void (*)(const ZRError& error, void* userData);

  ~ZRXmlParser() override = default;

  /// A number that is no Feature is ignored, and reads as off.
  virtual void setFeature(Feature feature, bool on) = 0;
  virtual bool getFeature(Feature feature) = 0;

  /// Tells, before setInput(), what decides between XML and HTML: the content type in `info`, which
  /// may be null, and the file extension with its full stop.
  virtual void setStreamType(const ZRUri::ContentInfo* /*info*/,
                             const UnicodeString& /*extension*/) {}
  /// A null callback makes parse errors be thrown again.
  virtual void setCallbackError(ErrorCallback /*callback*/, void* /*userData*/) {}

  /// Ends the previous input and opens `uri`, which becomes the final address if a download is
  /// redirected. `encoding` and `baseUri` may be empty; a byte-order mark overrides the former.
  virtual void setInput(ZRUri& uri, const UnicodeString& encoding,
                        const UnicodeString& baseUri) = 0;
  /// The stream stays the caller's, and must live while events are pulled. The parser reads a block
  /// ahead of the current event.
  virtual void setInput(std::istream& stream, const UnicodeString& encoding,
                        const UnicodeString& baseUri) = 0;
  /// `uri` may also be a local path.
  void setInput(const UnicodeString& uri, const UnicodeString& encoding,
                const UnicodeString& baseUri);
  /// Closes what the parser has opened. From then on it is at the end of its input.
  virtual void closeStream() = 0;
  /// The canonical name of the encoding last selected or detected.
  virtual UnicodeString getInputEncoding() = 0;

  /// Defines or redefines a general entity of the current input. The text is read as markup.
  virtual void defineEntityReplacementText(ZRName name, const UnicodeString& text) = 0;

  /// The number of declarations on the open element at `depth`; 0 is the document.
  virtual int getNamespaceCount(int depth) const = 0;
  /// The i-th declaration of the innermost element, in the order of the prefixes' numbers.
  virtual ZRName getNamespacePrefix(int i) = 0;
  virtual ZRName getNamespaceUri(int i) = 0;
  /// That of the element, at START_TAG and END_TAG.
  virtual ZRName getNamespace() = 0;
  virtual ZRName getNamespace(ZRName prefix) = 0;
  /// An element counts from its START_TAG through its END_TAG.
  virtual int getDepth() const = 0;

  /// For example: START_TAG, 'file:///in.xml', Line 12, Col 7.
  virtual UnicodeString getPositionDescription() = 0;
  /// Those of the last character read, which may lie just beyond the event; -1 before the first.
  virtual int getLineNumber() const = 0;
  virtual int getColumnNumber() const = 0;

  /// Throws except at TEXT, CDSECT and IGNORABLE_WHITESPACE.
  virtual bool isWhitespace() const = 0;
  /// At ENTITY_REF this is the replacement text, and bogus if the entity is undefined.
  virtual UnicodeString getText() = 0;
  /// The local name of the element, or the name of the entity: "#xA0" for a character reference.
  virtual ZRName getName() = 0;
  virtual ZRName getPrefix() = 0;
  /// Throws except at START_TAG. An END_TAG follows an empty-element tag too.
  virtual bool isEmptyElementTag() const = 0;

  /// -1 except at START_TAG. Namespace declarations count as attributes.
  virtual int getAttributeCount() const = 0;
  /// These throw for an index out of range. An attribute without a prefix has no namespace.
  virtual ZRName getAttributeNamespace(int i) = 0;
  virtual ZRName getAttributeName(int i) = 0;
  virtual ZRName getAttributePrefix(int i) = 0;
  /// Bogus if there is none. Here an attribute without a prefix is in the *default* namespace.
  virtual UnicodeString getAttributeValue(ZRName ns, ZRName name) = 0;
  virtual UnicodeString getAttributeValue(int i) = 0;

  virtual EventType getEventType() = 0;
  /// Gives START_TAG, END_TAG, TEXT and at last END_DOCUMENT, again and again. Entities are
  /// expanded, and all character data between two tags is one TEXT.
  virtual EventType next() = 0;
  /// Gives every token by itself, and expands no entity in content.
  virtual EventType nextToken() = 0;

  /// While an external entity is read, this is the entity's.
  virtual UnicodeString getBaseUri() { return {}; }
  /// Makes the entities of MathML known in the current input.
  virtual void addMathMLEntityMap() {}
  /// Starts again from the first byte. The input must be able to seek, and a file must not have
  /// been closed yet: see setAutoClose().
  virtual void rewind() {}
  /// Whether END_DOCUMENT calls closeStream(). It does unless told otherwise.
  virtual void setAutoClose(bool /*autoClose*/) {}

  /// The syntax may be settled as late as the root element. XHTML counts as XML.
  virtual bool isXML() const { return false; }
  virtual bool isHTMLSyntax() const { return false; }
  virtual bool isXHTMLSyntax() const { return false; }
  /// The `type` "html" or "xhtml" forces that syntax, "auto" (the default) or the empty name lets
  /// the input decide, and any other means XML. When the input decides, the `streamType` "html"
  /// (the default) goes by the file extension, and "xhtml" by the namespace of the root element.
  virtual void setParserType(ZRName /*type*/, ZRName /*streamType*/) {}
  /// The encoding of HTML that declares none.
  virtual void setHtmlDefaultCharset(const UnicodeString& /*charset*/) {}
  /// From the content information of the input, or from an HTML meta element.
  virtual UnicodeString getLanguage() { return {}; }

  /// The text of a MathML entity, or the empty text. It stays valid while the library is loaded.
  /// Any thread may call this.
  static const UnicodeString& getMathMLEntity(const UnicodeString& name);

protected:
  ZRXmlParser() = default;
};

}  // namespace DAZodadeNS
