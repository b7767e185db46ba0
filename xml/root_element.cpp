/*
 * Finds out what kind of document an input holds by parsing no further than its first start tag.
 * The getRootParser() functions set up a lenient parser and return it standing on that tag, or
 * null if there is none. The other functions read the names, and for stylesheets the attributes,
 * from the parser at that point, so it must not be advanced in between.
 */
#include <istream>
#include <memory>
#include <sstream>

#include "dazodade/xml/xml_util.h"

namespace DAZodadeNS {
namespace {

ZRPtr<ZRXmlParser> createForgivingParser() {
  ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  for (const ZRXmlParser::Feature feature :
       {ZRXmlParser::IGNORE_EXTERNAL_DTD, ZRXmlParser::IGNORE_UNDEFINED_ENTITIES,
        ZRXmlParser::ALLOW_UNDECLARED_PREFIX, ZRXmlParser::ALLOW_UNKNOWN_ENCODING})
    parser->setFeature(feature, true);
  return parser;
}

// Events before the root, such as comments, are skipped. Reaching the end without a start tag
// gives null, which callers have to expect.
ZRPtr<ZRXmlParser> advanceToRoot(const ZRPtr<ZRXmlParser>& parser) {
  while (parser->next() != ZRXmlParser::END_DOCUMENT)
    if (parser->getEventType() == ZRXmlParser::START_TAG) return parser;
  return {};
}

// Returns the namespace and sets localName in either case: without a parser both are empty, so no
// old value is left in localName.
ZRName namesOfRoot(ZRName& localName, ZRXmlParser* parser) {
  localName = parser ? parser->getName() : ZRName();
  return parser ? parser->getNamespace() : ZRName();
}

// Both name and namespace have to match, so a plain version attribute without the XSLT namespace
// does not count.
bool hasXslVersion(ZRXmlParser& parser) {
  for (int i = 0; i < parser.getAttributeCount(); ++i)
    if (parser.getAttributeName(i) == NAME_VERSION &&
        parser.getAttributeNamespace(i) == NAME_NS_XSLT)
      return true;
  return false;
}

}  // namespace

ZRPtr<ZRXmlParser> ZRXmlUtil::getRootParser(std::istream& stream, const ZRUri::ContentInfo* info,
                                            const UnicodeString& extension) {
  const ZRPtr<ZRXmlParser> parser = createForgivingParser();
  parser->setStreamType(info, extension);
  parser->setInput(stream, {}, {});
  return advanceToRoot(parser);
}

ZRPtr<ZRXmlParser> ZRXmlUtil::getRootParser(const UnicodeString& uri) {
  if (uri.isEmpty()) return {};
  const ZRPtr<ZRXmlParser> parser = createForgivingParser();
  parser->setInput(uri, {}, {});
  return advanceToRoot(parser);
}

ZRName ZRXmlUtil::getRootName(ZRName& localName, std::istream& stream,
                              const ZRUri::ContentInfo* info, const UnicodeString& extension) {
  return namesOfRoot(localName, getRootParser(stream, info, extension));
}

ZRName ZRXmlUtil::getRootName(ZRName& localName, const UnicodeString& uri) {
  return namesOfRoot(localName, getRootParser(uri));
}

ZRName ZRXmlUtil::getXSLStylesheetNamespace(ZRName& localName, std::istream& stream) {
  const ZRPtr<ZRXmlParser> parser = getRootParser(stream, nullptr, {});
  const ZRName ns = namesOfRoot(localName, parser);
  // A formatting-objects root that carries the XSLT version attribute is itself a stylesheet in
  // simplified form, so the XSLT namespace is reported while localName remains that of the root.
  // Without a parser ns is empty, and the first test fails before the parser is dereferenced.
  const bool isLiteralResult =
      ns == NAME_NS_XSL_FO && localName == NAME_ROOT && hasXslVersion(*parser);
  return isLiteralResult ? ZRName(NAME_NS_XSLT) : ns;
}

ZRName ZRXmlUtil::getXSLStylesheetNamespace(ZRName& localName, const UnicodeString& uri) {
  ZRUri::ContentInfo info;
  const std::unique_ptr<std::istream> stream(ZRUri(uri).getIStream(&info, nullptr, false));
  std::istringstream nothing;
  // If the URI yields no stream, an empty one takes its place, and the parser is run on that.
  return getXSLStylesheetNamespace(localName, stream ? *stream : nothing);
}

}  // namespace DAZodadeNS
