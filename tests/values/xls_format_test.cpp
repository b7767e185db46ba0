#include "dazodade/values/xls_format.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

using test::repeated;
using Xls = ZRXlsFormatString;

constexpr double kSecond = 1.0 / 86400;

struct Case {
  UnicodeString format;
  double value;
  UnicodeString expected;
};

void expectAll(const std::vector<Case>& cases, Xls xls = {}) {
  for (const auto& [format, value, expected] : cases)
    EXPECT_EQ(xls.FormatString(format, value), expected) << format << " of " << value;
}

UnicodeString overflow() {
  return repeated(u"#", 100);
}

TEST(XlsCompiler, WritesTheTokensOfASection) {
  const std::pair<UnicodeString, UnicodeString> cases[] = {
      {uR"(yyyy/m/d\ h:mm)", uR"(Y4/M1/D1" "h1":"m2)"},
      {u"mm:SS.0mmm", uR"(m2":"s2.0M3)"},
      {u"[h]mmmdddddgggeeaaaa", u"h3m2m1D4D1R5R7D6"},
      {u"#,##0,,", uR"(###0,",")"},
      {uR"("a"\b_x[$€-407]\"*"gEnErAl)", uR"("ab €"\"*"G)"},
      {uR"([$a"b][$-411]0e-0\)", uR"("a"\""b"0e-0"")"},
      {UnicodeString(u"0\0(", 3), u"0"},
  };
  for (const auto& [format, tokens] : cases) {
    Xls::FMT2 compiled;
    ASSERT_EQ(Xls().fmtget(format, &compiled), 1) << format;
    EXPECT_EQ(compiled.sections[0].tokens, tokens);
    EXPECT_EQ(compiled.sections[0].tokenCount, tokens.length());
  }
}

TEST(XlsCompiler, RejectsWhatItCannotReadOrHold) {
  const UnicodeString formats[] = {
      u"0 0",
      u"(0)",
      u"1",
      u"#/1?",
      u"y",
      u"aa",
      u"\"open",
      u"[Red",
      u"[red]0",
      u"[Color57]0",
      u"0;0;[<1]0",
      u"@[>1]",
      u"[>1.2.3]0",
      u"[>1-]0",
      u"[>]0",
      u";;;;",
      u"?/65536",
      repeated(u"%", 256),
      repeated(u"0", 256),
  };
  Xls::FMT2 compiled;
  for (const UnicodeString& format : formats)
    EXPECT_EQ(Xls().fmtget(format, &compiled), 0) << format;
}

TEST(XlsFormat, ChoosesTheSectionAndReportsItsColour) {
  const struct {
    UnicodeString format;
    double value;
    int result, colour;
    UnicodeString expected;
  } cases[] = {
      {uR"(0.00;[Red]\(0.00\))", -1.5, 1, 122, u"(1.50)"},
      {uR"(0;\-0;[Color10]"zero")", 0, 2, 17, u"zero"},
      {u"0;0;0.0;0.00", 0, 2, 0, u"0.0"},
      {u"[>=100][Blue]0;[<-5.5]0.0;0.00", 100, 0, 124, u"100"},
      {u"[>=100]0;[<-5.5]0.0;0.00", -6, 1, 0, u"-6.0"},
      {u"[>=100]0;[<-5.5]0.0;0.00", -5.5, 2, 0, u"-5.50"},
      {u"[<0]0;0.0", -2, 0, 0, u"2"},
      {u"[=0.1]0.0;0.00", 0.1, 0, 0, u"0.1"},
      {u"[<=+.3]0.0;0.00", 0.3, 0, 0, u"0.3"},
      {u"[=1]0", 2, Xls::RESULT_NOTHING, 1, u""},
      {u"[=1]0;[<>2]0", 2, Xls::RESULT_NOTHING, 1, u""},
      {u"0;[<=-9]0", -2.5, Xls::RESULT_GENERAL, 1, u"-2.5"},
      {u"@", 5, Xls::RESULT_GENERAL, 1, u"5"},
      {u"@", NAN, Xls::RESULT_OVERFLOW, 1, u"########"},
      {u"0 0", 5, 0, 1, u"before"},
  };
  for (const auto& [format, value, result, colour, expected] : cases) {
    Xls::CELLV cell{1, value, {}};
    UnicodeString out = u"before";
    unsigned char reported = 1;
    EXPECT_EQ(Xls().fmtnum(&cell, 8, format, out, &reported), result) << format;
    EXPECT_EQ(reported, colour) << format;
    EXPECT_EQ(out, expected) << format;
  }
}

