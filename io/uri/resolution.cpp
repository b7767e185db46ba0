// Documents rely on these rules, which are older than RFC 3986 and differ from it: a base is a root
// that no reference can leave, followed by a path.

#include "io/uri/resolution.h"

#include <algorithm>

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kNone = std::u16string_view::npos;
constexpr std::u16string_view kLocalRoot = u"file:///";
constexpr size_t kDriveLength = 2;

struct Base {
  std::u16string root;
  std::u16string path;
};

Base splitAt(std::u16string_view base, size_t rootLength) {
  return {std::u16string(base.substr(0, rootLength)), std::u16string(base.substr(rootLength))};
}

Base splitAfterHost(std::u16string_view base, size_t hostStart) {
  const size_t hostEnd = base.find(u'/', hostStart);
  return hostEnd == kNone ? Base{std::u16string(base), u"/"} : splitAt(base, hostEnd);
}

void moveDriveToRoot(Base& base) {
  if (!hasDriveLetterAt(base.path, 1)) return;
  base.root.append(base.path, 0, 1 + kDriveLength);
  base.path.erase(0, 1 + kDriveLength);
  if (!base.path.starts_with(u'/')) base.path.insert(0, 1, u'/');
}

Base splitBase(std::u16string text) {
  const int schemeEnd = uriSchemeLength(text) + 1;
  std::transform(text.data(), text.data() + schemeEnd, text.data(), toAsciiLower<char16_t>);
  if (isJarSchemeString(text)) return splitAt(text, text.rfind(kJarSeparator) + 1);
  if (text.compare(schemeEnd, kAuthorityStart.size(), kAuthorityStart) != 0)
    return splitAt(text, 0);

  if (isHttpSchemeString(text)) text.resize(std::min(text.find(u'?'), text.size()));
  Base base = splitAfterHost(text, schemeEnd + kAuthorityStart.size());
  if (isFileSchemeString(text)) moveDriveToRoot(base);
  return base;
}

std::u16string mergePaths(const std::u16string& basePath, const std::u16string& reference) {
  if (reference.starts_with(u'/')) return reference;
  if (basePath.ends_with(u"/..")) return basePath + u'/' + reference;
  const std::u16string_view directory = directoryOf(basePath);
  return std::u16string(directory.empty() ? u"/" : directory) + reference;
}

// Only a segment between two slashes is a dot segment, or can be cancelled by one. After a ".."
// that finds nothing to cancel, all later ones stay too.
std::u16string removeDotSegments(std::u16string_view path) {
  std::u16string result(path.substr(0, path.find(u'/') + 1));
  const size_t floor = result.size();
  bool aboveRoot = false;
  path.remove_prefix(floor);
  while (const size_t length = path.find(u'/') + 1) {
    const std::u16string_view segment = path.substr(0, length);
    path.remove_prefix(length);
    if (segment == u"../" && result.size() == floor) aboveRoot = true;
    if (segment == u"../" && !aboveRoot)
      result.resize(result.rfind(u'/', result.size() - 2) + 1);
    else if (segment != u"./")
      result += segment;
  }
  return result += path;
}

// `reference` is "file:" and at least one slash.
std::u16string completeFileUri(std::u16string_view base, const std::u16string& reference) {
  std::u16string_view path = std::u16string_view(reference).substr(kFileScheme.size() + 1);
  std::u16string root(kLocalRoot);
  if (path.starts_with(kAuthorityStart)) {
    root = reference.substr(0, kLocalRoot.size());
    path.remove_prefix(kAuthorityStart.size());
  } else if (path.starts_with(u'/')) {
    if (!hasDriveLetterAt(path, 1)) return reference;
    path.remove_prefix(1);
  }
  const bool baseHasDrive = isFileSchemeString(base) && hasDriveLetterAt(base, kLocalRoot.size());
  if (baseHasDrive && !hasDriveLetterAt(path, 0))
    root = std::u16string(base.substr(0, kLocalRoot.size() + kDriveLength)) + u'/';
  return root += path;
}

std::u16string resolveInnermost(std::u16string_view base, UriText source) {
  if (source.text.empty()) return {};
  std::u16string reference =
      source.isLocalPath() ? filePathToUri(toSlashes(source.text)) : toValidUriString(source.text);
  if (isFileSchemeString(reference)) {
    if (reference[kFileScheme.size()] == '/') return completeFileUri(base, reference);
    // What follows is a reference of its own, trimmed as a reference is. It stays a path even
    // where it begins like a URI of another scheme, as RFC 3986 (section 4.2) writes one, so
    // that a file reference never leads elsewhere.
    reference = trimUriString(std::u16string_view(reference).substr(kFileScheme.size()));
    if (hasScheme(reference)) reference.insert(0, u"./");
  }
  if (hasScheme(reference)) return reference;

  // Against a base without a scheme a local path stays a path, which the host may use as one,
  // unless it or the base holds an escape. A URI that has lost its "file:" is escaped as a URI
  // made from its text would be.
  const bool baseIsUsable = base != u"./" && base.find(u'/') != kNone;
  const bool baseIsPath = !hasScheme(base);
  if (baseIsUsable && !baseIsPath && source.kind != KIND_URI)
    reference = escapeUriString(reference);
  else if (source.isLocalPath())
    reference =
        holdsEscape(base) || holdsEscape(reference) ? escapeUriString(reference) : reference;
  else
    reference = toValidUriString(reference);
  if (!baseIsUsable) return reference;

  // A base that an earlier resolution left a path holds no escape, and is escaped whole once the
  // reference holds one, so that the text is read one way throughout and names the same file.
  const bool mustEscapeBase = baseIsPath && holdsEscape(reference);
  const Base parts = splitBase(mustEscapeBase ? toValidUriString(base) : std::u16string(base));
  return parts.root + removeDotSegments(mergePaths(parts.path, reference));
}

}  // namespace

std::u16string resolveUriReference(std::u16string_view base, std::u16string_view reference,
                                   UriTextKind kind) {
  std::u16string wrappers;
  reference = trimUriString(reference);
  while (isJarSchemeString(reference)) {
    wrappers += kJarScheme;
    reference = trimUriString(reference.substr(kJarScheme.size()));
  }
  return wrappers + resolveInnermost(base, {reference, kind});
}

UnicodeString ZRUri::getRelativeUri(const UnicodeString& base) const {
  const std::u16string_view target = toView(text_);
  const std::u16string_view from = toView(base);
  const auto parting = std::mismatch(from.begin(), from.end(), target.begin(), target.end()).first;
  const size_t shared = directoryOf({from.begin(), parting}).size();
  if (shared == 0) return {};

  UnicodeString relative;
  for (const char16_t c : from.substr(shared))
    if (c == '/') appendText(relative, u"../");
  appendText(relative, target.substr(shared));
  return relative;
}

}  // namespace DAZodadeNS
