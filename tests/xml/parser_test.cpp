/*
 * Feeds short XML inputs to the pull parser and compares the events it reports with an expected
 * trace. In a trace a tag stands as itself, text stands in square brackets, and an error handed to
 * the callback is an exclamation mark and its code. The table tests go through expectTraces, whose
 * options choose tokens or joined events and whether errors are thrown. The fixture tests at the
 * end call a ZRXmlParser directly and give one parser several inputs, so they also check what a
 * new input, a rewind or a close leaves behind.
 */
#include <sstream>

#include "tests/xml/event_trace.h"

namespace DAZodadeNS {
namespace {

using namespace test;

// Comments, processing instructions and references do not split a text: in the second row x, y,
// the '<]' of the CDATA section and the references come out as one event. In an attribute a
// literal line feed or tab becomes a blank, while &#10; stays a line feed.
TEST(PullParser, NextJoinsAllCharacterDataBetweenTags) {
  expectTraces({
      {" <a/> ", "<a></a>"},
      {"<a>x<!--c-->y<?p?><![CDATA[<]]]>&lt;&#x41;&#x1F600;]]&gt;</a>", "<a>[xy<]<A😀]]>]</a>"},
      {"<a><!--c--><b/><![if x]><![endif]></a>", "<a><b></b></a>"},
      {"<a>x<![if x]><b/></a>", "<a>[x]<b></b></a>"},
      {"<a b='x&#10;y\n\tz' c = \"'&amp;&quot;\"></a >", "<a b=x\ny  z c='&\"></a>"},
      {"<é𐐀 a·b=''/>", "<é𐐀 a·b=></é𐐀>"},
      {"<ab><abé/><ab-/><ab/></ab>", "<ab><abé></abé><ab-></ab-><ab></ab></ab>"},
  });
}

// An entity reference is a token of its own, with its replacement in brackets; &u; has none and
// gives a question mark instead of an error.
TEST(PullParser, NextTokenGivesEachTokenByItself) {
  expectTraces(
      {
          {"<?xml version='1.0'?> <a/>\n", "blank[ ]<a></a>blank[\n]"},
          {"<?p?><a>x<!--c-d-->y<?p a?b ?></a>", "pi[p]<a>[x]comment[c-d][y]pi[p a?b ]</a>"},
          {"<a>&lt;&#160;&u;<![CDATA[]]></a>", "<a>&lt[&#60;]&#xA0[\u00A0]&u?cdata[]</a>"},
          {"<!DOCTYPE a [<!ENTITY e SYSTEM 'f'><!-- ' > -->]><a>&e;</a>",
           "doctype[[<!ENTITY e SYSTEM ><!-- ' > -->]]<a>&e[f]</a>"},
      },
      {.byToken = true});
}

// Braces hold the resolved namespace. A default declaration does not reach attributes: c stays
// bare although xmlns='D' is in effect. An undeclared prefix raises 135 and stands in for the
// namespace, as in {p}a. Both p:x and q:x mean x in N, hence 136, but the bare x is no duplicate
// of them.
TEST(PullParser, ResolvesNamespaces) {
  expectTraces(
      {
          {"<p:a p:b='1' c='2' xmlns:p='P' xmlns='D'><b/><b xmlns=''/></p:a>",
           "<{P}a {P}b=1 c=2><{D}b></{D}b><b></b></{P}a>"},
          {"<a xml:lang='x'/>", "<a {http://www.w3.org/XML/1998/namespace}lang=x></a>"},
          {"<a xmlns:p='N' xmlns:q='N' p:x='' q:x='' x=''/>", "!136<a {N}x= {N}x= x=></a>"},
          {"<p:a q:b=''/>", "!135!135<{p}a {q}b=></{p}a>"},
          {"<svg xmlns='N' xlink:a=''/>", "<{N}svg {http://www.w3.org/1999/xlink}a=></{N}svg>"},
          {"<svg/>", "<{http://www.w3.org/2000/svg}svg></{http://www.w3.org/2000/svg}svg>"},
          {"<a><svg/></a>", "<a><svg></svg></a>"},
          // The prefixes xml and xmlns are bound for good, the XML namespace to xml alone and the
          // namespace of declarations to none: x:a below would be read as a declaration.
          {"<p xmlns:xml='urn:bad' xml:lang='en'/>",
           "!186<p {http://www.w3.org/XML/1998/namespace}lang=en></p>"},
          {"<p xmlns:x='http://www.w3.org/XML/1998/namespace' x:a=''/>", "!186!135<p {x}a=></p>"},
          {"<p xmlns='http://www.w3.org/XML/1998/namespace'/>", "!186<p></p>"},
          {"<p xmlns:xmlns='N'/>", "!186<p></p>"},
          {"<p xmlns:x='http://www.w3.org/2000/xmlns/' x:a='urn:q'/>",
           "!186!135<p {x}a=urn:q></p>"},
          {"<p xmlns='http://www.w3.org/2000/xmlns/'/>", "!186<p></p>"},
          {"<p xmlns:xml='http://www.w3.org/XML/1998/namespace'/>", "<p></p>"},
      },
      {.showsNamespaces = true});
  expectTraces({{"<a q:b=''/>", "<a {q}b=></a>"}},
               {.showsNamespaces = true, .features = {ZRXmlParser::ALLOW_UNDECLARED_PREFIX}});
}

TEST(PullParser, CountsUpToTheLastCharacterLookedAt) {
  // The first '<' is used up by the detection of the encoding.
  expectTraces(
      {
          {"<a>\r\nx😀<b/>\r</a>", "<a>@1:2 [\nx😀]@2:4 <b>@2:6 </b>@2:6 [\n]@3:2 </a>@3:4 "},
          {"\xEF\xBB\xBF<a b='\n&u;  '/>", "!515@2:3 <a b=   >@2:8 </a>@2:8 "},
          {"<!DOCTYPE a [<!ENTITY e '<b/>&#10;'>]>\n<a>&e;</a>",
           "<a>@2:3 <b>@2:6 </b>@2:6 [\n]@2:8 </a>@2:10 "},
      },
      {.showsPositions = true});
  // Token by token the '<' alone ends a text, so this one stops at 1:4.
  expectTraces({{"<a>x</a>", "<a>@1:2 [x]@1:4 </a>@1:7 "}},
               {.byToken = true, .showsPositions = true});
}

// Parsing goes on with a repaired reading: </b> closes a, c~'2' reads as c=2, and &#99999999999;,
// too large for 32 bits, gives U+FFFD. An element still open at the end of input gets 129 and no
// end tag.
TEST(ParseErrors, ACallbackLetsParsingGoOn) {
  expectTraces({
      {"<a>", "<a>!129"},
      {"<a/><b/>", "<a></a>!130<b></b>"},
      {"<a><></></a>", "<a>!132<>!133</></a>"},
      {"<a>x</b>", "<a>[x]!134</a>"},
      {"</x><a/></a>", "!134<a></a>!134"},
      {"<a 'b'='1' c~'2'/>", "!137!138<a =1 c=2></a>"},
      {"<a b='1'c></a>", "!139<a b=1>[>]</a>"},
      {"< a></ a>", "!141<a>!141</a>"},
      {"xy<a/>", "!142!142!142[xy]<a></a>"},
      {"&#120;<a/>&#32;", "!142[x]<a></a>!142[ ]"},
      {"<a>]]]>x</a>", "<a>!144[]]]>x]</a>"},
      {"<a><![CDATA[x", "<a>!145[x]!129"},
      {"<a/><!--x--y", "<a></a>!147!146"},
      {"<a/><!DOCTYPE a><!DOCTYPE a>", "<a></a>!148!148!149"},
      {"<a>&;&#1 &#x;&#xD800;&#99999999999;</a>", "<a>!155!177!179!178!179!179!179[\1���]</a>"},
      {"<a><b/><?xml version='1.0'?></a>", "<a><b></b>!161</a>"},
      {"<?xml version='2.0'encoding 'utf-8' standalone='x'?><a/>", "!166!165!163!167<a></a>"},
      {"<a><![CDATA x]><!-x<!x</a>", "<a>!168!169!170</a>"},
      {"<a/><?XML?><?p=", "<a></a>!171!172!173"},
      {"<a b=1/>", "!174<a b=1></a>"},
      {"<a b='<", "!175!176!140<a b=<>!129"},
  });
}

// The first input has 21 characters up to the end of </b>; the first '<' is not counted, which
// gives column 20.
TEST(ParseErrors, MessagesNameWhatWasFound) {
  expectTraces(
      {
          {"<p:a xmlns:p='P'></b>",
           "<p:a xmlns:p=P>thrown End tag 'b' does not match the start tag 'p:a'.\n"
           "END_TAG, 'base/', Line 1, Col 20."},
          {"\n\xC3\xA9",
           "thrown Unexpected text at top level of the document: U+00E9 (é)\n"
           "TEXT, 'base/', Line 2, Col 1."},
          {"\xEF\x01", "thrown Invalid character.\nSTART_DOCUMENT, 'base/', Line 1, Col 0."},
      },
      {.withCallback = false, .showsMessages = true, .baseUri = u"base/"});
  // The message quotes a reference up to the offending character and adds a semicolon: '&a b' is
  // reported as '&a ;'. The entity e names itself, and its expansion ends in an error, not in
  // endless recursion.
  expectTraces(
      {
          {"<a \"b c\">", "thrown Invalid attribute name: \"b c\""},
          {"&a b", "thrown Invalid character in entity reference: &a ;"},
          {"&#x4g;", "thrown Invalid character in character reference: &#x4g;"},
          {"<a/>&#xE9;", "<a></a>thrown Unexpected text at top level of the document: U+00E9 (é)"},
          {"<a b='", "thrown Unexpected end of input while looking for literal terminator (')."},
          {"<!DOCTYPE a PUBLIC 'p''s'>",
           "thrown Missing whitespace after '<!DOCTYPE a PUBLIC \"p\"'."},
          {"<!DOCTYPE a [<!ENTITY e SYSTEM 's' X>]>",
           "thrown NDATA is expected after '<!ENTITY e ... \"s\"'."},
          {"<!DOCTYPE a [<!ENTITY e '&e;'>]>&e;", "thrown XML parser error."},
          {"<p xmlns:xml='urn:bad'/>", "thrown Invalid namespace declaration: xmlns:xml"},
      },
      {.withCallback = false,
       .showsMessages = true,
       .features = {ZRXmlParser::NO_POSITION_DESCRIPTION}});
}

TEST(ParseErrors, RecoverableCodesAreThrownAsFatalOnes) {
  expectTraces(
      {
          {"<html></br>", "<html>thrown 134"},
          {"<!DOCTYPE a [%p;]>", "thrown 157"},
          {"<a>&u;</a>", "<a>thrown 158"},
      },
      {.withCallback = false});
}

class ParserInterface : public testing::Test {
protected:
  // The state must be cleared first: a stream that was read to its end keeps its end and fail bits
  // when str() replaces the text, and nothing more could be read from it.
  void open(const std::string& bytes) {
    stream_.clear();
    stream_.str(bytes);
    parser_->setInput(stream_, {}, {});
  }

