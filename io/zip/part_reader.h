#pragma once

#include <functional>

#include "dazodade/foundation/string.h"
#include "dazodade/io/zip_entry.h"

namespace DAZodadeNS {

class ZRXmlParser;

/// Goes through the elements of an XML part of a package. This is where the streams reach up to the
/// parser, which here opens nothing that the part names.
class PartReader {
public:
  /// Calls `visit` at each start tag for as long as it returns true. The result is whether the
  /// part, which may be null, was read to its end without an error.
  static bool read(ZRZipFileEntry* part, const std::function<bool(PartReader&)>& visit);

  const UnicodeString& namespaceUri() const;
  const UnicodeString& name() const;
  /// 1 for the root.
  int depth() const;
  /// Empty if the element lacks it. Unprefixed, it may be in the element's namespace or in none.
  UnicodeString attribute(const UnicodeString& localName) const;
  /// Takes the next event, and returns its text if it is text.
  UnicodeString readText();

private:
  explicit PartReader(ZRXmlParser& parser) : parser_(parser) {}

  UnicodeString unqualifiedAttribute(const UnicodeString& localName) const;

  ZRXmlParser& parser_;
};

}  // namespace DAZodadeNS
