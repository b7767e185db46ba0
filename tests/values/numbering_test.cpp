/*
 * Checks the labels that ZRUtil::formatNumber writes for a format, a number and a language, and
 * the kanji digits of ZRUtil::convertKansuji. Most tests are tables of Case rows run by expectAll.
 * A token inside the format picks the numbering style, and the characters around it stay as prefix
 * and suffix. Many rows sit on both sides of a style's largest number, past which plain digits
 * come out.
 */
#include <cstdint>
#include <vector>

#include "dazodade/values/lang.h"
#include "dazodade/values/util.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

// The language comes last and defaults to an empty string, so rows that do not depend on it leave
// it out. expectAll unpacks the members in this order.
struct Case {
  UnicodeString format;
  int64_t number;
  UnicodeString expected;
  const char* language = "";
};

void expectAll(const std::vector<Case>& cases) {
  for (const auto& [format, number, expected, language] : cases)
    EXPECT_EQ(ZRUtil::formatNumber(number, format, language), expected) << format << " " << number;
}

// The token's length is the least width, and a minus sign counts towards it: "001" asks for three
// characters, so -5 becomes "-05". Longer numbers are never cut.
TEST(Numbering, DigitsArePaddedToTheirToken) {
  expectAll({
      {u"", 0, u"0"},
      {u"(01)", 7, u"(07)"},
      {u"(01)", 123, u"(123)"},
      {u"001", -5, u"-05"},
      {u"\u0661", 205, u"\u0662\u0660\u0665"},
      {u"０１.", 9, u"０９."},
      {u"₁", 20, u"₂₀"},
      {u"一", 10, u"一〇"},
      {u"〇一", 7, u"〇七"},
      {u"〇一", 12, u"一二"},
      {u"영일", 3, u"영삼"},
      {u"¹", -142, u"-¹⁴²"},
      {u"1.a", 2, u"2.a"},
  });
}

// Padding zeros are grouped too, and a negative size turns grouping off. 4000 has no lower-case
// Roman form here, so it falls back to decimal digits and is then grouped.
TEST(Numbering, OnlyDecimalStylesAreGrouped) {
  const auto grouped = [](int64_t number, const UnicodeString& format, int size) {
    return ZRUtil::formatNumber(number, format, u",", size, ZRLang(), NAME_AUTO);
  };
  EXPECT_EQ(grouped(-123, u"1", 3), u"-123");
  // The magnitude of INT64_MIN does not fit an int64_t, so negating it in that type would
  // overflow.
  EXPECT_EQ(grouped(INT64_MIN, u"1", 3), u"-9,223,372,036,854,775,808");
  EXPECT_EQ(grouped(1234567, u"1", -3), u"1234567");
  EXPECT_EQ(grouped(5, u"00001", 2), u"0,00,05");
  EXPECT_EQ(grouped(703, u"a", 2), u"aaa");
  EXPECT_EQ(grouped(4000, u"[i]", 3), u"[4,000]");
}

// The last letter counts as 26 rather than 0: 52 is 1 * 26 + 26, hence "az". Zero and negative
// numbers have no letters and become digits, in the script's own where it has them.
TEST(Numbering, AlphabetsCountWithoutAZero) {
  expectAll({
      {u"a", 26, u"z"},
      {u"a", 27, u"aa"},
      {u"a", 52, u"az"},
      {u"a)", 0, u"0)"},
      {u"a", -3, u"-3"},
      {u"A", INT64_MAX, u"CRPXNLSKVLJFHG"},
      {u"い", 47, u"す"},
      {u"ｲ", 46, u"ｲｲ"},
      {u"子", 13, u"子子"},
      {u"가.", 0, u"영."},
      {u"\u0623", 0, u"\u0660"},
      {u"甲子", 11, u"甲戌"},
      {u"甲子", 60, u"癸亥"},
      {u"甲子", 61, u"61"},
  });
}

TEST(Numbering, ALanguageWithoutACountryHasItsOwnAlphabet) {
  expectAll({
      {u"a", 27, u"ß", "ger"},
      {u"A", 27, u"AA", "de"},
      {u"a", 10, u"l", "it"},
      {u"a", 10, u"j", "it-IT"},
      {u"a", 2, u"б", "ru"},
      {u"A", 3, u"Γ", "el"},
      {u"\u0430", 6, u"ђ", "sr"},
      {u"\u0430", 6, u"е", "it"},
      {u"å", 27, u"æ", "sv"},
  });
}

TEST(Numbering, ALanguageWithAScriptTakesOnlyAnAlphabetOfThatScript) {
  expectAll({
      {u"a", 6, u"ђ", "sr-Cyrl"},
      {u"a", 6, u"f", "sr-Latn"},
      {u"\u0430", 6, u"е", "sr-Latn"},
      {u"a", 27, u"ß", "de-Latn"},
      {u"A", 3, u"C", "el-Latn"},
  });
}

// 39999 splits into ↂↂↂ (30000), Mↂ (9000), CM, XC and IX. With single-character numerals 1012
// ends in Ⅻ, yet 22 is ⅹⅹⅱ.
TEST(Numbering, RomanNumerals) {
  expectAll({
      {u"i", 1484, u"mcdlxxxiv"},
      {u"i", 3999, u"mmmcmxcix"},
      {u"i", 0, u"0"},
      {u"I", 4000, u"Mↁ"},
      {u"I", 39999, u"ↂↂↂMↂCMXCIX"},
      {u"I", 40000, u"40000"},
      {u"ｉ", 6, u"ｖｉ"},
      {u"Ⅰ", 13, u"ⅩⅢ"},
      {u"Ⅰ", 1012, u"ⅯⅫ"},
      {u"ⅰ", 22, u"ⅹⅹⅱ"},
  });
}

