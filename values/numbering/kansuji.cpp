// ZRUtil::convertKansuji: decimal digits as Japanese numerals.

#include <algorithm>
#include <array>
#include <string_view>

#include "dazodade/values/util.h"

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

constexpr std::u16string_view kAsciiDigits = u"0123456789";
constexpr size_t kGroupSize = 4;
// The highest unit is 10^48.
constexpr size_t kHighestPlace = 48;
/// 十, 百 and 千, then one for each place of myriads up to the highest.
constexpr size_t kUnitCount = kGroupSize - 1 + kHighestPlace / kGroupSize;

template <size_t kSize>
void replaceFirst(std::array<UChar32, kSize>& characters, std::u16string_view replacements) {
  const std::u32string codePoints = toCodePoints(replacements);
  std::copy_n(codePoints.begin(), std::min(kSize, codePoints.size()), characters.begin());
}

/// Appends runs of digits. The place of a digit is its power of ten.
class KansujiWriter {
public:
  KansujiWriter(UnicodeString& out, ZRName digitStyle, const UnicodeString& units) : out_(out) {
    if (digitStyle == NAME_LATIN)
      replaceFirst(digits_, u"０１２３４５６７８９");
    else if (digitStyle != NAME_KANJI)
      replaceFirst(digits_, toView(digitStyle.toString()));
    replaceFirst(units_, toView(units));
  }

  void write(std::u16string_view run, ZRName mode) {
    switch (mode) {
      case NAME_GROUPING: return writeGrouped(run);
      case NAME_READABLE: return writeReadable(run);
      default: return writePlain(run);
    }
  }

private:
  static bool hasMyriadUnit(size_t place) {
    return place > 0 && place % kGroupSize == 0 && place <= kHighestPlace;
  }
  void writeMyriadUnit(size_t place) { out_ += units_[kGroupSize - 2 + place / kGroupSize]; }
  void writeDigit(char16_t digit) { out_ += digits_[digit - u'0']; }

  void writePlain(std::u16string_view run) {
    for (const char16_t digit : run) writeDigit(digit);
  }

  void writeGrouped(std::u16string_view run) {
    const size_t trailingZeros = run.size() - (run.find_last_not_of(u'0') + 1);
    for (size_t place = run.size(); const char16_t digit : run) {
      writeDigit(digit);
      if (!hasMyriadUnit(--place)) continue;
      writeMyriadUnit(place);
      if (place <= trailingZeros) return;
    }
  }

  void writeReadable(std::u16string_view run) {
    const size_t start = run.find_first_not_of(u'0');
    if (start == std::u16string_view::npos) return writeDigit(u'0');
    run.remove_prefix(start);
    if (run.size() > kHighestPlace + kGroupSize) {
      writePlain(run.substr(0, run.size() - kHighestPlace));
      writeMyriadUnit(kHighestPlace);
      run.remove_prefix(run.size() - kHighestPlace);
    }
    while (!run.empty()) {
      const std::u16string_view group = run.substr(0, (run.size() - 1) % kGroupSize + 1);
      run.remove_prefix(group.size());
      if (group.find_first_not_of(u'0') == std::u16string_view::npos) continue;
      writeReadableGroup(group);
      if (!run.empty()) writeMyriadUnit(run.size());
    }
  }

  void writeReadableGroup(std::u16string_view group) {
    for (size_t place = group.size(); const char16_t digit : group) {
      --place;
      if (digit == u'0') continue;
      if (digit != u'1' || place == 0) writeDigit(digit);
      if (place > 0) out_ += units_[place - 1];
    }
  }

  UnicodeString& out_;
  std::array<UChar32, kAsciiDigits.size()> digits_ = {U'〇', U'一', U'二', U'三', U'四',
                                                      U'五', U'六', U'七', U'八', U'九'};
  std::array<UChar32, kUnitCount> units_ = {U'十', U'百', U'千', U'万',         U'億',
                                            U'兆', U'京', U'垓', U'\U00025771', U'穣',
                                            U'溝', U'澗', U'正', U'載',         U'極'};
};

}  // namespace

UnicodeString ZRUtil::convertKansuji(const UnicodeString& text, ZRName mode, ZRName digitStyle,
                                     const UnicodeString& units,
                                     const UnicodeString& /*reserved*/) {
  UnicodeString result;
  KansujiWriter writer(result, digitStyle, units);
  for (std::u16string_view rest = toView(text); !rest.empty();) {
    const std::u16string_view run = rest.substr(0, rest.find_first_not_of(kAsciiDigits));
    if (run.empty())
      result += rest.front();
    else
      writer.write(run, mode);
    rest.remove_prefix(std::max<size_t>(run.size(), 1));
  }
  return result;
}

UnicodeString ZRUtil::convertKansuji(int64_t number, ZRName mode, ZRName digitStyle,
                                     const UnicodeString& units, const UnicodeString& reserved) {
  return convertKansuji(decimalText(number), mode, digitStyle, units, reserved);
}

}  // namespace DAZodadeNS
