/*
 * Checks how small pieces of text are read and written: decimal and hexadecimal numbers, quoted
 * strings with escapes, encoding names and ranges of code points. The number parsers return a
 * value and set an end pointer, so the tests compare both the value and the length that was read.
 * A refused quoted string comes back bogus, which the tests turn into a visible text. The last
 * test checks merged ranges against a plain array of flags.
 */
#include <climits>
#include <cmath>
#include <random>

#include "dazodade/values/unicode_range.h"
#include "dazodade/values/util.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

using test::repeated;

const UnicodeString kBogus = u"(bogus)";

// A bogus string has no characters to show, so it is swapped for a text that a failed comparison
// can print and that differs from an empty result.
UnicodeString orBogus(const UnicodeString& text) {
  return text.isBogus() ? kBogus : text;
}

// Six significant digits are kept: 999999.5 rounds up to a seventh digit and so turns into
// "1e+006".
TEST(NumberText, ExponentsHaveThreeDigits) {
  const std::pair<double, UnicodeString> cases[] = {
      {0.0001, u"0.0001"},   {1e-5, u"1e-005"},
      {999999.5, u"1e+006"}, {-1.234567e-300, u"-1.23457e-300"},
      {100, u"100"},         {-NAN, u"nan"},
  };
  for (const auto& [number, expected] : cases) EXPECT_EQ(ZRUtil::toString(number), expected);
  EXPECT_EQ(ZRUtil::toString(LLONG_MIN), u"-9223372036854775808");
}

// An exponent is left unread, so "2e5" gives 2 and a length of 1. Without a digit nothing is
// consumed, not even the blank before the sign. A number too small for a double becomes 0, but its
// 403 characters are still read.
TEST(NumberText, DecimalsOfAnyLengthAreRead) {
  const struct {
    UnicodeString text;
    double number;
    int length;
    bool fraction;
  } cases[] = {
      {u" -.5px", -0.5, 4, true},
      {u"+5.", 5, 3, true},
      {u"2e5", 2, 1, false},
      {u" +.", 0, 0, false},
      {u"0.30000000000000004", 0.30000000000000004, 19, true},
      {u"1" + repeated(u"0", 100), 1e100, 101, false},
      {u"0." + repeated(u"0", 400) + u"1", 0, 403, true},
  };
  for (auto [text, number, length, fraction] : cases) {
    const char16_t* start = text.getTerminatedBuffer();
    const char16_t* end = nullptr;
    // Starts as the opposite of the expected flag, so a parser that never writes it fails the
    // test.
    bool hasFraction = !fraction;
    EXPECT_EQ(ZRUtil::parseNumber(start, &end, &hasFraction), number) << text;
    EXPECT_EQ(end - start, length) << text;
    EXPECT_EQ(hasFraction, fraction) << text;
  }
}

// Limits of 0 and -1 both mean no limit. Blanks before the number are part of the length even when
// no digit follows, unlike in parseNumber.
TEST(NumberText, HexadecimalStopsAtTheLimitAndSaturates) {
  const struct {
    const char16_t* text;
    int limit;
    uint32_t number;
    int length;
  } cases[] = {{u"  1fX", 0, 31, 4},
               {u"12345", 4, 0x1234, 4},
               {u" x", 0, 0, 1},
               {u"100000000A", -1, UINT_MAX, 10}};
  for (const auto& [text, limit, number, length] : cases) {
    const char16_t* end = nullptr;
    EXPECT_EQ(ZRUtil::parseHexNum(text, &end, limit), number);
    EXPECT_EQ(end - text, length);
  }
}

struct QuotingCase {
  // The flags are combined as a plain number and cast to QuoteMode at each call.
  uint32_t mode;
  UnicodeString text, quoted;
};

