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

// How a reference and its base are escaped before they are merged, by what each of them is. The
// text of a URI is made valid, as a URI made from it would be. A local path is escaped where it
// joins a URI, or where it or its base holds an escape; else it stays a path, which the host may
// use as one. A base that an earlier resolution left a path holds no escape, and is made valid
// once the reference holds one, so that the whole text is read one way and names the same file.
enum class Escaping { KEEP, MAKE_VALID, ESCAPE };

enum BaseForm {
  BASE_URI,           ///< Has a scheme, and a '/' to merge at.
  BASE_ESCAPED_PATH,  ///< A path, or a base not merged with, that holds an escape.
  BASE_RAW_PATH,      ///< One that holds none, as an earlier resolution may leave a path.
  BASE_FORMS
};

enum ReferenceForm {
  REFERENCE_URI,
  REFERENCE_BY_SCHEME,  ///< A URI by its scheme, where a path might have stood.
  REFERENCE_ESCAPED_PATH,
  REFERENCE_RAW_PATH,
  REFERENCE_FORMS
};

struct EscapingRule {
  BaseForm base;
  ReferenceForm reference;
  Escaping escaping;
  /// Whether the base is made valid where the reference, once escaped, holds an escape.
  bool baseFollows;
};

using enum Escaping;

constexpr EscapingRule kEscapingRules[] = {
    {BASE_URI, REFERENCE_URI, MAKE_VALID, false},
    {BASE_URI, REFERENCE_BY_SCHEME, ESCAPE, false},
    {BASE_URI, REFERENCE_ESCAPED_PATH, ESCAPE, false},
    {BASE_URI, REFERENCE_RAW_PATH, ESCAPE, false},
    {BASE_ESCAPED_PATH, REFERENCE_URI, MAKE_VALID, true},
    {BASE_ESCAPED_PATH, REFERENCE_BY_SCHEME, MAKE_VALID, true},
    {BASE_ESCAPED_PATH, REFERENCE_ESCAPED_PATH, ESCAPE, true},
    {BASE_ESCAPED_PATH, REFERENCE_RAW_PATH, ESCAPE, true},
    {BASE_RAW_PATH, REFERENCE_URI, MAKE_VALID, true},
    {BASE_RAW_PATH, REFERENCE_BY_SCHEME, MAKE_VALID, true},
    {BASE_RAW_PATH, REFERENCE_ESCAPED_PATH, ESCAPE, true},
    {BASE_RAW_PATH, REFERENCE_RAW_PATH, KEEP, true},
};

constexpr bool holdsEveryPairInOrder() {
  size_t row = 0;
  for (int base = 0; base < BASE_FORMS; ++base)
    for (int reference = 0; reference < REFERENCE_FORMS; ++reference, ++row)
      if (kEscapingRules[row].base != base || kEscapingRules[row].reference != reference)
        return false;
  return row == std::size(kEscapingRules);
}
static_assert(holdsEveryPairInOrder());

const EscapingRule& escapingRule(BaseForm base, ReferenceForm reference) {
  return kEscapingRules[size_t{base} * REFERENCE_FORMS + reference];
}

BaseForm formOfBase(std::u16string_view base, bool isUsable) {
  if (isUsable && hasScheme(base)) return BASE_URI;
  return holdsEscape(base) ? BASE_ESCAPED_PATH : BASE_RAW_PATH;
}

ReferenceForm formOfReference(UriText source, std::u16string_view reference) {
  if (source.kind == KIND_URI) return REFERENCE_URI;
  if (!source.isLocalPath()) return REFERENCE_BY_SCHEME;
  return holdsEscape(reference) ? REFERENCE_ESCAPED_PATH : REFERENCE_RAW_PATH;
}

std::u16string escaped(std::u16string_view text, Escaping escaping) {
  switch (escaping) {
    case KEEP: return std::u16string(text);
    case MAKE_VALID: return toValidUriString(text);
    case ESCAPE: return escapeUriString(text);
  }
  return std::u16string(text);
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

  const bool baseIsUsable = base != u"./" && base.find(u'/') != kNone;
  const EscapingRule& rule =
      escapingRule(formOfBase(base, baseIsUsable), formOfReference(source, reference));
  reference = escaped(reference, rule.escaping);
  if (!baseIsUsable) return reference;
  const bool mustEscapeBase = rule.baseFollows && holdsEscape(reference);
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
