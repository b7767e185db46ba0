/*
 * Checks how ZRTokenizer cuts a text into typed values and how ZRParser makes one value of a whole
 * text. readAll calls one reading method until it returns null and joins the described results
 * with bars, so a row shows both the kinds of the values and where each one ends. Other tests
 * follow the reader's state between calls: tokens pushed back, separators and the read position.
 * The parser tests show when a text counts as a single value and when it is kept as it stands.
 */
#include "dazodade/values/tokenizer.h"

#include "dazodade/values/parser.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

using test::describe;
using test::repeated;
using Reader = ZRValue (ZRTokenizer::*)();

// The tokenizer is taken by value, so the caller's read position does not move. Each value is
// added with a bar before it, and the first bar is cut off at the end.
UnicodeString readAll(ZRTokenizer tokens, Reader read) {
  UnicodeString all;
  for (ZRValue value; !(value = (tokens.*read)()).isNull();) all += u"|" + describe(value);
  return all.remove(0, 1);
}

void expectValues(Reader read,
                  std::initializer_list<std::pair<UnicodeString, UnicodeString>> cases) {
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(readAll(ZRTokenizer(text), read), expected) << text;
}

// An integer above INT_MAX becomes a real. "#abcd" has neither three nor six digits, so its "#" is
// a character by itself, as is a quote that is never closed. This method reads neither signs nor
// exponents: "1e3" is 1 and the name e3.
TEST(Tokenizer, SplitsTextIntoValues) {
  expectValues(
      &ZRTokenizer::nextTokenValue,
      {
          {u"12 12. .5% 2147483648", u"int:12|real:12|real:0.5%|real:2.14748e+009"},
          {u"10PX 5khz 3foo 1e3", u"real:10px|real:5kHz|int:3|name:foo|int:1|name:e3"},
          {u"-2em\fé.b", u"char:-|real:2em|char:\f|name:é.b"},
          {u"#abc #012345 #abcd #g", u"color:#AABBCC|color:#012345|char:#|name:abcd|char:#|name:g"},
          {u"'it''s' \"open", u"text:\"it's\"|char:\"|name:open"},
          {u"1" + repeated(u"0", 400) + u" x", u"real:inf|name:x"},
          {ZRBogusString::BOGUS_VALUE, u""},
      });
}

TEST(Tokenizer, EveryUnitReadsBack) {
  int written = 0;
  for (uint32_t code = UNIT_PERCENTAGE; code <= UNIT_LINES; ++code) {
    const ZRValue value(1.5f, ZRUnitType(code));
    if (ZRValue::getUnitString(value.getUnitType()).isEmpty()) continue;
    EXPECT_EQ(ZRParser::parse(value.toString()).getUnitType(), code);
    ++written;
  }
  // Codes without a unit text are skipped above, so the count makes sure that the loop has not
  // passed by skipping too many.
  EXPECT_EQ(written, 33);
}

// The type decides whether a hyphen may start or continue a name. After the 1, "px-5" is one name
// in plain text and CSS, while a CSS expression reads 1px and then -5.
TEST(Tokenizer, FlavoursDifferInNames) {
  const std::pair<ZRTokenizer::TokenizerType, UnicodeString> cases[] = {
      {ZRTokenizer::TOKENIZER_PLAIN, u"char:-|name:EPUB-a|int:1|name:px-5|int:-2|char:-|name:z"},
      {ZRTokenizer::TOKENIZER_CSS, u"name:-EPUB-a|int:1|name:px-5|int:-2|char:-|name:z"},
      {ZRTokenizer::TOKENIZER_CSS_EXPRESSION, u"name:-EPUB-a|real:1px|int:-5|int:-2|char:-|name:z"},
      {ZRTokenizer::TOKENIZER_MIME, u"name:-EPUB-a|name:1px-5|name:-2|name:-z"},
  };
  for (const auto& [type, expected] : cases)
    EXPECT_EQ(
        readAll(ZRTokenizer(u"-EPUB-a 1px-5 -2 -z", type), &ZRTokenizer::nextTokenValueSigned),
        expected);
}

// When no digits follow the e, it is handed back and read as a name or as part of a unit. Here a
// blank after the e is allowed, so "2e 1" is 20; ZRParser is stricter.
TEST(Tokenizer, ExponentNeedsANumber) {
  expectValues(&ZRTokenizer::nextTokenValueExp,
               {
                   {u"1e3 -2E-3pt 1em 0e999", u"real:1000|real:-0.002pt|real:1em|real:0"},
                   {u"2e 1linesxy", u"real:20|name:linesxy"},
                   {u"2e", u"int:2|name:e"},
                   {u"2e+ - 3", u"int:2|name:e|char:+|char:-|int:3"},
               });
  // A float would round this number to -100, so the digits have to be kept as a double.
  ZRTokenizer tokens(u"-1.00000001e2 2e");
  EXPECT_DOUBLE_EQ(tokens.nextTokenDoubleExp(), -100.000001);
  EXPECT_EQ(tokens.nextTokenDoubleExp(), 2);
  // The position is back on the e, which shows that the failed exponent was not consumed.
  EXPECT_EQ(*tokens.getPtr(), u'e');
}

// Each number ends where the next one's sign begins. Nothing is timed, but a reader that scanned
// the rest of the text for every number would take far too long on 1.2 million characters.
TEST(Tokenizer, NumbersWithoutBlanksBetweenThemTakeLinearTime) {
  constexpr int kCount = 300'000;
  ZRTokenizer tokens(repeated(u"-1e1", kCount));
  int count = 0;
  while (tokens.nextTokenDoubleExp() == -10) ++count;
  EXPECT_EQ(count, kCount);
}

