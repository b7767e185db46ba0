// Right-to-left letters are written as escapes here, so that an editor shows them in their order.

#include "values/numbering/numerals.h"

#include <limits>
#include <string_view>

#include "foundation/text.h"

namespace DAZodadeNS::numbering {
namespace {

constexpr int64_t kTen = 10;
constexpr int64_t kHundred = 100;
constexpr int64_t kThousand = 1000;
constexpr int64_t kMyriad = 10'000;
/// The place of the myriads: 10 to this power.
constexpr int kMyriadPlace = 4;
constexpr int64_t kMillion = 1'000'000;
constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();

// Roman

struct RomanForm {
  /// For 1, 5, 10, 50 and so on.
  std::u16string_view symbols;
  /// The first of twelve single characters for 1 to 12, if the form has them.
  char16_t clockFace = 0;
};

constexpr RomanForm kUpperRoman{u"IVXLCDMↁↂ"};
constexpr RomanForm kLowerRoman{u"ivxlcdm"};
constexpr RomanForm kWideUpperRoman{u"ＩＶＸＬＣＤＭↁↂ"};
constexpr RomanForm kWideLowerRoman{u"ｉｖｘｌｃｄｍ"};
constexpr RomanForm kUpperRomanSigns{u"ⅠⅤⅩⅬⅭⅮⅯↁↂ", u'Ⅰ'};
constexpr RomanForm kLowerRomanSigns{u"ⅰⅴⅹⅼⅽⅾⅿ", u'ⅰ'};
constexpr int kClockHours = 12;
/// Each place has a symbol for one and one for five.
constexpr int kSymbolsPerPlace = 2;

// Each digit, as offsets from the symbol for one of its place.
constexpr std::string_view kRomanDigits[] = {"",  "0",  "00",  "000",  "01",
                                             "1", "10", "100", "1000", "02"};

template <const RomanForm& kForm>
void appendRoman(UnicodeString& out, int64_t number) {
  int one = kMyriadPlace * kSymbolsPerPlace;
  for (int64_t place = kMyriad; number > 0;
       number %= place, place /= kTen, one -= kSymbolsPerPlace) {
    if (kForm.clockFace && number <= kClockHours) {
      out += static_cast<char16_t>(kForm.clockFace + number - 1);
      return;
    }
    for (const char offset : kRomanDigits[number / place]) out += kForm.symbols[one + offset - '0'];
  }
}

// Systems with nine letters for each place

constexpr char16_t kNoMark = 0;
constexpr int kLettersPerPlace = 9;

void appendMarked(UnicodeString& out, char16_t letter, char16_t mark) {
  out += letter;
  if (mark != kNoMark) out += mark;
}

/// `letterAt` gives the letter of an index: 0 to 8 for the units, 9 to 17 for the tens and so on.
template <class LetterAt>
void appendByPlace(UnicodeString& out, int64_t number, LetterAt letterAt, char16_t mark = kNoMark) {
  int first = kMyriadPlace * kLettersPerPlace;
  for (int64_t place = kMyriad; number > 0;
       number %= place, place /= kTen, first -= kLettersPerPlace)
    if (number >= place) appendMarked(out, letterAt(first + number / place - 1), mark);
}

constexpr auto lettersOf(std::u16string_view letters) {
  return [letters](int64_t index) { return letters[index]; };
}

constexpr auto lettersFrom(char16_t first) {
  return [first](int64_t index) { return static_cast<char16_t>(first + index); };
}

template <char16_t kOne>
void appendArmenian(UnicodeString& out, int64_t number) {
  constexpr char16_t kCircumflex = u'\u0302';
  constexpr char16_t kVo = kOne + (u'Ո' - u'Ա');
  constexpr int64_t kDigraphThousands = 7;
  appendByPlace(out, number / kMyriad, lettersFrom(kOne), kCircumflex);
  // The letter for 7000 is spelled as a digraph.
  if (number % kMyriad / kThousand == kDigraphThousands) out += kVo;
  appendByPlace(out, number % kMyriad, lettersFrom(kOne));
}

void appendGeorgian(UnicodeString& out, int64_t number) {
  appendByPlace(out, number, lettersOf(u"აბგდევზჱთიკლმნჲოპჟრსტჳფქღყშჩცძწჭხჴჯჰჵ"));
}

// Hebrew and Syriac: 22 letters, which reach to 400

constexpr std::u16string_view kHebrewLetters =
    u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8"
    u"\u05D9\u05DB\u05DC\u05DE\u05E0\u05E1\u05E2\u05E4\u05E6"
    u"\u05E7\u05E8\u05E9\u05EA";
constexpr std::u16string_view kSyriacLetters =
    u"\u0710\u0712\u0713\u0715\u0717\u0718\u0719\u071A\u071B"
    u"\u071D\u071F\u0720\u0721\u0722\u0723\u0725\u0726\u0728"
    u"\u0729\u072A\u072B\u072C";

void appendAbjad(UnicodeString& out, int64_t number, std::u16string_view letters, char16_t mark) {
  constexpr int kLastLetterValue = 400;
  for (; number >= kLastLetterValue; number -= kLastLetterValue)
    appendMarked(out, letters.back(), mark);
  appendByPlace(out, number, lettersOf(letters), mark);
}

void appendSyriac(UnicodeString& out, int64_t number) {
  constexpr struct {
    int64_t place;
    char16_t mark;
  } kGroups[] = {
      {kThousand * kMyriad, u'\u032D'}, {kMyriad, u'\u0331'}, {kThousand, u'\u0301'}, {1, kNoMark}};
  for (const auto& [place, mark] : kGroups) {
    appendAbjad(out, number / place, kSyriacLetters, mark);
    number %= place;
  }
}

constexpr std::u16string_view kHebrewZero = u"\u05D0\u05E4\u05E1";
constexpr std::u16string_view kHebrewThousand = u"\u05D0\u05DC\u05E3";
constexpr std::u16string_view kHebrewTwoThousand = u"\u05D0\u05DC\u05E4\u05D9\u05D9\u05DD";
constexpr std::u16string_view kHebrewThousandsOf = u" \u05D0\u05DC\u05E4\u05D9";
constexpr char16_t kHebrewPluralEnding = u'\u05DD';

void appendHebrewBelowThousand(UnicodeString& out, int64_t number) {
  // As ten and five, or ten and six, these two would spell a name of God: they are nine and a rest.
  constexpr int64_t kInsteadOfTen = 9;
  const int64_t lastTwo = number % kHundred;
  const bool avoided = lastTwo == 15 || lastTwo == 16;
  appendAbjad(out, avoided ? number - lastTwo + kInsteadOfTen : number, kHebrewLetters, kNoMark);
  if (avoided) appendAbjad(out, lastTwo - kInsteadOfTen, kHebrewLetters, kNoMark);
}

/// `level` is the number of groups of three digits to the right of `number`.
void appendHebrewGroups(UnicodeString& out, int64_t number, int level) {
  int thousands = 0;
  for (; number % kThousand == 0; number /= kThousand) ++thousands;
  if (number >= kThousand) {
    appendHebrewGroups(out, number / kThousand, thousands + level + 1);
    out += u' ';
  }
  if (thousands > 0) thousands += level;
  if (thousands > 0 && number % kThousand == 1) {
    appendText(out, kHebrewThousand);
    --thousands;
  } else {
    appendHebrewBelowThousand(out, number % kThousand);
  }
  for (int i = 0; i < thousands; ++i) appendText(out, kHebrewThousandsOf);
  if (thousands > 0) out += kHebrewPluralEnding;
}

void appendHebrew(UnicodeString& out, int64_t number) {
  if (number == 0) return appendText(out, kHebrewZero);
  if (number % kMillion != 2 * kThousand) return appendHebrewGroups(out, number, 0);
  if (number >= kMillion) {
    appendHebrewGroups(out, number / kMillion, 2);
    out += u' ';
  }
  appendText(out, kHebrewTwoThousand);
}

// Systems with signs for the powers of ten

void appendTamil(UnicodeString& out, int64_t number) {
  constexpr struct {
    int64_t place;
    char16_t sign;
  } kPlaces[] = {{kThousand, u'௲'}, {kHundred, u'௱'}, {kTen, u'௰'}, {1, kNoMark}};
  for (const auto& [place, sign] : kPlaces)
    appendByPlace(out, number / place % kTen, lettersFrom(u'௧'), sign);
}

void appendEthiopic(UnicodeString& out, int64_t number) {
  if (const int64_t myriads = number / kMyriad; myriads > 0) {
    if (myriads > 1) appendEthiopic(out, myriads);
    out += u'፼';
  }
  if (const int64_t hundreds = number % kMyriad / kHundred; hundreds > 0) {
    if (hundreds > 1) appendByPlace(out, hundreds, lettersFrom(u'፩'));
    out += u'፻';
  }
  appendByPlace(out, number % kHundred, lettersFrom(u'፩'));
}

constexpr NumeralSystem kSystems[] = {
    {u'I', 1, 39'999, appendRoman<kUpperRoman>},
    {u'i', 1, 3'999, appendRoman<kLowerRoman>},
    {u'Ｉ', 1, 39'999, appendRoman<kWideUpperRoman>},
    {u'ｉ', 1, 3'999, appendRoman<kWideLowerRoman>},
    {u'Ⅰ', 1, 39'999, appendRoman<kUpperRomanSigns>},
    {u'ⅰ', 1, 3'999, appendRoman<kLowerRomanSigns>},
    {u'Ա', 1, 99'999'999, appendArmenian<u'Ա'>},
    {u'ա', 1, 99'999'999, appendArmenian<u'ա'>},
    {u'ა', 1, 19'999, appendGeorgian},
    {kHebrewLetters[0], 0, kUnlimited, appendHebrew},
    {kSyriacLetters[0], 1, 9'999'999'999, appendSyriac},
    {u'௧', 1, 9'999, appendTamil},
    {u'፩', 1, kUnlimited, appendEthiopic},
};

}  // namespace

const NumeralSystem* findNumeralSystem(char16_t token) {
  for (const NumeralSystem& system : kSystems)
    if (system.token == token) return &system;
  return nullptr;
}

}  // namespace DAZodadeNS::numbering
