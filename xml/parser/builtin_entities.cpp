#include "xml/parser/builtin_entities.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dazodade/xml/parser.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace markup {
namespace {

// The longest name, "CounterClockwiseContourIntegral", and the longest text, that of "nvlt": a
// character reference to '<' and a combining mark.
constexpr size_t kLongestName = 31;
constexpr size_t kLongestText = 10;

// Arrays in place of pointers leave the loader nothing to relocate. Each has room for a final
// zero.
struct Row {
  char name[kLongestName + 1];
  char16_t text[kLongestText + 1];
  uint8_t sets;
};

// Sorted by name. A name has several rows if the sets disagree about its text.
constexpr Row kRows[] = {
#include "xml/parser/builtin_entities.inc"
};

// Sorted.
constexpr std::u16string_view kLegacyNames[] = {
#include "xml/parser/legacy_entities.inc"
};

constexpr size_t kLongestLegacyName = 6;

const Row* findRow(EntitySet set, std::u16string_view name) {
  char key[sizeof Row::name] = {};
  if (name.size() >= sizeof key) return nullptr;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == 0 || name[i] > u'z') return nullptr;
    key[i] = static_cast<char>(name[i]);
  }
  const auto compare = [&](const Row& row) { return std::memcmp(row.name, key, sizeof key); };
  const Row* row = std::partition_point(std::begin(kRows), std::end(kRows),
                                        [&](const Row& other) { return compare(other) < 0; });
  for (; row != std::end(kRows) && compare(*row) == 0; ++row)
    if (row->sets & set) return row;
  return nullptr;
}

}  // namespace

std::optional<std::u16string_view> findBuiltinEntity(EntitySet set, std::u16string_view name) {
  const Row* row = findRow(set, name);
  if (!row) return std::nullopt;
  return row->text;
}

size_t findLegacyReference(std::u16string_view name) {
  for (size_t length = std::min(name.size(), kLongestLegacyName); length > 0; --length)
    if (std::binary_search(std::begin(kLegacyNames), std::end(kLegacyNames),
                           name.substr(0, length)))
      return length;
  return 0;
}

}  // namespace markup

const UnicodeString& ZRXmlParser::getMathMLEntity(const UnicodeString& name) {
  using namespace markup;
  static const std::vector<UnicodeString> texts = [] {
    std::vector<UnicodeString> all;
    all.reserve(std::size(kRows));
    for (const Row& row : kRows) all.emplace_back(row.text);
    return all;
  }();
  const Row* row = findRow(IN_MATHML, toView(name));
  if (!row) return ZREmptyString::EMPTY_VALUE;
  return texts[row - kRows];
}

}  // namespace DAZodadeNS
