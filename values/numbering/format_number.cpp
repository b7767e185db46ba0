// ZRUtil::formatNumber: finds the token of a format, and the style that the token names.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "dazodade/values/lang.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "values/numbering/alphabets.h"
#include "values/numbering/numerals.h"

namespace DAZodadeNS {
namespace numbering {
namespace {

// Roman, Ethiopic, superscript and subscript numerals, which ICU does not count as digits.
constexpr struct {
  int first, last;
} kOtherNumerals[] = {{0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x1369, 0x137C}, {0x2070, 0x2070},
                      {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2160, 0x2183}};

// Each is followed by the other nine digits of its family.
constexpr std::u16string_view kFamilyZeros =
    u"0\u0660\u06F0\u0966\u09E6\u0A66\u0AE6\u0B66\u0C66\u0CE6\u0D66\u0E50\u0ED0\u0F20\u1040\u17E0"
    u"\u1810\u2080\uFF10";
// The index of a character is its digit value. Superscripts are listed here because ¹, ² and ³ lie
// apart from the others in Unicode; the subscripts are consecutive, so their zero is among
// kFamilyZeros.
constexpr std::u16string_view kScatteredDigits[] = {u"〇一二三四五六七八九",
                                                    u"영일이삼사오육칠팔구", u"⁰¹²³⁴⁵⁶⁷⁸⁹"};

constexpr std::u16string_view kSexagenaryToken = u"甲子";
constexpr int kSexagenaryCycle = 60;
// Limits how long a numeral of repeated symbols can get. Larger numbers are written in decimal.
constexpr int kMostSymbolRepeats = 999;

// Styles that have one character for each number, from `first` on.
constexpr struct {
  // Both bounds are included, and `first` is the character for `lowest`: ⓫ with 15 gives the
  // character four places after ⓫. Zero has a row of its own where its character does not come
  // just before that for one, as with ⓪ and ①.
  char16_t token;
  int lowest, highest;
  char16_t first;
} kSingleCharacters[] = {
    {u'①', 0, 0, u'⓪'},
    {u'①', 1, 20, u'①'},
    {u'⑴', 1, 20, u'⑴'},
    {u'⒈', 1, 20, u'⒈'},
    {u'⒜', 1, 26, u'⒜'},
    {u'Ⓐ', 1, 26, u'Ⓐ'},
    {u'ⓐ', 1, 26, u'ⓐ'},
    {u'⓫', 11, 20, u'⓫'},
    {u'⓵', 1, 10, u'⓵'},
    // The alphabets that can write zero.
    {u'\u0623', 0, 0, u'\u0660'},
    {u'ㄱ', 0, 0, u'영'},
    {u'가', 0, 0, u'영'},
};

bool isTokenCharacter(int c) {
  return u_isalnum(c) || std::ranges::any_of(kOtherNumerals, [c](const auto& range) {
           return c >= range.first && c <= range.last;
         });
}

bool isWordCharacter(int c) {
  return !u_isUWhiteSpace(c) && !u_isblank(c);
}

struct Split {
  std::u16string_view prefix, token, suffix;
};

// Cuts the format into what precedes the first run of matching characters, the run, and the rest:
// "(1)" gives "(", "1" and ")". Without a match the whole format is the prefix. The parts are
// views, so the format must outlive them.
Split splitAtFirstRun(std::u16string_view format, bool (*belongs)(int)) {
  const auto endOfRun = [&](size_t end, bool inside) {
    // U16_NEXT moves `next` past a whole code point, but `end` follows only if the character
    // continues the run. On a break, `end` is therefore still in front of the character that ended
    // it, and no surrogate pair is split.
    for (size_t next = end; next < format.size(); end = next) {
      UChar32 c = 0;
      U16_NEXT(format, next, format.size(), c);
      if (belongs(c) != inside) break;
    }
    return end;
  };
  const size_t start = endOfRun(0, false);
  const size_t end = endOfRun(start, true);
  return {format.substr(0, start), format.substr(start, end - start), format.substr(end)};
}

struct DigitSet {
  char16_t zero = u'0';
  /// All ten, if they are not consecutive.
  std::u16string_view scattered = {};

