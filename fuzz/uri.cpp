// The text of URIs, resolving a reference (after a line feed) against a base, and data: URIs.

#include <memory>

#include "foundation/text.h"
#include "fuzz/fuzz.h"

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

}  // namespace

void run(std::string_view input) {
  const auto type = static_cast<ZRUri::URISTRTYPE>(Switches(input).take(4));
  const size_t split = std::min(input.find('\n'), input.size());
  const UnicodeString text = fromUtf8(input.substr(0, split));
  const UnicodeString reference = fromUtf8(input.substr(std::min(split + 1, input.size())));

  const ZRUri base(text, type);
  const ZRUri resolved(base, reference, type);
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