TEST(XlsFormat, RoundsAndScalesTheDecimalDigits) {
  expectAll({
      {u"0.00", 1.005, u"1.01"},
      {u"0.00", 0.005, u"0.01"},
      {u"0.00", 0.124999999999995, u"0.13"},
      {u"0", -0.4, u"0"},
      {u"0", 999999999999999.5, u"1000000000000000"},
      {u"#,##0.0", -999.95, u"-1,000.0"},
      {u"#,##0,", 1234567, u"1,235"},
      {u"0.0%", 0.1234, u"12.3%"},
      {u"0.00000000000000000", 0.1 + 0.2, u"0.30000000000000000"},
  });
}

TEST(XlsFormat, PlaceholdersPadInTheirOwnWays) {
  expectAll({
      {u"#.##", 0.5, u".5"},
      {u"#.#", 3, u"3."},
      {u"??.??", 0.5, u"  .5 "},
      {u"0.#0", 1, u"1.0"},
      {uR"(000\-0000)", 12345, u"001-2345"},
      {uR"(\$0)", -5, u"-$5"},
      {u"00,000", 123, u"00,123"},
      {u"??,???", 123, u"   123"},
      {u".00", -12.5, u"-12.50"},
      {uR"(0.0\m/\s)", 2.55, u"2.6m/s"},
      {u"[DBNum1]0", 123, u"一二三"},
      {u"[DBNum3]#,##0.0?", 1234, u"１，２３４.０\u3000"},
  });
}

TEST(XlsFormat, Exponents) {
  expectAll({
      {u"0.00E+00", 12345, u"1.23E+04"},
      {u"0.00e-0", 0.000123456, u"1.23e-4"},
      {u"0.00E-0", 9.999, u"1.00E1"},
      {u"00.0E+0", 99.99, u"10.0E+1"},
      {u"##0.0E+0", 0, u"0.0E+0"},
      {u".00E+0", 0.999, u".10E+1"},
      {u"0.00000000E+0", 0.123456789, u"1.23456789E-1"},
      {u"0.0E+00", -1e308, u"-1.0E+308"},
      {u"0E+00", 5e-324, u"5E-324"},
  });
}

TEST(XlsFormat, Fractions) {
  expectAll({
      {uR"(#\ ?/?)", 1.75, u"1 3/4"},
      {uR"(#\ ?/?)", -0.5, u"- 1/2"},
      {uR"(#\ ?/?)", 12, u"12    "},
      {uR"(#\ ?/?)", 0, u"0    "},
      {uR"(0\ ?/?)", 0.5, u"0 1/2"},
      {uR"(?#\ ?/?)", 0.5, u"  1/2"},
      {uR"(#\ ???/???)", 3.14159265, u"3  16/113"},
      {uR"(#\ ??/16)", 2.5, u"2  8/16"},
      {u"?/?", 1.75, u"7/4"},
      {u"?/?", 0, u"0/1"},
      {u"?/10", 1e10 + 0.1, u"100000000001/10"},
      {u"?/" + repeated(u"#", 20), 0.50000001, u"1/2"},
  });
}

TEST(XlsFormat, GeneralSuitsTheWidth) {
  const struct {
    double value;
    int width;
    UnicodeString expected;
  } cases[] = {
      {1234567.891, 100, u"1234567.9"},
      {0.1 + 0.2, 100, u"0.3"},
      {123456789012, 100, u"1.23457E+11"},
      {999999999999, 100, u"1E+12"},
      {-1e15, 100, u"-1000000000000000"},
      {1.1e-10, 100, u"1.1E-10"},
      {-2e-9, 100, u"0"},
      {0.000012345, 8, u"1.23E-05"},
      {0.00001, 4, u"0"},
      {2.0 / 3, 5, u"0.667"},
      {3.14159, 4, u"3.14"},
      {123.9, 3, u"124"},
      {12345, 4, u"####"},
      {1234567, 5, u"1E+06"},
      // An integer part that fills the cell is rounded as a shorter one is, an exact half down;
      // one that rounding makes too long turns scientific.
      {12345.6789, 5, u"12346"},
      {99999.5, 5, u"99999"},
      {99999.6, 5, u"1E+05"},
      {-99999.6, 6, u"-1E+05"},
      {999.6, 3, u"###"},
      {-1e-10, 1, u"0"},
  };
  for (const auto& [value, width, expected] : cases) {
    Xls::CELLV cell{1, value, {}};
    UnicodeString out;
    Xls().fmtnum(&cell, width, u"@", out, nullptr);
    EXPECT_EQ(out, expected) << value << " at width " << width;
  }
}