  char16_t operator[](int digit) const {
    return scattered.empty() ? static_cast<char16_t>(zero + digit) : scattered[digit];
  }
};

// A digit family is recognized by its one, as formats write it: for '1' the character before is
// '0', which is among kFamilyZeros. Scattered digits are compared at index 1 instead.
std::optional<DigitSet> findDigits(char16_t one) {
  const auto zero = static_cast<char16_t>(one - 1);
  if (kFamilyZeros.find(zero) != std::u16string_view::npos) return DigitSet{zero};
  for (const std::u16string_view digits : kScatteredDigits)
    if (digits[1] == one) return DigitSet{digits[0], digits};
  return std::nullopt;
}

// Takes a copy because it sorts, which brings equal characters next to each other.
bool hasDuplicates(std::u32string characters) {
  std::ranges::sort(characters);
  return std::ranges::adjacent_find(characters) != characters.end();
}

/// Writes one number. A style that cannot write it leaves the numeral empty.
class Formatter {
public:
  // Keeps a reference to the separator, which must live until format() returns. A formatter serves
  // for one call, since `numeral_` is only ever added to.
  Formatter(int64_t number, const UnicodeString& separator, int groupSize)
      : number_(number), separator_(separator), groupSize_(groupSize) {}

  // Tries the named styles first, then the token as a list of symbols, and falls back to decimal
  // if both leave the numeral empty. "(a)" with 28 gives "(ab)", and "①" with 25 gives "25".
  UnicodeString format(std::u16string_view format, const ZRLang& lang) {
    split_ = splitAtFirstRun(format, isTokenCharacter);
    if (!tryNamedStyle(lang) && number_ >= 0) {
      // The second split takes everything up to whitespace as the token, so symbols such as *
      // become part of it. Negative numbers skip this and keep the first split.
      split_ = splitAtFirstRun(format, isWordCharacter);
      writeSymbols(toCodePoints(split_.token));
    }
    if (numeral_.isEmpty()) writeDecimal({}, 1);
    UnicodeString result = toUnicodeString(split_.prefix);
    appendText(result.append(numeral_), split_.suffix);
    return result;
  }

private:
  // Each of these is true if the token names its style, whether or not the number is in range.

  bool tryNamedStyle(const ZRLang& lang) {
    if (split_.token.empty()) return false;
    if (tryDigits() || trySexagenary()) return true;
    // Longer tokens are left to writeSymbols(): "aa" is not the alphabet style but a repeated
    // symbol, and 3 gives "aaa".
    return split_.token.size() == 1 && (tryNumerals() || tryAlphabet(lang));
  }

  // The token must end in a one and, if longer, begin with the zero of the same digits. Its length
  // sets the least width: "001" with 7 gives "007".
  bool tryDigits() {
    const std::optional<DigitSet> digits = findDigits(split_.token.back());
    if (!digits || (split_.token.size() > 1 && split_.token.front() != digits->zero)) return false;
    auto width = static_cast<int>(toCodePoints(split_.token).size());
    // The kanji zero is neither a letter nor a digit, so the split has left it in the prefix.
    for (; split_.prefix.ends_with(digits->zero); ++width) split_.prefix.remove_suffix(1);
    writeDecimal(*digits, width);
    return true;
  }

  // Stems repeat after 10 and branches after 12, so their pairs repeat after 60. For 13, the index
  // 12 leaves 2 and 0, which gives 丙子.
  bool trySexagenary() {
    if (split_.token != kSexagenaryToken) return false;
    if (number_ >= 1 && number_ <= kSexagenaryCycle) {
      for (const std::u16string_view cycle : {kHeavenlyStems, kEarthlyBranches})
        numeral_ += cycle[(number_ - 1) % cycle.size()];
    }
    return true;
  }

  // Returns true even if the number is out of the system's range, so that the token is not then
  // tried as an alphabet and format() falls back to decimal.
  bool tryNumerals() {
    const NumeralSystem* system = findNumeralSystem(split_.token.front());
    if (system && number_ >= system->lowest && number_ <= system->highest)
      system->append(numeral_, number_);
    return system != nullptr;
  }

  bool tryAlphabet(const ZRLang& lang) {
    const std::u16string_view letters = findAlphabet(split_.token.front(), lang);
    if (letters.empty()) return false;
    // Only alphabets listed with a zero in kSingleCharacters write one here. For the others the
    // numeral stays empty, because writeBijective() writes nothing below 1, and decimal takes
    // over.
    if (number_ == 0) writeSingleCharacter(split_.token.front());
    writeBijective(letters);
    return true;
  }

