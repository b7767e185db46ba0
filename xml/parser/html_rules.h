// What the parser knows about HTML beyond the rules of XML. All names are local names in lower
// case.

#pragma once

#include "dazodade/foundation/name.h"

#include "xml/parser/input_stack.h"
#include "xml/parser/name_cache.h"
#include "xml/parser/tag_attributes.h"

namespace DAZodadeNS::markup {

/// The rules of HTML that ElementReader follows: which tags a page may leave out, which elements
/// have no end tag, and how the page or the host settles its charset.
class HtmlRules {
public:
  HtmlRules(InputStack& input, NameCache& names) : input_(input), names_(names) {}

  /// Forgets all that belongs to one input.
  void reset() { hasMetaCharset_ = false; }

  /// It has no content, and needs no end tag.
  static bool isVoidElement(ZRName element);

  /// Whether a start tag of `next` ends the element `open`.
  static bool closesOptionalEndTag(ZRName open, ZRName next);

  /// Whether the end tag of `ending` ends the element `open` too.
  static bool closesAtEndTag(ZRName open, ZRName ending);

  /// Whether the end tag of `ending`, met in `open`, ends `open` without complaint: the end tag of
  /// `open` is one that may be left out there. `isEndingOpen` says whether an element `ending` is
  /// open further out.
  static bool omitsEndTag(ZRName open, ZRName ending, bool isEndingOpen);

  /// The element that must come between `parent` and `child`, or the empty name.
  static ZRName impliedChild(ZRName parent, ZRName child);

  /// Takes up the charset that a "meta" element with these attributes gives, and sets `language`
  /// to the language that it gives, if any.
  void applyMetaElement(const TagAttributes& attributes, UnicodeString& language);
  /// For a page whose encoding neither a byte-order mark nor a "meta" element has settled.
  void applyDefaultCharset();
  void setDefaultCharset(const UnicodeString& charset) { defaultCharset_ = charset; }

private:
  UnicodeString lowerValueOf(const TagAttributes& attributes, ZRName lowerName);

  InputStack& input_;
  NameCache& names_;
  UnicodeString defaultCharset_;
  bool hasMetaCharset_ = false;
};

}  // namespace DAZodadeNS::markup
