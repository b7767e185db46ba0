// What the parser knows about the elements of HTML. All names are local names in lower case.

#pragma once

#include "dazodade/foundation/name.h"

namespace DAZodadeNS::markup {

/// It has no content, and needs no end tag.
bool isVoidElement(ZRName element);

/// Whether a start tag of `next` ends the element `open`.
bool closesOptionalEndTag(ZRName open, ZRName next);

/// Whether the end tag of `ending` ends the element `open` too.
bool closesAtEndTag(ZRName open, ZRName ending);

/// The element that must come between `parent` and `child`, or the empty name.
ZRName impliedHtmlChild(ZRName parent, ZRName child);

/// The charset parameter of a content type in lower case, or the empty text.
UnicodeString charsetOfContentType(const UnicodeString& contentType);

}  // namespace DAZodadeNS::markup