  // The sign counts towards the width but must come before the padding: -5 at width 3 becomes "-",
  // then "05". Padding zeros are grouped like other digits.
  void writeDecimal(DigitSet digits, int width) {
    UnicodeString text = decimalText(number_);
    if (number_ < 0) {
      numeral_ += u'-';
      text.remove(0, 1);
      --width;
    }
    text.padLeading(width, u'0');
    // `left` is the number of digits still to come, so groups are counted from the right: in
    // 1234567 with groups of 3, six are left after the 1 and a separator follows it. None follows
    // the last digit.
    for (int left = text.length(); const char16_t digit : toView(text)) {
      numeral_ += digits[digit - u'0'];
      if (--left > 0 && groupSize_ > 0 && left % groupSize_ == 0) numeral_ += separator_;
    }
  }

  /// a ... z, aa, ab ...
  template <class Char>
  void writeBijective(std::basic_string_view<Char> letters) {
    // There is no letter for zero, hence the 1 taken off in each round. With 26 letters, 28 gives
    // index 1, b, and leaves 27 / 26 = 1, which gives a, inserted in front: "ab". `letters` must
    // not be empty, or the division fails.
    for (int64_t rest = number_; rest > 0; rest = (rest - 1) / std::ssize(letters))
      numeral_.insert(0, static_cast<UChar32>(letters[(rest - 1) % letters.size()]));
  }

  /// *, †, **, ††, *** ...
  void writeRepeated(std::u32string_view symbols) {
    if (number_ < 1 || number_ > kMostSymbolRepeats) return;
    // With the two symbols * and †, 5 gives index 4 % 2 = 0, so *, and the loop runs for 5, 3 and
    // 1: "***".
    const auto symbol = static_cast<UChar32>(symbols[(number_ - 1) % symbols.size()]);
    for (int64_t rest = number_; rest > 0; rest -= std::ssize(symbols)) numeral_ += symbol;
  }

  void writeSingleCharacter(char32_t style) {
    for (const auto& [token, lowest, highest, first] : kSingleCharacters) {
      if (token == style && number_ >= lowest && number_ <= highest)
        numeral_ += static_cast<char16_t>(first + number_ - lowest);
    }
  }

  // Picks the style from the symbols alone, and the order of the tests matters. A token of one
  // repeated character must be caught before the check for duplicates, which would otherwise leave
  // it to decimal.
  void writeSymbols(std::u32string_view symbols) {
    if (symbols.empty()) return;
    if (symbols.size() == 1) return writeSingleCharacter(symbols.front());
    if (symbols.find_first_not_of(symbols.front()) == std::u32string_view::npos)
      return writeRepeated(symbols.substr(0, 1));
    if (hasDuplicates(std::u32string(symbols))) return;
    // Distinct letters or digits act as an alphabet of their own: "xyz" with 4 gives "xx". Any
    // other character in the token makes it a set of symbols to repeat.
    if (std::ranges::all_of(symbols, isTokenCharacter)) return writeBijective(symbols);
    writeRepeated(symbols);
  }

  const int64_t number_;
  const UnicodeString& separator_;
  const int groupSize_;
  Split split_;
  UnicodeString numeral_;
};

}  // namespace
}  // namespace numbering

// NOLINTBEGIN(performance-unnecessary-value-param): the interface takes a language by value.

UnicodeString ZRUtil::formatNumber(int64_t number, const UnicodeString& format,
                                   const UnicodeString& groupingSeparator, int groupingSize,
                                   ZRLang lang, ZRNameEnum /*letterValue*/) {
  return numbering::Formatter(number, groupingSeparator, groupingSize).format(toView(format), lang);
}

UnicodeString ZRUtil::formatNumber(int64_t number, const UnicodeString& format, ZRLang lang) {
  // A group size of 0 turns grouping off in writeDecimal(). The temporary separator lives until
  // the end of this statement, and so through the call of format().
  return numbering::Formatter(number, UnicodeString(), 0).format(toView(format), lang);
}

// NOLINTEND(performance-unnecessary-value-param)

}  // namespace DAZodadeNS
