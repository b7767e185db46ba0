// The text of URIs, resolving a reference (after a line feed) against a base, and data: URIs. A
// resolved URI's text, read again, is the same URI, or a relative path read as a URI; a file
// reference resolves to no other scheme.

#include <memory>

#include "foundation/text.h"
#include "fuzz/fuzz.h"
#include "io/uri/uri_text.h"

namespace DAZodadeNS::fuzz {
namespace {

void askEverything(ZRUri uri) {
  uri.getScheme();
  uri.getLocalPath();
  uri.getFileName();
  uri.getBaseString();
  ZRUri::unescape(uri.getExtension());
  uri.setExtension(u".x");
  uri.removeFragment();
  uri.toDirectory();
}

// Read as a URI: by its scheme if it has one, else by detection, which takes a normalised relative
// text (no backslash) as a URI as well. What stood in "url( )" is a URI even if it begins like a
// drive letter, as "e:/x" does, and only that wrapper reads it so again.
ZRUri readAgain(const ZRUri& uri) {
  const UnicodeString& text = uri.toString();
  const bool beginsLikeADrive =
      text.length() > 1 && text[1] == u':' && u_isalpha(text[0]) && text[0] < 0x80;
  if (beginsLikeADrive && !uri.isAbsolute())
    return ZRUri(u"url(" + text + u")", ZRUri::URISTR_CSS_DETECT);
  return ZRUri(text, uri.isAbsolute() ? ZRUri::URISTR_BY_SCHEME : ZRUri::URISTR_DETECT);
}

// Resolution may keep a relative path a path, with no escape in it, which reading it as a URI
// escapes whole: then both name the same file.
bool isTheSame(const ZRUri& again, const ZRUri& uri) {
  if (again == uri) return true;
  const std::u16string_view text = toView(uri.toString());
  return !uri.isAbsolute() && !holdsEscape(text) &&
         toView(again.toString()) == escapeUriString(text);
}

// A host may let only file references through, so one never leads to another scheme: what it
// resolves to has none, the file scheme, or the base's (where it was merged with the base).
bool staysWithFiles(const ZRUri& base, const UnicodeString& reference, ZRUri::URISTRTYPE type,
                    const ZRUri& resolved) {
  std::u16string_view inner = trimUriString(preprocessUriString(toView(reference), type).text);
  std::u16string_view result = toView(resolved.toString());
  while (isJarSchemeString(inner)) {
    inner = trimUriString(inner.substr(kJarScheme.size()));
    result.remove_prefix(std::min(result.size(), kJarScheme.size()));
  }
  if (!isFileSchemeString(inner) || !hasScheme(result)) return true;
  const auto scheme = [](std::u16string_view text) {
    std::u16string name(text.substr(0, std::max(uriSchemeLength(text), 0)));
    for (char16_t& c : name) c = toAsciiLower(c);
    return name;
  };
  return scheme(result) == u"file" || scheme(result) == scheme(toView(base.toString()));
}

}  // namespace

void run(std::string_view input) {
  const auto type = static_cast<ZRUri::URISTRTYPE>(Switches(input).take(4));
  const size_t split = std::min(input.find('\n'), input.size());
  const UnicodeString text = fromUtf8(input.substr(0, split));
  const UnicodeString reference = fromUtf8(input.substr(std::min(split + 1, input.size())));

  const ZRUri base(text, type);
  const ZRUri resolved(base, reference, type);
  require(isTheSame(readAgain(resolved), resolved), "a resolved URI's text reads back as itself");
  require(staysWithFiles(base, reference, type, resolved),
          "a file reference leads to no other scheme");
  askEverything(base);
  askEverything(resolved);
  resolved.getRelativeUri(text);
  resolved.isSameFile(base);

  const ZRDataUri data(text, type);
  data.getPageNumber();
  data.getRealParam(u"charset", 0);
  if (!base.isDataScheme()) return;
  ZRUri::ContentInfo info;
  if (const std::unique_ptr<std::istream> in{base.getIStream(&info, nullptr)}) readSome(*in);
}

}  // namespace DAZodadeNS::fuzz
