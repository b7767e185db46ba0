#include "dazodade/foundation/string.h"

#include "dazodade/platform/msxml.h"

namespace DAZodadeNS {

const ZREmptyString ZREmptyString::EMPTY_VALUE;
const ZRBogusString ZRBogusString::BOGUS_VALUE;

ZRCStr::ZRCStr(const platform::Bstr& text)
    : UnicodeString(text.text, static_cast<int32_t>(text.length)) {}

ZRCStr::ZRCStr(const char* text, const char* codePage)
    : UnicodeString(text, codePage), bytes_(text ? text : ""), snapshot_(*this) {
  if (codePage) codePage_ = codePage;
}

const char* ZRCStr::c_str(const char* codePage) {
  const bool sameCodePage = codePage ? codePage_ == codePage : !codePage_;
  return sameCodePage && snapshot_ == *this ? bytes_.c_str() : convert(codePage);
}

const char* ZRCStr::convert(const char* codePage) {
  // Everything that can throw comes before the first change, so the cache is never half updated.
  auto name = codePage ? std::optional<std::string>(codePage) : std::nullopt;
  std::string bytes(extract(0, length(), nullptr, 0, codePage), '\0');
  extract(0, length(), bytes.data(), static_cast<uint32_t>(bytes.size()), codePage);

  bytes_ = std::move(bytes);
  codePage_ = std::move(name);
  snapshot_ = *this;
  return bytes_.c_str();
}

}  // namespace DAZodadeNS