  std::istringstream stream_;
  // Declared after the stream, so that this reference to the parser is released before the stream
  // is destroyed.
  ZRPtr<ZRXmlParser> parser_ = ZRXmlUtil::createXmlParser();
};

TEST_F(ParserInterface, GettersFollowTheEvent) {
  open("<a xmlns='N' xmlns:p='P' p:id='1' id='2'/>");
  EXPECT_EQ(parser_->getPositionDescription(), u"START_DOCUMENT.");
  EXPECT_EQ(parser_->getAttributeCount(), -1);
  EXPECT_EQ(errorOf([&] { parser_->getAttributeName(0); }).getErrorCode(), ERR_OUT_OF_RANGE);

  parser_->next();
  const ZRName ns = parser_->getNamespace();
  EXPECT_TRUE(parser_->isEmptyElementTag());
  EXPECT_EQ(parser_->getNamespaceCount(1), 2);
  EXPECT_EQ(parser_->getNamespaceUri(0), ns);
  // The unprefixed id is found under the namespace of its element, not under the empty one. The
  // prefixed id has the namespace P, so the two do not clash.
  EXPECT_EQ(parser_->getAttributeValue(ns, NAME_ID), u"2");
  EXPECT_TRUE(parser_->getAttributeValue(EMPTY_NAME, NAME_ID).isBogus());
  EXPECT_EQ(errorOf([&] { parser_->getAttributeValue(4); }).getErrorCode(), ERR_OUT_OF_RANGE);
  EXPECT_EQ(errorOf([&] { parser_->isWhitespace(); }).getErrorCode(), ERR_INVALID_OPERATION);

  EXPECT_EQ(parser_->next(), ZRXmlParser::END_TAG);
  EXPECT_EQ(parser_->getDepth(), 1);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(parser_->next(), ZRXmlParser::END_DOCUMENT);
  EXPECT_EQ(parser_->getDepth(), 0);
}

TEST_F(ParserInterface, NewInputInheritsNothingFromTheOldOne) {
  const TempDir dir;
  const auto page = dir.write("a.HTM", "<!DOCTYPE html PUBLIC '-//W3C//DTD SVG'><b><i>");
  parser_->setInput(utf16(page), {}, {});
  parser_->next();
  ASSERT_TRUE(parser_->isHTMLSyntax());
  // The name keeps its capital and has no namespace, and &nbsp; is undefined: the HTML syntax of
  // the page before has left nothing behind.
  open("<A>&nbsp;</A>");
  EXPECT_EQ(traceRest(*parser_, {.showsNamespaces = true}), "<A>!515</A>");
}

TEST_F(ParserInterface, RewindsAndCloses) {
  const TempDir dir;
  const auto file = dir.write("a.xml", "<?xml version='1.0' encoding='Shift_JIS'?><a>\x82\xA0</a>");
  parser_->setInput(utf16(file), {}, {});
  parser_->next();
  parser_->rewind();
  EXPECT_EQ(traceRest(*parser_), "<a>[あ]</a>");
  // A file that has been read to its end cannot be rewound, whereas the caller's stream below can
  // be.
  EXPECT_EQ(errorOf([&] { parser_->rewind(); }).getErrorCode(), ERR_INVALID_OPERATION);

  open("<a>x<b/></a>");
  EXPECT_EQ(traceRest(*parser_), "<a>[x]<b></b></a>");
  parser_->rewind();
  parser_->next();
  parser_->closeStream();
  EXPECT_EQ(traceRest(*parser_), "!129");
  EXPECT_EQ(errorOf([&] { parser_->setInput(utf16(file) + u"x", {}, {}); }).getErrorCode(),
            ERR_CANNOT_OPEN_FILE);
}

TEST_F(ParserInterface, ReadsOnlyABlockAhead) {
  // The input is 400,003 bytes long, so one event may cost less than a twentieth of it.
  open("<a>" + repeated("<b/>", 100'000));
  parser_->next();
  EXPECT_LT(stream_.tellg(), 20'000);
}

// In quadratic time, or with recursion, none of these would finish.
TEST_F(ParserInterface, NoShapeIsTooDeepOrTooWide) {
  constexpr int kCount = 200'000;
  std::string attributes;
  std::string chain;
  // Each attribute stands before the declaration of its prefix, so no prefix can be resolved until
  // more of the tag is read. The entities form a chain: n100000 refers to n99999 and so on down to
  // n1, which refers to the undefined n0. Expanding the first nests 100,000 deep and gives one
  // text of x's, hence three events with the two tags.
  for (int i = kCount / 2; i > 0; --i) {
    const std::string name = "n" + std::to_string(i);
    attributes += " " + name + ":a='' xmlns:" + name + "='" + name + "'";
    chain += "<!ENTITY " + name + " '&n" + std::to_string(i - 1) + ";x'>";
  }
  const std::pair<std::string, int> cases[] = {
      {repeated("<a xml:a=''>", kCount) + repeated("</a>", kCount), 2 * kCount},
      {"<html>" + repeated("<b>", kCount) + repeated("</i>", kCount), 4 * kCount + 4},
      {"<html><" + std::string(kCount, 'b') + ">" + repeated("</i>", kCount / 4), kCount / 2 + 6},
      {"<a" + attributes + "/>", 2},
      {"<!DOCTYPE a [" + chain + "]><a>&n100000;</a>", 3},
  };
  // Without a callback the undefined n0 and the stray end tags would be thrown and end the loop
  // below.
  parser_->setCallbackError([](const ZRError&, void*) {}, nullptr);
  for (const auto& [input, expected] : cases) {
    open(input);
    int events = 0;
    while (parser_->next() != ZRXmlParser::END_DOCUMENT) ++events;
    EXPECT_EQ(events, expected);
  }
}

}  // namespace
}  // namespace DAZodadeNS
