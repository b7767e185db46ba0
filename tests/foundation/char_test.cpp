/*
 * Checks the character sets, string queries and kana conversions of ZRChar. Sets are probed with
 * characters just inside and outside their edges, and single kana are compared with ICU's NFKC
 * normalisation. The string conversions are tried one after another on the same text.
 */
#include "dazodade/foundation/char.h"

#include <climits>
#include <vector>

#include <unicode/normalizer2.h>

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

TEST(Char, SetsHaveTheirEdgesInTheRightPlaces) {
  const struct {
    bool (*contains)(int);
    std::vector<int> inside, outside;
  } cases[] = {
      {ZRChar::isValidChar, {'\t', 0xFFFD, 0x10FFFF}, {0x1F, 0xD800, 0xFFFE, 0x110000}},
      {ZRChar::isNCNameStartChar, {'_', 0xD7, 0xF7, 0xFFFF}, {':', '-', 0x37E, 0x2000}},
      {ZRChar::isNameChar, {':', '-', 0xB7, 0x2040}, {' ', '/', 0xF0000}},
      {ZRChar::isMIMETokenChar, {'!', '~', '*'}, {' ', '(', '"', '\\', '=', 0x121}},
      {ZRChar::isBullet, {0x2022, 0x2619, 0x29BF}, {0x2024}},
      {ZRChar::isHalf, {0, 0xFF, 0x2010, 0x2122}, {0x100, 0x2011}},
      {ZRChar::isPunct, {'.', 0xFF5E}, {'~', 'a'}},
      {ZRChar::isOpenParenEtc, {'(', u'「', u'“'}, {')', '"'}},
      {ZRChar::isCloseParenEtc, {')', ']', '}', u'」', u'。', u'”'}, {'(', '"'}},
      {ZRChar::isZenkaku, {u'あ', u'Ａ'}, {'A', u'ｱ'}},
      {ZRChar::isNonStarterJIS, {0x3005, 0x30FD, 0xFF70}, {0x3004, 0x3042, 0xFF71}},
      {ZRChar::isSymbolJIS, {0xA7, 0x2469, 0x266F}, {0xA6, 0x266E, 0x2670}},
      {ZRChar::isNoVerticalChar, {'a', 0x2012, 0xFF60}, {0x2015, 0x2070, u'あ'}},
  };
  for (const auto& [contains, inside, outside] : cases) {
    for (const int c : inside) EXPECT_TRUE(contains(c)) << std::hex << c;
    for (const int c : outside) EXPECT_FALSE(contains(c)) << std::hex << c;
    // The functions take an int, so they must also answer for numbers that are no character at
    // all, and the answer is no.
    EXPECT_FALSE(contains(-1) || contains(INT_MIN) || contains(INT_MAX));
  }
  EXPECT_TRUE(ZRChar::isInseparableChar(0x2026, 0x2026));
  EXPECT_TRUE(ZRChar::isInseparableChar(0x3034, 0x3035));
  // Both are leaders that may not be split from their own kind, but a mixed pair may be.
  EXPECT_FALSE(ZRChar::isInseparableChar(0x2026, 0x2025));
}

TEST(Char, ReadsStrings) {
  EXPECT_EQ(ZRChar::last32(u"a\U00020000"), 0x20000);
  // An empty string has no last character, and 0xFFFF stands for that.
  EXPECT_EQ(ZRChar::last(u""), 0xFFFF);
  EXPECT_TRUE(ZRChar::isWhitespace(u" \t\r\n"));
  // At least one character is needed here. The form feed in the next line fails for another
  // reason: it is not among the four that count.
  EXPECT_FALSE(ZRChar::isWhitespace(u""));
  EXPECT_FALSE(ZRChar::isEmptyOrWhitespace(u" \f"));
}

TEST(Char, WidensKanaAsUnicodeDoes) {
  UErrorCode status = U_ZERO_ERROR;
  // The range ends before the two sound marks, U+FF9E and U+FF9F: NFKC makes combining marks of
  // them, whereas the next test expects a spacing one.
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  for (char16_t c = 0xFF61; c <= 0xFF9D; ++c)
    EXPECT_EQ(ZRChar::toZenkakuKana(c), nfkc->normalize(UnicodeString(c), status)[0]);
}

TEST(Char, ConvertsStringsInPlace) {
  // Each call changes this string and the next goes on from there, so their order matters: ｯ first
  // becomes ッ and then ツ, while A and ~ stay narrow until the last call.
  UnicodeString text = u"A ~ｶﾞｯゕㇿ";
  EXPECT_EQ(ZRChar::toZenkakuKana(text), u"A ~カ゛ッゕㇿ");
  EXPECT_EQ(ZRChar::toFullsizeKana(text), u"A ~カ゛ツかロ");
  EXPECT_EQ(ZRChar::toZenkaku(text), u"Ａ ～カ゛ツかロ");
}

}  // namespace
}  // namespace DAZodadeNS
