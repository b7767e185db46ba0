#include "io/zip/part_reader.h"

#include <istream>

#include "xml/parser/self_contained_parser.h"

namespace DAZodadeNS {

bool PartReader::read(ZRZipFileEntry* part, const std::function<bool(PartReader&)>& visit) try {
  if (!part) return false;
  const std::unique_ptr<std::istream> stream(part->getUncompressedStream(true));
  const ZRPtr<ZRXmlParser> parser = markup::createSelfContainedParser();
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
  const UnicodeString value = parser_.getAttributeValue(parser_.getNamespace(), localName);
  return value.isEmpty() ? unqualifiedAttribute(localName) : value;
}

// The package's attributes are unqualified. A writer that puts a prefix on the elements and
// declares no default namespace leaves them in no namespace, where the look-up above does not find
// them.
UnicodeString PartReader::unqualifiedAttribute(const UnicodeString& localName) const {
  for (int i = 0; i < parser_.getAttributeCount(); ++i)
    if (parser_.getAttributePrefix(i).isEmpty() &&
        parser_.getAttributeName(i).toString() == localName)
      return parser_.getAttributeValue(i);
  return {};
}

UnicodeString PartReader::readText() {
  return parser_.next() == ZRXmlParser::TEXT ? parser_.getText() : UnicodeString();
}

}  // namespace DAZodadeNS
