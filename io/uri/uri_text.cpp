/*
 * Tells what a URI text is by scanning its characters, and converts between local paths and URIs.
 * A new text passes through preprocessUriString(), which strips CSS wrapping and settles the kind,
 * and then normalizeUriString(), which trims it and makes an escaped URI of a path or validates a
 * URI. fileUriToPath() leads back to a path. No state is kept, and a returned view points into the
 * caller's text, which must outlive it.
 */
#include "io/uri/uri_text.h"

#include <algorithm>
#include <array>

#include <unicode/uchar.h>

#include "dazodade/foundation/char.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kNone = std::u16string_view::npos;
// One letter before a colon is a drive, so "C:/a" has no scheme.
constexpr int kShortestScheme = 2;
constexpr size_t kEscapeLength = 3;
constexpr std::u16string_view kCssUrlOpening = u"url(";

// From here on every character may stand in a URI.
constexpr char16_t kNoBreakSpace = 0xA0;

constexpr auto kUriCharacters = [] {
  std::array<bool, kNoBreakSpace> table{};
  for (char16_t c = 0; c < kNoBreakSpace; ++c)
    table[c] = ZRChar::isAsciiLetter(c) || ZRChar::isAsciiDigit(c);
  // '%' is left out on purpose of the two users: isValidUriString() accepts it just as the start
  // of an escape, and escapeUriString() turns it into "%25".
  for (const char16_t c : std::u16string_view(u"!#$&'()*+,-./:;=?@[]_~")) table[c] = true;
  return table;
}();

bool isUriCharacter(char16_t c) {
  // The first test also keeps the index inside the table, which ends at kNoBreakSpace.
  return c >= kNoBreakSpace || kUriCharacters[c];
}

bool isSchemeCharacter(char16_t c) {
  return ZRChar::isAsciiLetter(c) || ZRChar::isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

bool beginsWithScheme(std::u16string_view text, std::u16string_view scheme) {
  return equalsIgnoringAsciiCase(text.substr(0, scheme.size()), scheme);
}

template <class Text>
bool hasEscapeAt(const Text& text, size_t index) {
  // The length is tested before the digits are read: in "a%4" two characters remain from index 1,
  // too few for an escape.
  return text[index] == '%' && text.size() - index >= kEscapeLength &&
         ZRChar::isHexDigit(text[index + 1]) && ZRChar::isHexDigit(text[index + 2]);
}

bool isQuoted(std::u16string_view text) {
  return (text.starts_with(u'"') || text.starts_with(u'\'')) && text.front() == text.back();
}

std::u16string_view withoutLeadingSlashes(std::u16string_view text) {
  // A text of slashes alone gives npos, which min() turns into the size, so the result is empty.
  return text.substr(std::min(text.find_first_not_of(u'/'), text.size()));
}

std::u16string_view withoutAuthorityStart(std::u16string_view text) {
  return text.starts_with(kAuthorityStart) ? text.substr(kAuthorityStart.size()) : text;
}

UnicodeString toBackslashPath(std::u16string_view escaped) {
  std::u16string path(toView(unescapeUriUtf8(escaped)));
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return toUnicodeString(path);
}

}  // namespace

bool UriText::isLocalPath() const {
  return kind == KIND_LOCAL_PATH || (kind == KIND_PATH_OR_URI && !hasScheme(text));
}

int uriSchemeLength(std::u16string_view text) {
  if (text.empty() || !ZRChar::isAsciiLetter(text.front())) return -1;
  const auto end = std::find_if_not(text.begin(), text.end(), isSchemeCharacter);
  const auto length = static_cast<int>(end - text.begin());
  return end != text.end() && *end == ':' && length >= kShortestScheme ? length : -1;
}

bool hasDriveLetterAt(std::u16string_view text, size_t index) {
  return index + 1 < text.size() && ZRChar::isAsciiLetter(text[index]) && text[index + 1] == ':';
}

bool isFileSchemeString(std::u16string_view text) {
  return beginsWithScheme(text, kFileScheme);
}

bool isDataSchemeString(std::u16string_view text) {
  return beginsWithScheme(text, kDataScheme);
}

bool isJarSchemeString(std::u16string_view text) {
  return beginsWithScheme(text, kJarScheme);
}

bool isHttpSchemeString(std::u16string_view text) {
  return text.starts_with(u"http:") || text.starts_with(u"https:");
}

