/*
 * Feeds byte strings in many encodings to the parser and compares the events it reports, so that
 * the choice of encoding, the decoding and the treatment of line ends are checked together. Inputs
 * start as UTF-8 literals with escaped raw bytes; encode() turns them into another encoding and
 * declaring() puts an XML declaration in front. The tracing helpers give one string of events, in
 * which '!' and a number is an error after which reading goes on. Some tests also drive a parser
 * by hand, to ask for its encoding or to rewind it, and then the stream is declared first so that
 * it outlives the parser.
 */
#include <sstream>

#include "tests/xml/event_trace.h"

namespace DAZodadeNS {
namespace {

using namespace test;
using namespace std::string_literals;

std::string encode(const UnicodeString& text, const char* encoding) {
  // Four bytes for each UTF-16 code unit are enough for the encodings used: UTF-32 takes 4 for one
  // unit, UTF-8 at most 3, and a surrogate pair is two units that take 4.
  std::string bytes(4 * text.length(), '\0');
  // extract() returns the length that the output needs, even if the buffer is smaller. The
  // worst-case size above keeps resize() a pure cut, without zero bytes added at the end.
  bytes.resize(text.extract(0, text.length(), bytes.data(), bytes.size(), encoding));
  return bytes;
}

std::string declaring(const std::string& encoding, const std::string& content) {
  return "<?xml version='1.0' encoding='" + encoding + "'?><a>" + content + "</a>";
}

TEST(ParserEncodings, DetectsTheUnicodeForms) {
  const struct {
    const char* encoding;
    UnicodeString markedName;
  } cases[] = {
      {"UTF-8", u"UTF-8"},     {"UTF-16LE", u"UTF-16"}, {"UTF-16BE", u"UTF-16"},
      {"UTF-32LE", u"UTF-32"}, {"UTF-32BE", u"UTF-32"},
  };
  for (const auto& [encoding, markedName] : cases) {
    // Without a mark the encoding must follow from the bytes of "<a>", such as 3C 00 61 00 for
    // UTF-16LE. With one, encode() writes U+FEFF in the encoding's own form, such as FF FE.
    for (const UnicodeString mark : {u"", u"\uFEFF"}) {
      const std::string bytes = encode(mark + u"<a>é😀</a>", encoding);
      EXPECT_EQ(trace(bytes), "<a>[é😀]</a>") << encoding;
      std::istringstream stream(bytes);
      const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::getRootParser(stream, nullptr, {});
      // A mark already tells the byte order, so the name reported then lacks the LE or BE that it
      // has without one.
      EXPECT_EQ(parser->getInputEncoding(), mark.isEmpty() ? encoding : markedName);
    }
  }
}

TEST(ParserEncodings, ADeclarationHoldsFromTheNextByte) {
  // The bytes C3 A9 are é in UTF-8 but two characters once latin1 is declared. The line breaks
  // inside the KOI8-R declaration must not shift the point of the switch. The Shift_JIS text is
  // 27,000 bytes long with a period of three, so reading in blocks is apt to split a character. A
  // UTF-8 mark beats the declaration, with error 185, and an unknown name leaves the text in
  // UTF-8, with error 181.
  expectTraces({
      {declaring("latin1", "\xC3\xA9"), "<a>[Ã©]</a>"},
      {declaring("ISO-8859-7", "\xA1\xAE"), "<a>[‘�]</a>"},
      {declaring("ISO-8859-16", "\xA4"), "<a>[€]</a>"},
      {"<?xml version='1.0'\r\n\r\nencoding='KOI8-R'?><a>\xC1\r\n</a>", "<a>[а\n]</a>"},
      {declaring("Shift_JIS", repeated("x\x82\xA0", 9000)),
       "<a>[" + repeated("xあ", 9000) + "]</a>"},
      {"\xEF\xBB\xBF" + declaring("latin1", ""), "!185<a></a>"},
      {declaring("nonsense", "é"), "!181<a>[é]</a>"},
  });
  expectTraces({{declaring("nonsense", "é"), "<a>[é]</a>"}},
               {.features = {ZRXmlParser::ALLOW_UNKNOWN_ENCODING}});
  // The restriction shows only as error 181: A4 A2 is still decoded as EUC-JP.
  expectTraces({{declaring("EUC-JP", "\xA4\xA2"), "!181<a>[あ]</a>"}},
               {.features = {ZRXmlParser::BUILTIN_ENCODINGS_ONLY}});
}

TEST(ParserEncodings, TheCallersEncodingYieldsOnlyToAMark) {
  // Both inputs are given as Shift_JIS, but the one with a UTF-8 mark is read as UTF-8.
  expectTraces({{"<a>\x82\xA0</a>", "<a>[あ]</a>"}, {"\xEF\xBB\xBF<a>é</a>", "<a>[é]</a>"}},
               {.encoding = u"Shift_JIS"});
  expectTraces({{"<a>\xE9</a>", "<a>[é]</a>"}}, {.encoding = u"ISO-8859-1"});
}

TEST(ParserEncodings, AWideInputStaysWide) {
  const auto wide = [](const std::string& text) { return encode(utf16(text), "UTF-16LE"); };
  // The caller says just UTF-16, so the byte order, and even the width of the UTF-32BE input, must
  // come from the bytes. The pair 00 D8 is the lone surrogate D800 and becomes U+FFFD. Its literal
  // needs the s suffix, since a plain one would end at its zero byte.
  expectTraces(
      {
          {wide(declaring("Shift_JIS", "あ")), "<a>[あ]</a>"},
          {wide(declaring("utf-8", "あ")), "<a>[あ]</a>"},
          {encode(utf16(declaring("ISO-8859-1", "あ")), "UTF-32BE"), "<a>[あ]</a>"},
          {wide(" <a>あ</a>"), "<a>[あ]</a>"},
          {wide("<html><meta charset=latin1>あ"),
           "<html><head><meta charset=latin1></meta>[あ]</head></html>"},
          {wide("<a>") + "\x00\xD8"s + wide("</a>"), "<a>[�]</a>"},
      },
      {.encoding = u"UTF-16"});
}

// Bytes that can be read as they stand are never taken for UTF-16 or UTF-32 on the document's word.
TEST(ParserEncodings, AByteInputNeverTurnsWide) {
  const auto wide = [](const std::string& text) { return encode(utf16(text), "UTF-16LE"); };
  // A wide name in an XML declaration is reported as error 185, one in a meta element passes
  // without an error, and either way the bytes stay UTF-8. The one input that really is wide
  // agrees with its declaration, so nothing is reported.
  const struct {
    std::string input, expected;
    UnicodeString encoding;
  } cases[] = {
      {declaring("UTF-16", "été"), "!185<a>[été]</a>", u"UTF-8"},
      {declaring("utf-32be", "été"), "!185<a>[été]</a>", u"UTF-8"},
      {declaring("UCS-2", "été"), "!185<a>[été]</a>", u"UTF-8"},
      {declaring("UTF-32", "été"), "!185<a>[été]</a>", u"UTF-8"},
      {wide(declaring("UTF-16", "été")), "<a>[été]</a>", u"ISO-10646-UCS-2"},
      {"<html><meta charset=utf-16>été",
       "<html><head><meta charset=utf-16></meta>[été]</head></html>", u"UTF-8"},
      {"<html><meta http-equiv=content-type content='text/html; charset=UTF-32LE'>été",
       "<html><head><meta http-equiv=content-type content=text/html; charset=UTF-32LE></meta>"
       "[été]</head></html>",
       u"UTF-8"},
  };
  for (const auto& [input, expected, encoding] : cases) {
    EXPECT_EQ(trace(input), expected);
    std::istringstream stream(input);
    const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
    parser->setInput(stream, {}, {});
    traceRest(*parser);
    // Asked after the whole input is read, because a declaration or a meta element is met only on
    // the way.
    EXPECT_EQ(parser->getInputEncoding(), encoding) << expected;
  }
}

TEST(ParserEncodings, BrokenUtf8NeverMakesOrHidesMarkup) {
  // C0 BC and E0 80 BC are overlong forms of '<' and must not open a tag, and the stray C3 must
  // not swallow the quotation mark after it. F4 90 80 80 would be U+110000, beyond the last code
  // point. ED A0 BD ED B8 80 is the surrogate pair D83D DE00, which is joined into one character.
  // In the input that opens with a space, ill-formed bytes are read singly as Latin-1 instead, so
  // C0 BC gives À¼.
  expectTraces({
      {"<a>\xC0\xBC\xE0\x80\xBC</a>", "<a>[��]</a>"},
      {"<a b='\xC3'>\xE2\x82</a>", "<a b=�>[�]</a>"},
      {"<a>\xF4\x90\x80\x80\x80\x80x</a>", "<a>[��x]</a>"},
      {"<a>\xED\xA0\xBD\xED\xB8\x80\xC3", "<a>[😀�]!129"},
      {" <a>é\xE9\xC0\xBC�</a>", "<a>[ééÀ¼�]</a>"},
      {"ａ", "!142!142[ａ]"},
  });
}

TEST(ParserEncodings, LineEndsDependOnTheVersion) {
  const std::string content = "<a>1\r\n2\r\r3\r\u00854\u2028</a>";
  expectTraces({
      {content, "<a>[1\n2\n\n3\n\u00854\u2028]</a>"},
      {"<?xml version='1.1'?>" + content, "<a>[1\n2\n\n3\n4\n]</a>"},
  });
}

TEST(ParserEncodings, NothingIsLostInSilence) {
  expectTraces({
      // It goes on as U+FFFD, which a saved document can hold.
      {"<a b='\uFFFF&lt;'>x\uFFFFy<c\uFFFF/></a>",
       "!180<a b=\uFFFD<>!180[x\uFFFDy]!180<c\uFFFD></c\uFFFD></a>"},
      {"", "thrown 68"},
  });
  // Events completed before the stream breaks are still delivered, but the unfinished text y is
  // not. A break after the root's end is thrown too, and an empty broken stream gives 70, unlike
  // the 68 of a merely empty one.
  const TraceCase broken[] = {
      {"<html>x<body>y", "<html>[x]<body>thrown 70"},
      {"<?xml version='1.0' encoding='EUC-JP'?><a/>", "<a></a>thrown 70"},
      {"", "thrown 70"},
  };
  for (const auto& [input, expected] : broken) {
    TrickleStream stream(input, 5, TrickleStream::BREAKS);
    EXPECT_EQ(trace(stream), expected);
  }
}

// A page is read as a browser reads it: a byte-order mark outranks its meta charset, the labels of
// Latin-1 and ASCII stand for windows-1252, and so do the references to 128 to 159. XML keeps to
// what its labels and references say.
TEST(ParserEncodings, HtmlReadsLatin1AsWindows1252) {
  const auto page = [](const std::string& label, const std::string& body) {
    return "<html><meta charset='" + label + "'>" + body;
  };
  const auto read = [&](const std::string& label, const std::string& body) {
    return "<html><head><meta charset=" + label + "></meta>[" + body + "]</head></html>";
  };
  // The bytes 81, 8D, 8F, 90 and 9D have no character in windows-1252 and keep their numbers as
  // control characters. In XML a windows-1252 label changes the byte 93 but not the reference
  // &#150;.
  expectTraces({
      {"\xEF\xBB\xBF" + page("iso-8859-1", "é"), read("iso-8859-1", "é")},
      {page("iso-8859-1", "\x93q\x94 \x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF"),
       read("iso-8859-1", "“q” €\u0081\u008D\u008F\u0090\u009DŸ\u00A0ÿ")},
      {"<html><meta http-equiv=content-type content='text/html; charset=US-ASCII'>\x96",
       "<html><head><meta http-equiv=content-type content=text/html; charset=US-ASCII></meta>"
       "[–]</head></html>"},
      {"<html title='&#150;&#x80;'>&#128;&#129;&#157;&#159;&#160;&#150",
       "<html title=–€>[€\u0081\u009DŸ\u00A0–]</html>"},
      {declaring("iso-8859-1", "\x93&#150;"), "<a>[\u0093\u0096]</a>"},
      {declaring("windows-1252", "\x93&#150;"), "<a>[“\u0096]</a>"},
  });
  // The byte 96 tells the two encodings apart: an en dash in windows-1252, a control character in
  // Latin-1. Case and outer spaces of a label do not matter for the choice, yet the attribute is
  // reported as written.
  for (const char* label :
       {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1",
        "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1",
        "us-ascii", "windows-1252", "x-cp1252", " Latin1 ", "WINDOWS-1252"})
    EXPECT_EQ(trace(page(label, "\x96\x81")), read(label, "–\u0081")) << label;
  expectTraces({{page("cp1252", "\x96"), read("cp1252", "–")}},
               {.features = {ZRXmlParser::BUILTIN_ENCODINGS_ONLY}});

  // The host's own choice of encoding is taken as it stands; its default charset for pages that
  // name none is a label like theirs.
  expectTraces({{"<html>\x93</html>", "<html>[\u0093]</html>"}}, {.encoding = u"ISO-8859-1"});
  expectTraces({{"<html>\x93</html>", "<html>[“]</html>"}},
               {.setUp = [](ZRXmlParser& p) { p.setHtmlDefaultCharset(u"latin1"); }});

  // Read again from the start, the page keeps the encoding that it has come to.
  std::istringstream stream("<html><title>\x93</title><meta charset=latin1>\x93");
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  parser->setInput(stream, {}, {});
  traceRest(*parser);
  // The name reported is that of the label, although the bytes are read as windows-1252.
  EXPECT_EQ(parser->getInputEncoding(), u"ISO-8859-1");
  parser->rewind();
  // The first 93 stands before the meta element, so in this second pass it depends on the encoding
  // kept from the first.
  EXPECT_EQ(traceRest(*parser),
            "<html><head><title>[“]</title><meta charset=latin1></meta>[“]</head></html>");
}

}  // namespace
}  // namespace DAZodadeNS
