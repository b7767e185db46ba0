/*
 * Answers which HTML end tags may be left out and which elements are implied, and settles the
 * encoding of an HTML page. The tag rules are static look-ups by lower-case local name and keep no
 * state. For the encoding, applyMetaElement() must see the page's "meta" elements before
 * applyDefaultCharset() is called, because the default gives way to a charset that such an element
 * has named.
 */
#include "xml/parser/html_rules.h"

#include <algorithm>
#include <initializer_list>

#include "dazodade/values/tokenizer.h"

#include "foundation/text.h"

namespace DAZodadeNS::markup {
namespace {

using Names = std::initializer_list<ZRNameEnum>;

constexpr Names kHeadContent = {NAME_BASE,   NAME_ISINDEX, NAME_LINK,  NAME_META,
                                NAME_OBJECT, NAME_SCRIPT,  NAME_STYLE, NAME_TITLE};

constexpr Names kVoidElements = {
    NAME_AREA,    NAME_BASE,  NAME_BASEFONT,     NAME_BGSOUND, NAME_BR,   NAME_COL,
    NAME_COMMAND, NAME_EMBED, NAME_EVENT_SOURCE, NAME_FRAME,   NAME_HR,   NAME_HYPE,
    NAME_IMG,     NAME_INPUT, NAME_ISINDEX,      NAME_KEYGEN,  NAME_LINK, NAME_META,
    NAME_NEST,    NAME_PARAM, NAME_SOURCE,       NAME_SPACER,  NAME_WBR};

constexpr Names kBlocks = {NAME_ADDRESS, NAME_BLOCKQUOTE, NAME_DIV,   NAME_DL,   NAME_FIELDSET,
                           NAME_FORM,    NAME_H1,         NAME_H2,    NAME_H3,   NAME_H4,
                           NAME_H5,      NAME_H6,         NAME_HR,    NAME_MENU, NAME_OL,
                           NAME_P,       NAME_PRE,        NAME_TABLE, NAME_UL};

constexpr Names kRowGroups = {NAME_THEAD, NAME_TBODY, NAME_TFOOT};

bool isAmong(ZRName name, Names names) {
  return std::any_of(names.begin(), names.end(), [=](ZRNameEnum other) { return name == other; });
}

// The charset parameter of a content type in lower case, or the empty text.
UnicodeString charsetOfContentType(const UnicodeString& contentType) {
  ZRTokenizer parts(contentType);
  if (parts.nextSeparatedValue(u';').isEmpty()) return {};
  // With "text/html; charset=utf-8" the type has been consumed by now, and the loop finds "utf-8".
  // A later charset parameter replaces an earlier one. Names are compared as they stand, so the
  // text must be in lower case already.
  UnicodeString charset;
  while (parts.getOffset() < contentType.length()) {
    ZRTokenizer parameter(parts.nextSeparatedValue(u';'));
    if (parts.getTokenType() == ZRTokenizer::TOKEN_END) break;
    if (parameter.nextSeparatedValue(u'=') == u"charset")
      charset = parameter.nextSeparatedValue(u',');
  }
  return charset;
}

}  // namespace

bool HtmlRules::isVoidElement(ZRName element) {
  return isAmong(element, kVoidElements);
}

bool HtmlRules::closesOptionalEndTag(ZRName open, ZRName next) {
  switch (ZRNameEnum(open)) {
    // These end only at a start tag of their own name: an open li ends at the next li, but not at
    // a p.
    case NAME_LI:
    case NAME_MARQUEE:
    case NAME_NOBR:
    case NAME_OPTION:
    case NAME_OPTGROUP:
    case NAME_COLGROUP: return next == open;
    case NAME_P: return isAmong(next, kBlocks);
    case NAME_DT:
    case NAME_DD: return isAmong(next, {NAME_DT, NAME_DD});
    case NAME_TD:
    case NAME_TH: return isAmong(next, {NAME_TD, NAME_TH, NAME_TR}) || isAmong(next, kRowGroups);
    case NAME_TR: return next == NAME_TR || isAmong(next, kRowGroups);
    case NAME_THEAD:
    case NAME_TBODY:
    case NAME_TFOOT: return isAmong(next, kRowGroups);
    // The head ends at the first element that cannot belong to it: a p closes it, a title does
    // not.
    case NAME_HEAD: return !isAmong(next, kHeadContent);
    default: return false;
  }
}

bool HtmlRules::closesAtEndTag(ZRName open, ZRName ending) {
  switch (ZRNameEnum(open)) {
    case NAME_LI: return isAmong(ending, {NAME_MENU, NAME_OL, NAME_UL});
    case NAME_OPTION:
    case NAME_OPTGROUP: return ending == NAME_SELECT;
    // A paragraph gives way to whatever end tag comes; it is omitsEndTag() that asks whether such
    // an element is open.
    case NAME_P: return true;
    case NAME_THEAD:
    case NAME_TBODY:
    case NAME_TFOOT: return ending == NAME_TABLE;
    case NAME_TD:
    case NAME_TH: return isAmong(ending, {NAME_TR, NAME_TABLE}) || isAmong(ending, kRowGroups);
    case NAME_TR: return ending == NAME_TABLE || isAmong(ending, kRowGroups);
    case NAME_HEAD:
    case NAME_BODY: return ending == NAME_HTML;
    case NAME_DD: return isAmong(ending, {NAME_DIALOG, NAME_DL});
    case NAME_DT: return ending == NAME_DL;
    default: return false;
  }
}

// Only an element that does not bound the one it closes leaves its end tag optional.
bool HtmlRules::omitsEndTag(ZRName open, ZRName ending, bool isEndingOpen) {
  // With td open in a table, the end tag of table passes the first test. The second test does not
  // depend on isEndingOpen: while p is open, the end tag of div passes by closesOptionalEndTag()
  // alone.
  return (isEndingOpen && !closesAtEndTag(ending, open) && closesAtEndTag(open, ending)) ||
         closesOptionalEndTag(open, ending);
}

ZRName HtmlRules::impliedChild(ZRName parent, ZRName child) {
  // Directly below html, a title implies head and a p implies body. The empty name means that
  // nothing has to come between.
  if (parent != NAME_HTML || child == NAME_HEAD || child == NAME_BODY) return {};
  return isAmong(child, kHeadContent) ? NAME_HEAD : NAME_BODY;
}

void HtmlRules::applyMetaElement(const TagAttributes& attributes, UnicodeString& language) {
  UnicodeString charset = lowerValueOf(attributes, NAME_CHARSET);
  const UnicodeString header = lowerValueOf(attributes, NAME_HTTP_EQUIV);
  if (header == u"content-language") language = lowerValueOf(attributes, NAME_CONTENT).trim();
  if (header == u"content-type") {
    const UnicodeString parameter = charsetOfContentType(lowerValueOf(attributes, NAME_CONTENT));
    // A charset in the content type outranks the charset attribute, but a content type without one
    // leaves the attribute in force.
    if (!parameter.isEmpty()) charset = parameter;
  }
  if (charset.isEmpty()) return;
  // From here on applyDefaultCharset() does nothing for this page, even if the label is not taken
  // up below.
  hasMetaCharset_ = true;
  // As the HTML standard has it: a byte-order mark outranks the page's word, and a page that could
  // be read up to here is not UTF-16 or UTF-32.
  if (input_.hasByteOrderMark()) return;
  input_.selectHtmlEncoding(input_.wouldTurnWide(charset) ? UnicodeString(u"UTF-8") : charset);
}

UnicodeString HtmlRules::lowerValueOf(const TagAttributes& attributes, ZRName lowerName) {
  std::u16string_view value;
  // Attributes with a prefix do not count, and without a match the result is empty.
  for (const Attribute& attribute : attributes)
    if (attribute.name.prefix.isEmpty() && names_.lowerCase(attribute.name.localName) == lowerName)
      value = attributes.valueOf(attribute);
  return toLowerCase(toUnicodeString(value));
}

void HtmlRules::applyDefaultCharset() {
  // The host's default is not used once a byte-order mark, a wide encoding or a converter has
  // settled the matter.
  if (!defaultCharset_.isEmpty() && !hasMetaCharset_ && input_.isEncodingAGuess())
    input_.selectHtmlEncoding(defaultCharset_);
}

}  // namespace DAZodadeNS::markup