std::u16string_view trimUriString(std::u16string_view text) {
  while (!text.empty() && u_isWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && u_isWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

std::u16string toSlashes(std::u16string_view path) {
  std::u16string result(path);
  std::replace(result.begin(), result.end(), u'\\', u'/');
  return result;
}

bool isValidUriString(std::u16string_view text) {
  if (hasScheme(text)) return true;
  for (size_t i = 0; i < text.size(); ++i)
    if (!isUriCharacter(text[i]) && !hasEscapeAt(text, i)) return false;
  return true;
}

std::u16string escapeUriString(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (const char16_t c : text) {
    // What is escaped lies below U+00A0, so two hex digits are enough: a space, 0x20, becomes
    // "%20".
    if (isUriCharacter(c))
      escaped += c;
    else
      escaped += {u'%', toHexDigit(c >> 4), toHexDigit(c)};
  }
  return escaped;
}

std::u16string toValidUriString(std::u16string_view text) {
  // One bad character has the whole text escaped, existing escapes included: "a%20b c" becomes
  // "a%2520b%20c".
  return isValidUriString(text) ? std::u16string(text) : escapeUriString(text);
}

bool holdsEscape(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (hasEscapeAt(text, i)) return true;
  return false;
}

UnicodeString unescapeUriUtf8(std::u16string_view text) {
  if (text.find(u'%') == kNone) return toUnicodeString(text);
  // Escapes stand for UTF-8 bytes, so they are put back among bytes and decoded together at the
  // end: "%C3%A9" is two bytes but one character.
  std::string bytes = toUtf8(toUnicodeString(text));
  size_t length = 0;
  // Works in place: `length` is where to write and never passes `i`, since an escape reads three
  // bytes and writes one.
  for (size_t i = 0; i < bytes.size(); ++length) {
    if (hasEscapeAt(bytes, i)) {
      bytes[length] =
          static_cast<char>(ZRChar::hex2dig(bytes[i + 1]) << 4 | ZRChar::hex2dig(bytes[i + 2]));
      // Skips the whole escape, so a decoded '%' is not read again: "%2541" gives "%41", not "A".
      i += kEscapeLength;
    } else {
      bytes[length] = bytes[i++];
    }
  }
  return fromUtf8({bytes.data(), length});
}

std::u16string filePathToUri(std::u16string_view path) {
  if (hasDriveLetterAt(path, 0)) return u"file:///" + escapeUriString(path);
  if (path.starts_with(u"//")) return u"file:" + escapeUriString(path);
  if (path.starts_with(u'/')) return u"file://" + escapeUriString(path);
  // Left unescaped, as the callers differ: normalizeUriString() escapes it at once, while
  // resolution first looks at the base.
  return std::u16string(path);
}

bool hasDriveOrHost(std::u16string_view uri) {
  if (!isFileSchemeString(uri)) return false;
  const std::u16string_view rest = uri.substr(kFileScheme.size());
  return hasDriveLetterAt(withoutLeadingSlashes(rest), 0) ||
         (rest.starts_with(u"//") && !rest.starts_with(u"///"));
}

UnicodeString fileUriToPath(std::u16string_view uri) {
  // With another scheme the text comes back untouched, escapes and all; without a scheme it is a
  // path and is unescaped.
  if (!isFileSchemeString(uri)) return hasScheme(uri) ? toUnicodeString(uri) : unescapeUriUtf8(uri);
  const std::u16string_view rest = uri.substr(kFileScheme.size());
  if (!hasDriveOrHost(uri)) return unescapeUriUtf8(withoutAuthorityStart(rest));
  const std::u16string_view bare = withoutLeadingSlashes(rest);
  return toBackslashPath(hasDriveLetterAt(bare, 0) ? bare : rest);
}

UriText preprocessUriString(std::u16string_view text, ZRUri::URISTRTYPE type) {
  UriTextKind kind = KIND_PATH_OR_URI;
  if (type != ZRUri::URISTR_BY_SCHEME && type != ZRUri::URISTR_CSS_BY_SCHEME)
    kind = hasDriveLetterAt(text, 0) || text.find(u'\\') != kNone ? KIND_LOCAL_PATH : KIND_URI;
  if (type != ZRUri::URISTR_CSS_DETECT && type != ZRUri::URISTR_CSS_BY_SCHEME) return {text, kind};

  if (text.starts_with(kCssUrlOpening) && text.ends_with(u')')) {
    text.remove_suffix(1);
    text = trimUriString(text.substr(kCssUrlOpening.size()));
    // What stands inside url() is read as a URI, even if a backslash made it a path above.
    kind = KIND_URI;
  }
  // A lone quote counts as quoted. Cutting its end leaves an empty text, on which substr(1) would
  // throw, hence the 0.
  if (isQuoted(text)) text = text.substr(0, text.size() - 1).substr(text.size() > 1 ? 1 : 0);
  return {text, kind};
}

std::u16string normalizeUriString(UriText source) {
  // Trimmed before the kind is asked, because a leading space would hide a scheme and make a path
  // of the URI.
  source.text = trimUriString(source.text);
  if (!source.isLocalPath()) return toValidUriString(source.text);
  const std::u16string uri = filePathToUri(toSlashes(source.text));
  // filePathToUri() has escaped an absolute path already, and a second pass would turn "%20" into
  // "%2520"; a relative one still needs it.
  return hasScheme(uri) ? uri : escapeUriString(uri);
}

}  // namespace DAZodadeNS
