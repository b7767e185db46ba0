#include "dazodade/values/unicode_range.h"

#include <algorithm>
#include <iterator>

#include "dazodade/values/util.h"

#include "foundation/numeric.h"
#include "values/scan.h"

namespace DAZodadeNS {
namespace {

using URange = ZRUnicodeRange::URange;

constexpr int kHexBase = 16;
constexpr int kHighestHexDigit = kHexBase - 1;

int32_t readCodePoint(const char16_t*& next) {
  return saturatingCast<int32_t>(ZRUtil::parseHexNum(next, &next));
}

int32_t withHexDigit(int64_t number, int digit) {
  return saturatingCast<int32_t>(number * kHexBase + digit);
}

// Whether there is a code point between the end of `a` and the start of `b`.
bool liesApartBefore(const URange& a, const URange& b) {
  return int64_t{a.last} + 1 < b.first;
}

const char16_t* terminated(UnicodeString& text) {
  return text.isBogus() ? u"" : text.getTerminatedBuffer();
}

}  // namespace

bool ZRUnicodeRange::inRange(int c) const {
  const auto found = std::ranges::lower_bound(ranges_, c, {}, &URange::last);
  return found != ranges_.end() && found->first <= c;
}

void ZRUnicodeRange::addRange(URange range) {
  if (range.first > range.last) return;
  const auto [from, to] = std::equal_range(ranges_.begin(), ranges_.end(), range, liesApartBefore);
  if (from == to) {
    ranges_.insert(from, range);
    return;
  }
  *from = {std::min(range.first, from->first), std::max(range.last, std::prev(to)->last)};
  ranges_.erase(std::next(from), to);
}

// Added in order, each range goes to the end, and none has to move.
void ZRUnicodeRange::addRanges(std::vector<URange> ranges) {
  if (ranges.size() > 1) {
    ranges.insert(ranges.end(), ranges_.begin(), ranges_.end());
    std::ranges::stable_sort(ranges, {}, &URange::first);
    ranges_.clear();
  }
  for (const URange& range : ranges) addRange(range);
}

bool ZRUnicodeRange::parseUnicodeRange(URange& range, const char16_t* text, const char16_t** end) {
  const char16_t* next = skipWhitespace(text);
  setIfWanted(end, next);
  if (next[0] != 'U' || next[1] != '+') return false;
  next += 2;
  range.first = range.last = readCodePoint(next);
  if (next[0] == '-' && ZRChar::isHexDigit(next[1])) {
    range.last = readCodePoint(++next);
  } else {
    for (; *next == '?'; ++next)
      range = {withHexDigit(range.first, 0), withHexDigit(range.last, kHighestHexDigit)};
  }
  setIfWanted(end, skipWhitespace(next));
  return range.first <= range.last;
}

bool ZRUnicodeRange::parseUnicodeRange(URange& range, UnicodeString text) {
  return parseUnicodeRange(range, terminated(text));
}

bool ZRUnicodeRange::parseUnicodeRange(const char16_t* text, const char16_t** end) {
  std::vector<URange> ranges;
  for (URange range; parseUnicodeRange(range, text, &text); ++text) {
    ranges.push_back(range);
    if (*text != ',') break;
  }
  addRanges(std::move(ranges));
  setIfWanted(end, text);
  return !*text;
}

bool ZRUnicodeRange::parseUnicodeRange(UnicodeString text) {
  return parseUnicodeRange(terminated(text));
}

}  // namespace DAZodadeNS