// Narrower cells take fewer decimals, then a shorter scientific form; only where even the
// shortest form would overflow is the cell filled with '#'. A minus sign takes one position.
TEST(XlsFormat, GeneralFitsEveryWidthCountingTheSignOnce) {
  const struct {
    double value;
    UnicodeString byWidth[12];
  } cases[] = {
      {1.23456789,
       {u"1", u"1", u"1.2", u"1.23", u"1.235", u"1.2346", u"1.23457", u"1.234568", u"1.2345679",
        u"1.2345679", u"1.2345679", u"1.2345679"}},
      {-1.23456789,
       {u"#", u"-1", u"-1", u"-1.2", u"-1.23", u"-1.235", u"-1.2346", u"-1.23457", u"-1.234568",
        u"-1.234568", u"-1.234568", u"-1.234568"}},
      {-12345.6789,
       {u"#", u"##", u"###", u"####", u"#####", u"-12346", u"-12346", u"-12345.7", u"-12345.68",
        u"-12345.68", u"-12345.68", u"-12345.68"}},
      {-123456789.5,
       {u"#", u"##", u"###", u"####", u"#####", u"-1E+08", u"-1E+08", u"-1.2E+08", u"-1.23E+08",
        u"-123456789", u"-123456789", u"-123456789.5"}},
  };
  for (const auto& [value, byWidth] : cases) {
    for (int width = 1; width <= 12; ++width) {
      Xls::CELLV cell{1, value, {}};
      UnicodeString out;
      Xls().fmtnum(&cell, width, u"General", out, nullptr);
      EXPECT_EQ(out, byWidth[width - 1]) << value << " at width " << width;
    }
  }
}

// Without a section to check the width, General must keep to it by itself.
TEST(XlsFormat, GeneralFillsButNeverOverflowsItsWidth) {
  const double values[] = {1.23456789,  9.99999999, 12345.6789, 123456789.5, 0.123456789,
                           0.000123456, 1.5e-12,    1.5e20,     99999.99999, 1234567.5};
  for (const double magnitude : values) {
    for (const double value : {magnitude, -magnitude}) {
      for (int width = 1; width <= 12; ++width) {
        Xls::CELLV cell{1, value, {}};
        UnicodeString out;
        Xls().fmtnum(&cell, width, u"@", out, nullptr);
        EXPECT_LE(out.length(), width) << value << " at width " << width << ": " << out;
        EXPECT_FALSE(out.isEmpty()) << value << " at width " << width;
      }
    }
  }
}

TEST(XlsFormat, GeneralInASection) {
  expectAll({
      {u"General;[Red]General", -5, u"-5"},
      {uR"(General;\-General)", -5, u"-5"},
      {uR"(\$General)", -5, u"-$5"},
      {u"[DBNum1]General", 12345, u"一万二千三百四十五"},
      {u"[DBNum2]General", 10, u"壱拾"},
      {u"[DBNum3]General", -0.25, u"-０.２５"},
      {u"[DBNum1]General", 1.9999999999, u"二"},
      {u"[DBNum1]General", 2e16 + 1e8, u"二〇〇〇〇兆一億"},
  });
}

TEST(XlsFormat, Dates) {
  expectAll({
      {u"yyyy/mm/dd", 45000.9999999, u"2023/03/15"},
      {u"ddd,dddd,mmmm,mmmmm", 45000, u"Wed,Wednesday,March,M"},
      {u"yy/m/d", 0, u"00/1/0"},
      {u"m/d", 59, u"2/28"},
      {uR"(d\-mmm\-yy)", 60, u"29-Feb-00"},
      {u"m/d", 61, u"3/1"},
      {u"yyyy/m/d", 2958465, u"9999/12/31"},
      {u"yyyy", 2958466, overflow()},
      {u"h", -1, overflow()},
      {u"ggge,aaaa", 32515, u"昭和64,土曜日"},
      {u"gee,gg,aaa", 32516, u"H01,平,日"},
      {u"r", 4595, u"大正01"},
      {u"r,rr", 45000, u"35,平成35"},
  });
  Xls from1904;
  from1904.setDate1904(1);
  expectAll({{u"yyyy/m/d,ddd", 0, u"1904/1/1,Fri"},
             {u"ge", 31053, u"S64"},
             {u"[h]:mm", -1.5, u"-36:00"},
             {u"yyyy", 2957004, overflow()}},
            from1904);
}

TEST(XlsFormat, OlderWorkbooksHaveNoJapaneseCodes) {
  struct Older : Xls {
    Older() { bookVersion_ = 0x0600; }
  };
  expectAll({{u"gadddd", 45000, u"ga水"}, {u"e", 45000, u""}}, Older());
}

