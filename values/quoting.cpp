// ZRUtil: strings and URIs into and out of their quoted forms.

#include "dazodade/foundation/char.h"
#include "dazodade/io/uri.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "values/scan.h"

namespace DAZodadeNS {
namespace {

using QuoteMode = ZRUtil::QuoteMode;

constexpr char16_t kNoQuote = 0;
constexpr int kUnicodeEscapeDigits = 4;
constexpr int kMostCssEscapeDigits = 6;

char16_t quoteFor(const UnicodeString& text, QuoteMode mode) {
  switch (mode & ZRUtil::QUOTE_EITHER) {
    case ZRUtil::QUOTE_DOUBLE: return '"';
    case ZRUtil::QUOTE_SINGLE: return '\'';
    case ZRUtil::QUOTE_EITHER:
      return text.indexOf(u'"') >= 0 && text.indexOf(u'\'') < 0 ? '\'' : '"';
    default: return kNoQuote;
  }
}

void appendWithUnicodeEscapes(UnicodeString& out, std::u16string_view text) {
  for (const char16_t c : text) {
    if (c >= ' ' && c <= '~' && !isQuote(c) && c != '\\' && c != '`') {
      out.append(c);
      continue;
    }
    appendText(out, u"\\u");
    appendText(out, hexText(c, kUnicodeEscapeDigits));
  }
}

void appendWithCssEscapes(UnicodeString& out, std::u16string_view text, char16_t quote) {
  bool afterEscape = false;
  for (const char16_t c : text) {
    // A reader would take either of these as part of the escape.
    if (afterEscape && (ZRChar::isCssWhitespace(c) || ZRChar::isHexDigit(c))) out.append(u' ');
    afterEscape = (c == quote && quote != kNoQuote) || c == '\\' || ZRChar::isCssNewline(c);
    if (!afterEscape) {
      out.append(c);
      continue;
    }
    out.append(u'\\');
    appendText(out, hexText(c));
  }
}

// UnicodeString::findAndReplace() would take quadratic time.
void appendReplacing(UnicodeString& out, std::u16string_view text, char16_t old,
                     std::u16string_view replacement) {
  for (size_t at = 0; (at = text.find(old)) != std::u16string_view::npos;) {
    appendText(out, text.substr(0, at));
    appendText(out, replacement);
    text.remove_prefix(at + 1);
  }
  appendText(out, text);
}

bool opensString(char16_t c, QuoteMode mode) {
  return (c == '"' && (mode & ZRUtil::QUOTE_DOUBLE)) ||
         (c == '\'' && (mode & ZRUtil::QUOTE_SINGLE));
}

// These two are given the text after a backslash, and return where the escape ends, or null where
// the reading stops.

const char16_t* readUnicodeEscape(const char16_t* next, UnicodeString& out) {
  // Any other escape, a lone backslash at the end included, stops the reading on the backslash.
  if (*next != 'u') return nullptr;
  if (ZRChar::isHexDigit(*++next)) {
    out.append(static_cast<char16_t>(ZRUtil::parseHexNum(next, &next, kUnicodeEscapeDigits)));
    return next;
  }
  out.append(u'u');
  if (*next) out.append(*next++);
  return next;
}

const char16_t* readCssEscape(const char16_t* next, UnicodeString& out) {
  if (ZRChar::isHexDigit(*next)) {
    // Appending what is no code point does nothing.
    out.append(static_cast<UChar32>(ZRUtil::parseHexNum(next, &next, kMostCssEscapeDigits)));
    return ZRChar::isCssWhitespace(*next) ? next + 1 : next;
  }
  if (next[0] == '\r' && next[1] == '\n') return next + 2;
  if (ZRChar::isCssNewline(*next)) return next + 1;
  if (*next) out.append(*next++);
  return next;
}

// Returns where the content stops: at the closing quote, the end or an unknown escape.
const char16_t* readContent(const char16_t* next, char16_t quote, QuoteMode mode,
                            UnicodeString& out) {
  const bool escapes = mode & (ZRUtil::QUOTE_CSS_ESCAPES | ZRUtil::QUOTE_UNICODE_ESCAPES);
  const auto isPlain = [&](char16_t c) { return c && c != quote && !(escapes && c == '\\'); };
  for (;;) {
    appendText(out, takeWhile(next, isPlain));
    if (*next == '\\') {
      const char16_t* after = mode & ZRUtil::QUOTE_UNICODE_ESCAPES
                                  ? readUnicodeEscape(next + 1, out)
                                  : readCssEscape(next + 1, out);
      if (!after) return next;
      next = after;
    } else if (*next && (mode & ZRUtil::QUOTE_DOUBLING) && next[1] == quote) {
      out.append(quote);
      next += 2;
    } else {
      return next;
    }
  }
}

}  // namespace

UnicodeString ZRUtil::quoteString(const UnicodeString& text, QuoteMode mode) {
  const char16_t quote = quoteFor(text, mode);
  const char16_t doubled[] = {quote, quote, 0};
  UnicodeString quoted;
  if (quote != kNoQuote) quoted.append(quote);
  if (mode & QUOTE_UNICODE_ESCAPES)
    appendWithUnicodeEscapes(quoted, toView(text));
  else if (mode & QUOTE_CSS_ESCAPES)
    appendWithCssEscapes(quoted, toView(text), quote);
  else if ((mode & QUOTE_DOUBLING) && quote != kNoQuote)
    appendReplacing(quoted, toView(text), quote, doubled);
  else
    quoted.append(text);
  if (quote != kNoQuote) quoted.append(quote);
  return quoted;
}

UnicodeString ZRUtil::parseString(const char16_t* text, const char16_t** end, QuoteMode mode) {
  UnicodeString content;
  if (!(mode & QUOTE_EITHER)) {
    setIfWanted(end, readContent(text, kNoQuote, mode, content));
    return content;
  }
  setIfWanted(end, text);
  takeWhile(text, ZRChar::isCssWhitespace);
  const char16_t quote = *text;
  if (!opensString(quote, mode)) return ZRBogusString::BOGUS_VALUE;
  const char16_t* stop = readContent(text + 1, quote, mode, content);
  if (*stop != quote) return ZRBogusString::BOGUS_VALUE;
  setIfWanted(end, stop + 1);
  return content;
}

UnicodeString ZRUtil::unquoteString(const UnicodeString& text, QuoteMode mode) {
  if (text.isBogus()) return text;
  UnicodeString trimmed = text;
  const char16_t* end = nullptr;
  UnicodeString content = parseString(trimmed.trim().getTerminatedBuffer(), &end, mode);
  if (content.isBogus() || !*end) return content;

  // Where a quote cannot be escaped, one inside the outer pair is taken for what it is.
  const bool canEscape = mode & (QUOTE_DOUBLING | QUOTE_CSS_ESCAPES);
  if (canEscape || ZRChar::last(trimmed) != trimmed[0]) return ZRBogusString::BOGUS_VALUE;
  return {trimmed, 1, trimmed.length() - 2};
}

UnicodeString ZRUtil::quoteUri(const UnicodeString& uri) {
  UnicodeString quoted = u"url(\"";
  appendReplacing(quoted, toView(uri), '"', u"%22");
  appendText(quoted, u"\")");
  return quoted;
}

UnicodeString ZRUtil::unquoteUri(const UnicodeString& text) {
  return ZRUri(text, ZRUri::URISTR_CSS_DETECT).toString();
}

}  // namespace DAZodadeNS
