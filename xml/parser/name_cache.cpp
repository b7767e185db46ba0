/*
 * Turns a spelling into a ZRName, asking the parser's own map first and the shared table only for
 * a name that the map does not give.
 */
#include "xml/parser/name_cache.h"

#include <algorithm>

#include "dazodade/xml/xml_util.h"

namespace DAZodadeNS::markup {

std::u16string QName::toText() const {
  return std::u16string(toView(ZRXmlUtil::makeQNameStr(prefix.toString(), localName.toString())));
}

ZRName NameCache::intern(std::u16string_view text) {
  if (text.empty()) return {};
  if (const ZRNameEnum known = runtimeNames_.find(text)) return known;
  const ZRName name = ZRNameTable::intern(text);
  if (!name.isBuiltin()) runtimeNames_.insert(toView(name.toString()), name);
  return name;
}

ZRName NameCache::internLowerCase(std::u16string_view text) {
  // A character beyond `z`, such as U+00E9, counts as not plainly lower, so such names take the
  // full conversion.
  const auto isPlainlyLower = [](char16_t c) { return c <= u'z' && c == toAsciiLower(c); };
  if (std::all_of(text.begin(), text.end(), isPlainlyLower)) return intern(text);
  return intern(toView(toLowerCase(toUnicodeString(text))));
}

}  // namespace DAZodadeNS::markup