TEST(XlsFormat, TimesCarryWhenTheyRound) {
  expectAll({
      {u"h:mm:ss", 0.5, u"12:00:00"},
      {uR"(h:mm\ AM/PM)", 0.75, u"6:00 PM"},
      {u"hha/p", 0, u"12a"},
      {u"ss.00", 1.505 * kSecond, u"01.51"},
      {u"ss.000", 1.505 * kSecond, u"01.505"},
      {u"ss.00", 1.9946 * kSecond, u"02.00"},
      {u"h:mm:ss.0A/P", 0.5 - 0.3 * kSecond, u"11:59:59.7A"},
      {u"m/d,h:mm:ssAM/PM", 45001 - 0.1 * kSecond, u"3/16,12:00:00AM"},
      {u"[hh]:mm", 2 - 0.1 * kSecond, u"48:00"},
      {u"[s]", 1.5, u"129600"},
      {u"[m]", 1e7, u"14400000000"},
      {u"[h]", 1e308, overflow()},
  });
}

TEST(XlsFormat, ExtremesFillTheCell) {
  expectAll({
      {u"0", 1e308, overflow()},
      {u"?/65535", 1e308, overflow()},
      {u"0", INFINITY, overflow()},
      {u"0" + repeated(u"%", 254), 1e308, overflow()},
      {u"[DBNum2]General", 1e308, u"壱E+弐九六兆"},
  });
}

TEST(XlsFormat, FitsAndFillsTheCell) {
  Xls xls;
  Xls::CELLV cell{1, 12.5, {}};
  UnicodeString out;
  EXPECT_EQ(xls.fmtnum(&cell, 3, u"0.00", out, nullptr), Xls::RESULT_OVERFLOW);
  EXPECT_EQ(out, u"###");
  EXPECT_EQ(xls.fmtnum(&cell, 3, u"[DBNum1]0", out, nullptr), Xls::RESULT_OVERFLOW);
  xls.fmtnum(&cell, 8, uR"(\円*-0)", out, nullptr);
  EXPECT_EQ(out, u"円----13");

  const Xls::FitTest tooLong = [](void* seen, const UnicodeString& text, const ZRLength& size,
                                  int a, int b) {
    *static_cast<UnicodeString*>(seen) = text;
    return text.length() * (a - b) > size;
  };
  UnicodeString seen;
  EXPECT_EQ(xls.fmtnum(&cell, 3, u"0.00", out, nullptr, tooLong, 10, 3, 1, &seen), 0);
  EXPECT_EQ(out, u"12.50");
  EXPECT_EQ(xls.fmtnum(&cell, 9, u"h:mm*-", out, nullptr, tooLong, 9, 3, 1, &seen),
            Xls::RESULT_OVERFLOW);
  EXPECT_EQ(seen, u"12:00");

  EXPECT_EQ(xls.FormatString(u"0*-", 5), u"5-");
  EXPECT_FALSE(xls.isFill());
}

TEST(XlsFormat, FormattingOnlyReadsTheSection) {
  Xls xls;
  Xls::FMT2 compiled;
  ASSERT_EQ(xls.fmtget(u"0.00E+00;General", &compiled), 1);
  Xls::FMT& exponent = compiled.sections[0];
  const std::pair<double, UnicodeString> cases[] = {
      {-12345, u"-1.23E+04"}, {0.000123456, u"1.23E-04"}, {-12345, u"-1.23E+04"}};
  UnicodeString out;
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(xls.fmtnumN(&exponent, value, 100, out), 0);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(exponent.minusPending, Xls::SIGN_NONE) << value;
    EXPECT_EQ(exponent.expSign, Xls::SIGN_NONE) << value;
  }
  // The one sign that a section carries in: that of the number whose magnitude it is handed.
  Xls::FMT& general = compiled.sections[1];
  general.valueSign = Xls::SIGN_NEGATIVE;
  EXPECT_EQ(xls.fmtnumN(&general, 5, 100, out), 0);
  EXPECT_EQ(out, u"-5");
}

TEST(XlsFormat, TextGoesThroughTheTextSection) {
  Xls::CELLV cell{3, 0, u"five"};
  UnicodeString out;
  unsigned char colour = 0;
  EXPECT_EQ(Xls().fmtstr(&cell, 10, uR"(0;0;0;[Cyan]\"@*."kg")", out, &colour), 1);
  EXPECT_EQ(out, u"\"five...kg");
  EXPECT_EQ(colour, 127);
  EXPECT_EQ(Xls().fmtstr(&cell, 2, u"[Red]0", out, &colour), 0);
  EXPECT_EQ(out, u"five");
  EXPECT_EQ(colour, 122);
}

}  // namespace
}  // namespace DAZodadeNS