TEST(Tokenizer, FunctionsAndGroupsAreReadWhole) {
  // A million parentheses are opened and none closed. Reading them with one nested call each would
  // exhaust the stack; a group without an end runs to the end of the text.
  const UnicodeString deep = repeated(u"f((", 500'000);
  expectValues(
      &ZRTokenizer::nextTokenValueFunc,
      {
          {u"attr(x, ')') z (a (b) c)", u"text:attr(x, ')')|name:z|text:(a (b) c)"},
          {u" url('a.png') rgb(1,2,3) f(g(", u"text:url(\"a.png\")|color:#010203|text:f(g("},
          {deep, u"text:" + deep},
      });
}

TEST(Tokenizer, PushedBackTokenIsReadAgain) {
  ZRTokenizer tokens(u"-3 rgb(0,0,1) ( a),");
  // A token has already been taken when the value is read, so each value comes out whole only if
  // pushBack returns to the token's start.
  for (const UnicodeString expected : {u"int:-3", u"color:#000001", u"text:( a)"}) {
    tokens.nextToken();
    tokens.pushBack();
    EXPECT_EQ(describe(tokens.nextTokenValueFunc()), expected);
  }
  EXPECT_TRUE(tokens.scanSeparator(','));
  // Still true after scanSeparator, which therefore looks at the separator without consuming it.
  EXPECT_TRUE(ZRTokenizer(tokens).skipSeparator(','));
  tokens.pushBack();
  EXPECT_FALSE(tokens.scanSeparator(',') || tokens.skipSeparator(','));
  // A separator of 0 must not match the end of the text.
  EXPECT_FALSE(ZRTokenizer(u"").skipSeparator(0));
}

TEST(Tokenizer, SeparatedValuesAreTrimmedAndUnquoted) {
  const struct {
    UnicodeString text;
    char16_t separator;
    UnicodeString expected;
  } cases[] = {
      {u" a  b , \"c,d\" ,, e ,", ',', u"[a b][c,d][][e]"},
      {u"a\t'b c' 'open d", ' ', u"[a][b c][open d]"},
      {u" ", ',', u""},
  };
  for (const auto& [text, separator, expected] : cases) {
    ZRTokenizer tokens(text);
    UnicodeString all;
    // The token type ends the loop, not an empty item, because ",," holds a real empty item. The
    // comma at the end of the text adds none.
    for (UnicodeString item; item = tokens.nextSeparatedValue(separator),
                             tokens.getTokenType() != ZRTokenizer::TOKEN_END;)
      all += u"[" + item + u"]";
    EXPECT_EQ(all, expected);
  }
}

// Text that is not one single value is kept with its blanks. parseNonNumeric also keeps numbers
// and colours as text.
TEST(Parser, KeepsAllButASingleValueAsText) {
  const struct {
    UnicodeString text, value, nonNumeric;
  } cases[] = {
      {u" -3 ", u"int:-3", u"text: -3 "},
      {u"#f00", u"color:#FF0000", u"text:#f00"},
      {u"bold ", u"name:bold", u"name:bold"},
      {u"'a b'", u"text:\"a b\"", u"text:\"a b\""},
      {u"x y", u"text:x y", u"text:x y"},
      {u"*", u"text:*", u"text:*"},
      {u"", u"text:", u"text:"},
  };
  for (const auto& [text, value, nonNumeric] : cases) {
    EXPECT_EQ(describe(ZRParser::parse(text)), value);
    EXPECT_EQ(describe(ZRParser::parseNonNumeric(text)), nonNumeric);
  }
}

TEST(Parser, ReadsTheExponentsThatValueTextWrites) {
  const std::pair<UnicodeString, UnicodeString> cases[] = {
      {u"1e-005em", u"real:1e-005em"},
      {u"1.5e+006", u"real:1.5e+006"},
      {u"-2.5E-3pt", u"real:-0.0025pt"},
      {u"1e3", u"real:1000"},
      {u"1e3em", u"real:1000em"},
      {u"1em", u"real:1em"},
      {u"2ex", u"real:2ex"},
      {u"12", u"int:12"},
      // No integer is written "-0": that is the real.
      {u"-0", u"real:-0"},
      {u" -00 ", u"real:-0"},
      {u"+0", u"int:0"},
      {u"1e", u"text:1e"},
      {u"2e+", u"text:2e+"},
      {u"1e3 x", u"text:1e3 x"},
      // An exponent is part of a number only right after its 'e', and whole.
      {u"1e 3", u"text:1e 3"},
      {u"1e- 3", u"text:1e- 3"},
      {u"2E +3pt", u"text:2E +3pt"},
      {u"1e3.5", u"text:1e3.5"},
      {u"1e.5", u"text:1e.5"},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(describe(ZRParser::parse(text)), value);

  // Negating 0.0f gives the real -0, which must not come back as the integer 0.
  const float magnitudes[] = {0.0f, 1e-5f, 3.25e-7f, 1.5e6f, 4e10f, 1e30f};
  const ZRUnitType units[] = {UNIT_NUMBER, UNIT_PERCENTAGE, UNIT_EM, UNIT_PT, UNIT_LINES};
  for (const float magnitude : magnitudes) {
    for (const ZRUnitType unit : units) {
      const ZRValue value(-magnitude, unit);
      EXPECT_EQ(describe(ZRParser::parse(value.toValueText())), describe(value));
    }
  }
}

}  // namespace
}  // namespace DAZodadeNS
