// The rules of URI text. A URI is never parsed into components: each question is asked of its text.

#pragma once

#include <string>
#include <string_view>

#include "dazodade/io/uri.h"

namespace DAZodadeNS {

inline constexpr std::u16string_view kFileScheme = u"file:";
inline constexpr std::u16string_view kDataScheme = u"data:";
inline constexpr std::u16string_view kJarScheme = u"jar:";
/// What opens the host part of a URI.
inline constexpr std::u16string_view kAuthorityStart = u"//";
/// What stands between the URI of an archive and the path of its entry.
inline constexpr std::u16string_view kJarSeparator = u"!/";

enum UriTextKind {
  KIND_URI = 0,
  KIND_LOCAL_PATH = 1,
  KIND_PATH_OR_URI = 2,  ///< A URI if it begins with a scheme.
};

struct UriText {
  std::u16string_view text;
  UriTextKind kind;

  bool isLocalPath() const;
};

/// The index of the scheme's colon, or -1.
int uriSchemeLength(std::u16string_view text);
inline bool hasScheme(std::u16string_view text) {
  return uriSchemeLength(text) >= 0;
}
bool hasDriveLetterAt(std::u16string_view text, size_t index);
bool isFileSchemeString(std::u16string_view text);
bool isDataSchemeString(std::u16string_view text);
bool isJarSchemeString(std::u16string_view text);
/// "http:" or "https:". Unlike the three above, in lower case only.
bool isHttpSchemeString(std::u16string_view text);

/// Up to and including the last '/'; empty if there is none.
inline std::u16string_view directoryOf(std::u16string_view text) {
  return text.substr(0, text.rfind(u'/') + 1);
}

/// Without the white space that UnicodeString::trim() removes.
std::u16string_view trimUriString(std::u16string_view text);
std::u16string toSlashes(std::u16string_view path);

/// A text with a scheme is always valid.
bool isValidUriString(std::u16string_view text);
/// Escapes every '%' too, so it is applied to a whole text or not at all.
std::u16string escapeUriString(std::u16string_view text);
/// `text`, escaped unless it is valid.
std::u16string toValidUriString(std::u16string_view text);
bool holdsEscape(std::u16string_view text);
UnicodeString unescapeUriUtf8(std::u16string_view text);

/// The "file:" URI of an absolute path written with slashes. A relative path stays as it is.
std::u16string filePathToUri(std::u16string_view path);
UnicodeString fileUriToPath(std::u16string_view uri);
/// Whether this is a "file:" URI with a drive or a host, whose local path has backslashes.
bool hasDriveOrHost(std::u16string_view uri);

/// Removes the CSS wrapping that `type` allows, and decides how to read the rest.
UriText preprocessUriString(std::u16string_view text, ZRUri::URISTRTYPE type);
std::u16string normalizeUriString(UriText source);

}  // namespace DAZodadeNS
