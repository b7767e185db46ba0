#pragma once

#include <iosfwd>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/uri.h"
#include "dazodade/xml/parser.h"
#include "dazodade/xml/serializer.h"

namespace DAZodadeNS {

/// The factories, a quick look at the root element of an input, and qualified names. Any thread may
/// call these.
class ZR_API ZRXmlUtil {
public:
  /// The library's own XML and HTML parser.
  static ZRPtr<ZRXmlParser> createXmlParser();
  static ZRPtr<ZRXmlSerializer> createXmlSerializer();

  /// A parser that stands on the start tag of the root element, or null if there is no element or
  /// `uri` is empty. It skips the external DTD, and forgives undefined entities, undeclared
  /// prefixes of attributes and unknown encodings; other errors are thrown.
  static ZRPtr<ZRXmlParser> getRootParser(std::istream& stream, const ZRUri::ContentInfo* info,
                                          const UnicodeString& extension);
  static ZRPtr<ZRXmlParser> getRootParser(const UnicodeString& uri);

  /// Returns the namespace of the root element; both names are empty if there is none. Names that
  /// are not built in outlive the call only if the caller holds the shared name table.
  static ZRName getRootName(ZRName& localName, std::istream& stream, const ZRUri::ContentInfo* info,
                            const UnicodeString& extension);
  static ZRName getRootName(ZRName& localName, const UnicodeString& uri);

  /// As getRootName(), but an fo:root with an xsl:version attribute is a style sheet, and gives the
  /// XSLT namespace.
  static ZRName getXSLStylesheetNamespace(ZRName& localName, std::istream& stream);
  static ZRName getXSLStylesheetNamespace(ZRName& localName, const UnicodeString& uri);

  /// A qualified name is split at its first colon.
  static ZRName getPrefixFromQName(ZRName qualifiedName);
  static UnicodeString getPrefixFromQNameStr(const UnicodeString& qualifiedName);
  static ZRName getLocalPartFromQName(ZRName qualifiedName);
  static UnicodeString getLocalPartFromQNameStr(const UnicodeString& qualifiedName);

  static ZRName makeQName(ZRName prefix, ZRName localName);
  static UnicodeString makeQNameStr(const UnicodeString& prefix, const UnicodeString& localName);
  /// A form for messages: "{namespace}:name", or the usual name if it is "xml:" or "xmlns".
  static UnicodeString makeNSQNameStr(const UnicodeString& namespaceUri,
                                      const UnicodeString& localName);
};

}  // namespace DAZodadeNS
