#include <clocale>
#include <cstdlib>

#include "dazodade/values/color.h"
#include "dazodade/values/util.h"
#include "dazodade/values/xls_format.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

class DecimalCommaLocale : public testing::Test {
  void SetUp() override {
    setenv("LOCPATH", TEST_LOCALE_DIR, 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE"), nullptr);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override {
    unsetenv("LOCPATH");
    std::setlocale(LC_NUMERIC, "C");
  }
};

TEST_F(DecimalCommaLocale, LeavesNumberTextAlone) {
  EXPECT_EQ(ZRUtil::toString(1234.5), u"1234.5");
  EXPECT_EQ(ZRUtil::toString(1e-5), u"1e-005");
  EXPECT_EQ(ZRColor(0.25f).toString(true), u"#404040 icc-color(#GRAYSCALE,0.25)");
  EXPECT_EQ(ZRUtil::parseNumber(u"1.5"), 1.5);
  EXPECT_EQ(ZRUtil::parseNumber(u"1.50000000000000000000"), 1.5);

  const std::pair<UnicodeString, UnicodeString> cases[] = {
      {u"#,##0.00", u"1,234.75"},
      {u"General", u"1234.75"},
      {u"[>1234.5]0.0E+0", u"1.2E+3"},
      {u"#_ ?/?", u"1234 3/4"},
      {uR"(yyyy/m/d\ h:mm:ss.0)", u"1903/5/18 18:00:00.0"},
  };
  for (const auto& [format, expected] : cases)
    EXPECT_EQ(ZRXlsFormatString().FormatString(format, 1234.75), expected);
}

}  // namespace
}  // namespace DAZodadeNS
