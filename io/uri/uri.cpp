/*
 * Keeps a URI as a single text and answers questions by looking at that text afresh. The
 * constructors shape it once, either by normalising a text or by resolving a reference against a
 * base; the other methods test it, cut it, or turn it into a local path for comparing and for the
 * platform layer.
 */
#include "dazodade/io/uri.h"

#include <unicode/locid.h>

#include "foundation/text.h"
#include "io/uri/resolution.h"
#include "io/uri/uri_text.h"
#include "platform/file.h"

namespace DAZodadeNS {
namespace {

// The length of the text if it has no extension.
int32_t extensionStart(const UnicodeString& text) {
  const int32_t dot = text.lastIndexOf(u'.');
  // A dot before the last slash belongs to a directory: "a.b/c" has its dot at 1 and its slash at
  // 3, so the result is the length, 5. With neither present both are -1, which gives the length
  // too.
  return dot > text.lastIndexOf(u'/') ? dot : text.length();
}

UnicodeString cutFrom(UnicodeString& text, int32_t start) {
  UnicodeString tail(text, start);
  text.truncate(start);
  return tail;
}

UnicodeString afterLast(const UnicodeString& text, char16_t separator) {
  // Without a separator the index is -1, so the copy starts at 0 and is the whole text.
  return {text, text.lastIndexOf(separator) + 1};
}

}  // namespace

ZRUri::ZRUri(const UnicodeString& text, URISTRTYPE type)
    : text_(toUnicodeString(normalizeUriString(preprocessUriString(toView(text), type)))) {}

ZRUri::ZRUri(const ZRUri& base, const UnicodeString& reference, URISTRTYPE type) {
  const UriText cleaned = preprocessUriString(toView(reference), type);
  text_ = toUnicodeString(resolveUriReference(toView(base.text_), cleaned.text, cleaned.kind));
}

ZRUri::~ZRUri() = default;

UnicodeString ZRUri::getScheme() const {
  return isAbsolute() ? UnicodeString(text_, 0, uriSchemeLength(toView(text_))) : UnicodeString();
}

bool ZRUri::isAbsolute() const {
  return hasScheme(toView(text_));
}

bool ZRUri::isFile() const {
  return isFileSchemeString(toView(text_)) || !isAbsolute();
}

bool ZRUri::isDataScheme() const {
  return isDataSchemeString(toView(text_));
}

bool ZRUri::isJarScheme() const {
  return isJarSchemeString(toView(text_));
}

bool ZRUri::isDirectory() const {
  return toView(text_).ends_with(u'/');
}

UnicodeString ZRUri::getLocalPath() const {
  return fileUriToPath(toView(text_));
}

UnicodeString ZRUri::getFileName() const {
  if (!isFileSchemeString(toView(text_))) return afterLast(text_, u'/');
  return afterLast(getLocalPath(), hasDriveOrHost(toView(text_)) ? u'\\' : u'/');
}

UnicodeString ZRUri::getExtension() const {
  return isDataScheme() ? UnicodeString() : UnicodeString(text_, extensionStart(text_));
}

UnicodeString ZRUri::getBaseString() const {
  if (isDataScheme()) return {};
  const std::u16string_view directory = directoryOf(toView(text_));
  return fileUriToPath(directory.empty() ? u"./" : directory);
}

UnicodeString ZRUri::setExtension(const UnicodeString* extension) {
  // The bogus value says that nothing was changed; an empty result says that there was no
  // extension.
  if (isDirectory()) return ZRBogusString::BOGUS_VALUE;
  UnicodeString old = cutFrom(text_, extensionStart(text_));
  // The cut starts at the dot, so the old extension comes back with it and the new one must bring
  // its own. Null just removes.
  if (extension) text_ += *extension;
  return old;
}

UnicodeString ZRUri::removeFragment() {
  const int32_t start = text_.indexOf(u'#');
  return start < 0 ? UnicodeString() : cutFrom(text_, start);
}

UnicodeString ZRUri::toDirectory(UnicodeString& path, char16_t separator) {
  if (!toView(path).ends_with(separator)) path += separator;
  return path;
}

UnicodeString ZRUri::unescape(const UnicodeString& text) {
  return unescapeUriUtf8(toView(text));
}

bool ZRUri::isFileExists() const {
  return platform::fileExists(toUtf8(getLocalPath()));
}

bool ZRUri::isFileExists(const char* path) {
  return path && platform::fileExists(path);
}

bool ZRUri::isFileExists(const char16_t* path) {
  return platform::fileExists(toUtf8(path));
}

bool ZRUri::isSameFile(const ZRUri& other) const {
  if (!isFile() || !other.isFile()) return false;
  UnicodeString mine = getLocalPath();
  UnicodeString theirs = other.getLocalPath();
  // One drive or host on either side is enough for a comparison that ignores case. The root locale
  // keeps the lowering the same for every user language; Turkish rules, for one, treat "I"
  // differently. Only texts are compared, so a link and its target count as different files.
  if (!hasDriveOrHost(toView(text_)) && !hasDriveOrHost(toView(other.text_))) return mine == theirs;
  return mine.toLower(icu::Locale::getRoot()) == theirs.toLower(icu::Locale::getRoot());
}

bool ZRUri::isRemote() const {
  return isFileSchemeString(toView(text_)) && platform::isOnNetworkDrive(toUtf8(getLocalPath()));
}

}  // namespace DAZodadeNS
