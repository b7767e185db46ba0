#include "dazodade/values/color.h"

#include <cmath>

#include "dazodade/values/parser.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

const ZRColor kGold(0xFFD700);

TEST(Color, WordComesFromKeywordsComponentsAndValues) {
  const std::pair<ZRColor, uint32_t> cases[] = {
      {ZRColor(ZRName(u"Red")), 0xFF0000},
      {ZRColor(ZRName(u"CURRENTCOLOR")), ZRColor::RGB_CURRENT_COLOR},
      {ZRColor(ZRName(u"Foo")), ZRColor::RGB_INVALID},
      {ZRColor(ZRName(u"darkseagreen")), 0x8FBC8B},
      {ZRColor(NAME_WINDOW), 0xFFFFFF},
      {ZRColor(300, 0, -1), 0x2C00FF},
      {ZRColor(1.5f, NAN, 0.5f), 0xFF0080},
      {ZRColor(1, 0, 0.5f, 0.5f), 0x008040},
      {ZRColor::fromBGR(0x01123456), 0x563412},
      {ZRColor::rgb2gray(0x00FF00), 0x969696},
      {ZRColor(0xFF8001).getDark(), 0xAA5500},
      {ZRColor().getLight(), 0x808080},
      {ZRColor(ZRValue(u"#00f")), 0x0000FF},
      {ZRColor(ZRValue(NAME_BLUE)), 0x0000FF},
      {ZRColor(ZRValue(u"blue")), ZRColor::RGB_TRANSPARENT},
      {ZRColor(ZRValue(NAME_AUTO)), ZRColor::RGB_TRANSPARENT},
      {ZRColor(ZRValue(5)), ZRColor::RGB_TRANSPARENT},
  };
  for (const auto& [color, expected] : cases) EXPECT_EQ(color.getRGB(), expected);
}

TEST(Color, SystemKeywordsGiveTheLightTheme) {
  const std::pair<const char16_t*, uint32_t> cases[] = {
      {u"ActiveBorder", 0xB4B4B4},   {u"ThreeDFace", 0xF0F0F0},
      {u"Menu", 0xF0F0F0},           {u"ThreeDShadow", 0xA0A0A0},
      {u"InfoBackground", 0xFFFFE1}, {u"ThreeDLightShadow", 0xE3E3E3},
      {u"HighlightText", 0xFFFFFF},  {u"WindowFrame", 0x646464},
      {u"WindowText", 0x000000},     {u"InactiveCaption", 0xBFCDDB},
  };
  for (const auto& [keyword, expected] : cases)
    EXPECT_EQ(ZRColor(ZRName(keyword)).getRGB(), expected) << ZRUtfStr(keyword).c_str();
}

TEST(Color, SeparationsAndCmykConvert) {
  for (const uint32_t word : {0x000000, 0xFFFFFF, 0x123456})
    EXPECT_EQ(ZRColor::rgb2cmyk(word).getRGB(), word);
  EXPECT_EQ(ZRColor::rgb2cmyk(0x00FF00, 0.25f, 2), ZRColor(0.75f, 0, 0.75f, 1));
  EXPECT_EQ(ZRColor(kGold, u"Gold", 1).getSeparationRGB(), 0xFFD700U);
  EXPECT_EQ(ZRColor(kGold, u"Gold", 0.5f).getSeparationRGB(), 0xFFEB80U);
  EXPECT_EQ(ZRColor(kGold, u"Gold", 0.5f, 1, 0, 0, 0).getSeparationRGB(), 0x80FFFFU);
  EXPECT_EQ(ZRColor(u"ALL", 0.5f), ZRColor(u"", 0.5f));
  EXPECT_NE(ZRColor(u"GOLD", 0.5f), ZRColor(u"Gold", 0.5f));
}

TEST(Color, ProfileColourKeepsItsValuesButNoReservedName) {
  const ZRColor color(kGold, u"sRGB", -1, 2, 3, 4);
  EXPECT_FALSE(color.isInvalid());
  EXPECT_TRUE(ZRColor(kGold, u"#RGB", 0, 0, 0, 0).isInvalid());
  EXPECT_EQ(color.toString(true), u"gold icc-color(sRGB,-1,2,3,4)");
  EXPECT_EQ(ZRValue(color).getColorValue(), color);
  for (const int index : {-1, 4, 6, 1000}) EXPECT_EQ(color.getICCValue(index), 0);
}

