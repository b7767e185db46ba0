#pragma once

#include <iosfwd>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/string.h"

namespace DAZodadeNS {

/// Writes XML, call by call in document order, and declares the namespaces that it needs.
///
///     ZRPtr<ZRXmlSerializer> out = ZRXmlUtil::createXmlSerializer();
///     out->setOutput(std::cout, u"UTF-8");
///     out->startDocument(u"", u"");
///     out->startTag(NAME_NS_SVG, EMPTY_NAME, NAME_TEXT).text(u"1 < 2");
///     out->endDocument();
///
/// The output is UTF-8; if the encoding names ASCII or Shift_JIS, it is ASCII with character
/// references. No line break is added, and control characters that XML forbids are dropped. Only
/// text, attribute values and namespaces are escaped: the caller answers for names, comments,
/// instructions and the document type.
///
/// What a call writes is in the stream when it returns; a start tag gets its declarations and its
/// ">" from the next call. Calls out of order, and a stream that fails, throw a ZRError; the next
/// setOutput() then gives the failed output up without another. A serializer serves one thread at
/// a time.
class ZR_API ZRXmlSerializer : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRXmlSerializer, ZRRCObject, 0x5dcee8f5)

  ~ZRXmlSerializer() override;

  /// Closes the previous output and starts afresh. The file is created or emptied.
  virtual void setOutput(const UnicodeString& fileName, const UnicodeString& encoding) = 0;
  /// The stream must live until endDocument(), the next setOutput() or the serializer's end.
  virtual void setOutput(std::ostream& stream, const UnicodeString& encoding) = 0;

  /// Writes the XML declaration, right after setOutput() or not at all. Either text may be empty.
  virtual void startDocument(const UnicodeString& encoding, const UnicodeString& standalone) = 0;
  /// Ends the open elements, flushes, and closes the output. It throws if anything was lost.
  virtual void endDocument() = 0;

  /// Declares a prefix on the start tag that must follow.
  virtual void setPrefix(ZRName prefix, ZRName ns) = 0;
  /// A prefix that stands for `ns` here, or the empty name. With `generate`, one is made up and
  /// declared on the open start tag if `ns` has none and is not the default namespace.
  virtual ZRName getPrefix(ZRName ns, bool generate) = 0;

  /// The number of open elements, and the names of the innermost.
  virtual int getDepth() = 0;
  virtual ZRName getNamespace() = 0;
  virtual ZRName getName() = 0;

  /// The forms without a prefix take that of getPrefix(ns, true).
  virtual ZRXmlSerializer& startTag(ZRName ns, ZRName prefix, ZRName name) = 0;
  virtual ZRXmlSerializer& startTag(ZRName ns, ZRName name) = 0;
  /// A namespace declaration goes after the other attributes, unless it is in effect already. An
  /// attribute in a namespace is always written with a prefix, made up if need be, because the
  /// default namespace does not apply to attributes.
  virtual ZRXmlSerializer& attribute(ZRName ns, ZRName prefix, ZRName name,
                                     const UnicodeString& value) = 0;
  virtual ZRXmlSerializer& attribute(ZRName ns, ZRName name, const UnicodeString& value) = 0;
  /// The names must be those of the innermost open element.
  virtual ZRXmlSerializer& endTag(ZRName ns, ZRName name) = 0;

  virtual ZRXmlSerializer& text(const UChar* buffer, int start, int length) = 0;
  virtual ZRXmlSerializer& text(const UnicodeString& text) = 0;
  /// The section is interrupted around what it cannot hold.
  virtual void cdsect(const UnicodeString& text) = 0;
  virtual void entityRef(const UnicodeString& name) = 0;
  virtual void processingInstruction(const UnicodeString& text) = 0;
  virtual void comment(const UnicodeString& text) = 0;
  /// What follows "<!DOCTYPE". Allowed between startDocument() and the first element or text.
  virtual void docdecl(const UnicodeString& text) = 0;
  virtual void ignorableWhitespace(const UnicodeString& text) = 0;

  /// Closes an open start tag too.
  virtual void flush() = 0;

  /// A text for startDocument() to write as a comment after the declaration.
  virtual void setGenerator(const UnicodeString& /*text*/) {}

protected:
  ZRXmlSerializer() = default;
};

}  // namespace DAZodadeNS
