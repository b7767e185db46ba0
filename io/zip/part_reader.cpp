#include "io/zip/part_reader.h"

#include <istream>

#include "xml/parser/parser_impl.h"

namespace DAZodadeNS {
namespace {

std::unique_ptr<std::istream> openNothing(ZRUri& /*uri*/, ZRUri::ContentInfo* /*info*/,
                                          bool /*follow*/) {
  return nullptr;
}

}  // namespace

bool PartReader::read(ZRZipFileEntry* part, const std::function<bool(PartReader&)>& visit) try {
  if (!part) return false;
  const std::unique_ptr<std::istream> stream(part->getUncompressedStream(true));
  const ZRPtr<ZRXmlParser> parser = new ZRXmlParserImpl(openNothing);
  parser->setFeature(ZRXmlParser::IGNORE_EXTERNAL_DTD, true);
  parser->setInput(*stream, ZREmptyString::EMPTY_VALUE, ZREmptyString::EMPTY_VALUE);

  PartReader reader(*parser);
  while (parser->next() != ZRXmlParser::END_DOCUMENT)
    if (parser->getEventType() == ZRXmlParser::START_TAG && !visit(reader)) return false;
  return true;
} catch (...) {
  return false;
}

const UnicodeString& PartReader::namespaceUri() const {
  return parser_.getNamespace().toString();
}

const UnicodeString& PartReader::name() const {
  return parser_.getName().toString();
}

int PartReader::depth() const {
  return parser_.getDepth();
}

UnicodeString PartReader::attribute(const UnicodeString& localName) const {
  // In this look-up an attribute without a prefix is in the default namespace, as the element is.
  return parser_.getAttributeValue(parser_.getNamespace(), localName);
}

UnicodeString PartReader::readText() {
  return parser_.next() == ZRXmlParser::TEXT ? parser_.getText() : UnicodeString();
}

}  // namespace DAZodadeNS