TEST(Color, TextAndValueReadBackEqual) {
  const struct {
    ZRColor color;
    UnicodeString xsl, css;
  } cases[] = {
      {ZRColor(0x00FFFF), u"#00FFFF", u"cyan"},
      {ZRColor(0x696969), u"#696969", u"dimgray"},
      {ZRColor(0x000102), u"#000102", u"#000102"},
      {ZRColor::getCurrentColor(), u"currentColor", u"currentColor"},
      {ZRColor(0, 0, 0, 2), u"rgb-icc(0,0,0,#CMYK,0,0,0,1)", u"black icc-color(#CMYK,0,0,0,1)"},
      {ZRColor(0.25f), u"rgb-icc(64,64,64,#GRAYSCALE,0.25)", u"#404040 icc-color(#GRAYSCALE,0.25)"},
      {ZRColor(1e-5f), u"rgb-icc(0,0,0,#GRAYSCALE,1e-005)", u"black icc-color(#GRAYSCALE,1e-005)"},
      {ZRColor(kGold, u"a\"b", 1), u"rgb-icc(255,215,0,#SEPARATION,\"a\"\"b\",1)",
       u"gold icc-color(#SEPARATION,\"a\"\"b\",1)"},
      {ZRColor(kGold, u"", 0.5f, 0, 0.25f, 1, 0),
       u"rgb-icc(255,215,0,#REGISTRATION,0.5,0,0.25,1,0)",
       u"gold icc-color(#REGISTRATION,0.5,0,0.25,1,0)"},
  };
  for (const auto& [color, xsl, css] : cases) {
    EXPECT_EQ(color.toString(false), xsl);
    EXPECT_EQ(color.toString(true), css);
    EXPECT_EQ(ZRValue(color).getColorValue(), color);
    EXPECT_EQ(ZRParser::parseColor(xsl, false).getColorValue(), color);
    EXPECT_EQ(ZRParser::parseColor(css, true).getColorValue(), color);
  }
  EXPECT_EQ(ZRColor::getInvalidColor().toString(), u"");
  EXPECT_EQ(ZRColor(u"", 0.5f).toString(), u"rgb-icc(#REGISTRATION,0.5)");
}

TEST(ColorSyntax, ReadsTheFunctions) {
  const struct {
    UnicodeString text;
    bool iccSuffix;
    UnicodeString expected;
  } cases[] = {
      {u" red ", false, u"name:red"},
      {u"-3", false, u"int:-3"},
      {u"rgb(50% 300, -5)", false, u"color:#80FF00"},
      {u"cmyk(0,1,1,0)", false, u"color:rgb-icc(255,0,0,#CMYK,0,1,1,0)"},
      {u"rgb-icc(#cmyk,50%,0,0,0)", false, u"color:rgb-icc(0,0,0,#CMYK,0.5,0,0,0)"},
      {u"rgb-icc(#SEPARATION,Gold)", false, u"color:rgb-icc(#SEPARATION,\"Gold\")"},
      {u"icc-color(#REGISTRATION,.5,1)", true, u"color:rgb-icc(#REGISTRATION,0.5)"},
      {u"rgb(1,2,3) icc-color(#GRAYSCALE,1)", true, u"color:rgb-icc(1,2,3,#GRAYSCALE,1)"},
      {u"red blue", true, u"color:#FF0000"},
      {u"#f00 icc-color(sRGB,1)", true, u"color:#FF0000"},
  };
  for (const auto& [text, iccSuffix, expected] : cases)
    EXPECT_EQ(test::describe(ZRParser::parseColor(text, iccSuffix)), expected) << text;
}

TEST(ColorSyntax, ReadsALoneNumberAsTheValueParserDoes) {
  for (const UnicodeString text : {u"1e3", u"-2.5E-3pt", u"-0", u"12pt", u"+7", u"1e3 x", u"- 3"}) {
    for (const bool iccSuffix : {false, true})
      EXPECT_EQ(test::describe(ZRParser::parseColor(text, iccSuffix)),
                test::describe(ZRParser::parse(text)))
          << text;
  }
}

TEST(ColorSyntax, GivesBackWhatIsNoColour) {
  const auto givesText = [](const UnicodeString& text, bool iccSuffix) {
    return ZRParser::parseColor(text, iccSuffix).isUnknownString() &&
           ZRParser::parseColor(text, iccSuffix) == text;
  };
  for (const UnicodeString text :
       {u"", u"(", u"1 2", u"nosuch x", u"rgb(1,2)", u"rgb(1,2,*)", u"rgb(1,2,3", u"cmyk(0%,0,0,0)",
        u"cmyk(0,0,0,0) x", u"icc-color(sRGB,1)", u"rgb-icc(#CMYK,1,1,1)",
        u"rgb-icc(#GRAYSCALE,1pt)", u"rgb-icc(#GRAYSCALE,1", u"hsl(1,2,3)"})
    EXPECT_TRUE(givesText(text, true)) << text;
  for (const UnicodeString text : {u"#f00 x", u"rgb(1,2,3) x", u"icc-color(#GRAYSCALE,1)"})
    EXPECT_TRUE(givesText(text, false)) << text;
}

}  // namespace
}  // namespace DAZodadeNS