// Ethiopic counts in pairs of digits: 12345 is 1, 23 and 45, and the leading 1 before ፼ is not
// written.
TEST(Numbering, AdditiveNumerals) {
  expectAll({
      {u"Ա", 7000, u"ՈՒ"},
      {u"ա", 70007001, u"ւ\u0302ուա"},
      {u"Ա", 100000000, u"100000000"},
      {u"ა", 19999, u"ჵჰშჟთ"},
      {u"ა", 1444, u"ჩჳმდ"},
      {u"ა", 20000, u"20000"},
      {u"௧", 110, u"௧௱௧௰"},
      {u"௧", 1005, u"௧௲௫"},
      {u"፩", 100, u"፻"},
      {u"፩", 12345, u"፼፳፫፻፵፭"},
      {u"፩", 100010000, u"፼፩፼"},
      {u"\u0710", 70, u"\u0725"},
      {u"\u0710", 15'001'980,
       u"\u0710\u032D\u072C\u0331\u0729\u0331\u0710\u0301\u072C\u072C\u0729\u0726"},
  });
}

TEST(Numbering, HebrewNumerals) {
  const std::pair<int, UnicodeString> cases[] = {
      {0, u"אפס"},      {15, u"טו"},       {916, u"תתקטז"},    {1000, u"אלף"},
      {1234, u"א רלד"}, {2000, u"אלפיים"}, {3000, u"ג אלפים"}, {3'000'005, u"ג אלפי אלפים ה"},
  };
  for (const auto& [number, expected] : cases) expectAll({{u"א", number, expected}});
}

// Unknown characters form a list that repeats: for "*†", 4 is the second symbol on the second
// pass, hence "††". "Chapter" is such a list as well, and its fifth letter is t.
TEST(Numbering, Symbols) {
  expectAll({
      {u"①", 0, u"⓪"},
      {u" ① x", 20, u" ⑳ x"},
      {u"①", 21, u"21"},
      {u"⓫", 10, u"10"},
      {u"⓫", 11, u"⓫"},
      {u"*", 3, u"3"},
      {u"**", 3, u"***"},
      {u"**", 1000, u"1000"},
      {u"*†", 4, u"††"},
      {u"*†", 0, u"0"},
      {u"xyz", 4, u"xx"},
      {u"aab", 2, u"2"},
      {u"Chapter 1.", 5, u"t 1."},
      {u"🍎🍐", 3, u"🍎🍎"},
      {u"𝐀𝐁", 4, u"𝐀𝐁"},
  });
}

TEST(Kansuji, EachRunOfDigitsIsWrittenInTheMode) {
  // Together with one more digit these zeros reach 10^48, the place of 極, the largest unit used
  // here. Five digits before it have no higher unit, so they are written one by one.
  const UnicodeString zeros = test::repeated(u"0", 47);
  const struct {
    ZRName mode;
    UnicodeString text, expected;
  } cases[] = {
      {NAME_AUTO, u"2024-05", u"二〇二四-〇五"},
      {NAME_GROUPING, u"123456789", u"一億二三四五万六七八九"},
      {NAME_GROUPING, u"12340000 0000", u"一二三四万 〇〇〇〇"},
      {NAME_GROUPING, u"100000001", u"一億〇〇〇〇万〇〇〇一"},
      {NAME_GROUPING, u"123450" + zeros, u"一二三四五極"},
      {NAME_READABLE, u"1111 007 00 3.14", u"千百十一 七 〇 三.十四"},
      {NAME_READABLE, u"1000010000", u"十億一万"},
      {NAME_READABLE, u"100000001", u"一億一"},
      {NAME_READABLE, u"1000000000000000000000000", u"一\U00025771"},
      {NAME_READABLE, u"1234" + zeros + u"1", u"千二百三十四極一"},
      {NAME_READABLE, u"12345" + zeros + u"1", u"一二三四五極一"},
  };
  for (const auto& [mode, text, expected] : cases)
    EXPECT_EQ(ZRUtil::convertKansuji(text, mode, NAME_KANJI), expected) << text;
}

TEST(Kansuji, DigitsAndUnitsCanBeReplaced) {
  EXPECT_EQ(ZRUtil::convertKansuji(-120, NAME_READABLE, NAME_LATIN), u"-百２十");
  EXPECT_EQ(ZRUtil::convertKansuji(130, NAME_READABLE, NAME_KANJI, u"拾"), u"百三拾");
  // Digits are replaced from zero upwards, a surrogate pair counts as one, and those not given (4
  // and 9) stay kanji.
  EXPECT_EQ(ZRUtil::convertKansuji(u"0149", NAME_AUTO, ZRName(u"零𠀀弐参")), u"零𠀀四九");
  EXPECT_EQ(ZRUtil::convertKansuji(90, NAME_AUTO, ZRName(u"abcdefghijklm")), u"ja");
}

}  // namespace
}  // namespace DAZodadeNS
