// The parser for XML that must stand on its own, such as the parts of an Office package: whatever
// a document names (an external DTD, an external entity) could be a file or a server that its
// reader must not reach.

#pragma once

#include "dazodade/foundation/ptr.h"
#include "dazodade/xml/parser.h"

namespace DAZodadeNS::markup {

/// The library's own parser, which opens nothing but the input it is given. The external DTD is
/// ignored, so a document that names one still reads; an external entity reads as one that
/// cannot be opened.
ZRPtr<ZRXmlParser> createSelfContainedParser();

}  // namespace DAZodadeNS::markup