TEST(Quoting, WritesWhatReadsBack) {
  const QuotingCase cases[] = {
      {0, u"a'\\", u"a'\\"},
      {3, u"say \"hi\"", u"'say \"hi\"'"},
      {3, u"a\"b'", u"\"a\"b'\""},
      {6, u"'it's", u"'''it''s'"},
      {9, u"a\nb\nz\\ '\"", uR"("a\A b\Az\5C  '\22")"},
      {29, u"é`\"1", u"\"\\u00E9\\u0060\\u00221\""},
  };
  for (const auto& [mode, text, quoted] : cases) {
    EXPECT_EQ(ZRUtil::quoteString(text, ZRUtil::QuoteMode(mode)), quoted);
    EXPECT_EQ(ZRUtil::unquoteString(quoted, ZRUtil::QuoteMode(mode)), text);
  }
}

// An escape takes at most six digits, so the c after \110000 is text, and that number, being above
// 10FFFF, yields no character. A backslash before a line break removes both.
TEST(Quoting, ReadsEscapesAndRefusesWhatIsBroken) {
  const QuotingCase cases[] = {
      {10, u"a'b\U0001F600c", u" 'a\\'\\\r\nb\\1F600 \\110000c' "},
      {18, u"\u0041u'", u"'\\u41\\u''"},
      {18, kBogus, u"'\\n'"},
      {18, kBogus, u"'\\u"},
      {10, kBogus, u"'a\\"},
      {1, kBogus, u"'a'"},
      {2, kBogus, u"'a'b"},
      {6, kBogus, u"'x'y'"},
      {7, kBogus, u"'open''"},
      {7, kBogus, u""},
  };
  for (const auto& [mode, text, quoted] : cases)
    EXPECT_EQ(orBogus(ZRUtil::unquoteString(quoted, ZRUtil::QuoteMode(mode))), text) << quoted;

  // Without quotes, an escape that is not known ends the text on its backslash, even the last one.
  for (const char16_t* text : {u"a\\n", u"a\\"}) {
    const char16_t* end = nullptr;
    EXPECT_EQ(ZRUtil::parseString(text, &end, ZRUtil::QUOTE_UNICODE_ESCAPES), u"a");
    EXPECT_EQ(end - text, 1);
  }
}

TEST(EncodingNames, AliasesIgnoreCasePunctuationAndLeadingZeros) {
  const std::pair<UnicodeString, UnicodeString> cases[] = {
      {u"Utf_8", u"UTF-8"},
      {u"iso-08859-01", u"ISO-8859-1"},
      {u"ISO-8859-10", u"ISO-8859-10"},
      {u"latin9", u"ISO-8859-15"},
      {u"UTF-16", u"ISO-10646-UCS-2"},
      {u"Shift_JIS", u"WINDOWS31J"},
      {u"ISO_8859-16:2001", u"ISO-8859-16"},
      {u"ISO_8859-16:2001-and-more", u"ISO_8859-16:2001-and-more"},
      {u"x-sjis", u"x-sjis"},
      {u"", u""},
  };
  for (const auto& [alias, expected] : cases)
    EXPECT_EQ(ZRUtil::getCanonicalEncoding(alias), expected);
}

// Unlike getCanonicalEncoding, an unknown name gives an empty string here, and an empty name gives
// UTF-8.
TEST(EncodingNames, StandardNamesComeFromIcu) {
  const std::pair<UnicodeString, UnicodeString> cases[] = {
      {u"", u"UTF-8"},
      {u" chinesebig5 ", u"Big5"},
      {u"utf-16", u"UTF-16LE"},
      {u"nosuch", u""},
  };
  for (const auto& [alias, expected] : cases)
    EXPECT_EQ(ZRUtil::getStandardEncoding(alias), expected);
}

TEST(UnicodeRange, ReadsOneRange) {
  const struct {
    UnicodeString text;
    int first, last;
  } cases[] = {
      {u" U+0041-005a", 0x41, 0x5A},  {u"U+4??", 0x400, 0x4FF},
      {u"U+41 x", 0x41, 0x41},        {u"U+" + repeated(u"?", 40), 0, INT_MAX},
      {u"U+1-FFFFFFFFF", 1, INT_MAX},
  };
  for (const auto& [text, first, last] : cases) {
    ZRUnicodeRange::URange range;
    EXPECT_TRUE(ZRUnicodeRange::parseUnicodeRange(range, text));
    EXPECT_EQ(std::pair(range.first, range.last), std::pair(first, last)) << text;
  }
}

// Ranges read before a fault stay in the set. The second row ends a range at INT_MAX, where adding
// one to find a neighbour would overflow.
TEST(UnicodeRange, ListStopsAtTheFirstFault) {
  const struct {
    UnicodeString text;
    bool complete, hasA, hasB;
  } cases[] = {
      {u"", true, false, false},
      {u"U+42-7FFFFFFF , U+41, U+50,", true, true, true},
      {u"U+41, u+42", false, true, false},
      {u"U+42-41", true, false, false},
      {u"U+42-41,U+41", false, false, false},
  };
  for (const auto& [text, complete, hasA, hasB] : cases) {
    ZRUnicodeRange set;
    EXPECT_EQ(set.parseUnicodeRange(text), complete) << text;
    EXPECT_EQ(std::pair(set.inRange('A'), set.inRange('B')), std::pair(hasA, hasB)) << text;
  }
}

TEST(UnicodeRange, MergingCoversExactlyWhatWasAdded) {
  // The default seed gives the same sequence on every run, so a failure can be repeated.
  std::minstd_rand random;
  ZRUnicodeRange set;
  // The largest end is 299 + 29 = 328, which leaves the last flag unset in every round.
  std::array<bool, 330> expected{};
  for (int round = 0; round < 80; ++round) {
    const int first = random() % 300;
    const int last = first + random() % (round % 8 ? 4 : 30);
    set.addRange({first, last});
    std::fill(&expected[first], &expected[last + 1], true);
    for (int c = 0; c < std::ssize(expected); ++c) ASSERT_EQ(set.inRange(c), expected[c]);
  }
}

}  // namespace
}  // namespace DAZodadeNS
