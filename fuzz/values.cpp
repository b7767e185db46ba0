// The syntaxes of values, colours and links, and quoted strings.

#include <cmath>
#include <sstream>

#include "foundation/text.h"
#include "fuzz/fuzz.h"

namespace DAZodadeNS::fuzz {
namespace {

void parseValues(const UnicodeString& text, bool option) {
  const ZRValue colorValue = ZRParser::parseColor(text, option);
  const ZRColor color = colorValue.getColorValue();
  require(ZRValue(color).getColorValue() == color, "a value keeps its colour");
  color.toString(option);

  const ZRValue value = ZRParser::parse(text);
  // Compares the values themselves, so quoting and escapes in the written text must lose nothing.
  require(!value.isLiteralString() || ZRParser::parse(value.toValueText()) == value,
          "a string reads back");
  require(!value.isNumeric() || value.isColor() ||
              (colorValue.getValueType() == value.getValueType() &&
               colorValue.toValueText() == value.toValueText()),
          "the colour syntax reads a lone number as the value syntax does");
  // Six digits are written, so a real reads back as its text.
  const float real = value.isReal() ? value.getRealValue() : 0;
  // Texts are compared, not numbers: 0.12345678 may be written as 0.123457, another number but a
  // stable text. A value that is no real counts as 0 here, which is finite, so it must pass as
  // well; only infinities and NaN are let off.
  require(!std::isfinite(real) ||
              ZRParser::parse(value.toValueText()).toValueText() == value.toValueText(),
          "a real reads back");
  (value * colorValue + value / value % value).toCssText();
  (-value).round().getIntegerValue();
  ZRUnicodeRange().parseUnicodeRange(text);
}

// The results are dropped: the links only have to be parsed without a crash or an exception.
void parseLinks(const UnicodeString& text, bool option) {
  ZRParser::parsePDFOpenParameters(text, option).toString();
  ZRParser::parseInternalDestination(text);
  ZRParser::parseXlinkHref(text);
  ZRParser::parseDestinationType(text);
  ZRParser::parseExcelOpenParameters(text);
  ZRParser::parseUriFragmentParameters(text, option);
}

void tokenize(const UnicodeString& text, ZRTokenizer::TokenizerType type) {
  // Each tokenizer keeps its own place, so the text is walked three times from the start, once for
  // each way of asking.
  ZRTokenizer functions(text, type), numbers(text, type), lists(text, type);
  while (functions.getTokenType() != ZRTokenizer::TOKEN_END) functions.nextTokenValueFunc();
  // TOKEN_END is the only way out of these loops, so every round must move forward, even over
  // malformed text; a round that stood still would never end.
  while (numbers.getTokenType() != ZRTokenizer::TOKEN_END) {
    numbers.nextTokenValueExp();
    numbers.skipSeparator(u',');
  }
  while (lists.getTokenType() != ZRTokenizer::TOKEN_END) lists.nextSeparatedValue(u',');
}

void unquote(const UnicodeString& text, ZRUtil::QuoteMode mode) {
  ZRUtil::unquoteString(text, mode);
  ZRUtil::quoteString(text, mode);
  ZRUtil::unquoteUri(text);
  ZRUtil::getStandardEncoding(text);
  std::ostringstream out;
  // Takes the length along with the pointer, as the buffer of a UnicodeString need not end in a
  // zero.
  ZRUtil::decodeBase64(text.getBuffer(), text.length(), out);
}

}  // namespace

// Nothing is caught here, unlike in the targets for documents: an exception from any of these
// parsers ends the process and counts as a crash.
void run(std::string_view input) {
  Switches switches(input);
  const UnicodeString text = fromUtf8(input);
  const bool option = switches.take();
  parseValues(text, option);
  parseLinks(text, option);
  tokenize(text, static_cast<ZRTokenizer::TokenizerType>(switches.take(4)));
  // The modes are flags: twice the value of this one as the limit lets the number hold its bit and
  // every lower one, in any combination.
  unquote(text, static_cast<ZRUtil::QuoteMode>(switches.take(2 * ZRUtil::QUOTE_UNICODE_ESCAPES)));
}

}  // namespace DAZodadeNS::fuzz
