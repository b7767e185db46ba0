/*
 * Checks how a document is judged to be HTML, XHTML or XML, and how the lenient HTML reading
 * supplies, repairs and balances tags, attributes and references. Most tests trace pages with the
 * reading made by as(), whose setUp hook sets the parser type, so that the outcome does not rest
 * on the page's own evidence. In the expected events an implied tag looks like a written one, and
 * errors stand as '!' and a number at the point where they are reported. Tests without as() leave
 * the choice of syntax to the page, or to what the host says about the stream.
 */
#include <sstream>

#include "tests/xml/event_trace.h"

namespace DAZodadeNS {
namespace {

using namespace test;

Reading as(ZRName type) {
  // The type is captured by value, since the function object outlives the parameter of as().
  return {.setUp = [=](ZRXmlParser& parser) { parser.setParserType(type, NAME_HTML); }};
}

TEST(HtmlSyntax, IsDecidedByTheStrongestEvidence) {
  const std::string xhtml = "<html xmlns='http://www.w3.org/1999/xhtml'/>";
  // A type set on the parser beats everything else. After it the content type beats the extension,
  // so text/plain with .html gives XML. When both are empty, the root's name and namespace, an XML
  // declaration or the DOCTYPE decides, and a stream type of NAME_HTML does not turn an html root
  // with the XHTML namespace into HTML.
  const struct {
    ZRName parserType, streamType;
    UnicodeString contentType, extension;
    std::string input;
    ZRName expected;
  } cases[] = {
      {NAME_XML, NAME_HTML, u"text/html", u".html", "<html/>", NAME_XML},
      {NAME_AUTO, NAME_HTML, u"Text/HTML", u".xhtml", "<a/>", NAME_HTML},
      {NAME_AUTO, NAME_HTML, u"text/plain", u".html", "<html/>", NAME_XML},
      {NAME_AUTO, NAME_HTML, u"application/xhtml+xml", u"", "<a/>", NAME_XHTML},
      {EMPTY_NAME, NAME_HTML, u"", u".XHT", "<html/>", NAME_XHTML},
      {NAME_AUTO, NAME_XHTML, u"", u".html", xhtml, NAME_XHTML},
      {NAME_AUTO, NAME_HTML, u"", u"", xhtml, NAME_XML},
      {NAME_AUTO, NAME_HTML, u"", u"", "<HTML/>", NAME_HTML},
      {NAME_AUTO, NAME_HTML, u"", u"", "<?xml version='1.0'?><html/>", NAME_XML},
      {NAME_AUTO, NAME_XHTML, u"", u"", "<!doctype html public 'a HTML b'>" + xhtml, NAME_HTML},
  };
  for (const auto& c : cases) {
    const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
    ZRUri::ContentInfo info;
    info.contentType = c.contentType;
    parser->setParserType(c.parserType, c.streamType);
    parser->setStreamType(&info, c.extension);
    std::istringstream stream(c.input);
    parser->setInput(stream, {}, {});
    // A single event is enough, as the syntax is settled by then.
    parser->next();
    // For NAME_XML both questions must be answered with false. The loop variable is a reference
    // into the array, so the difference of the addresses is the index of the failing row.
    EXPECT_EQ(parser->isHTMLSyntax(), c.expected == NAME_HTML) << &c - cases;
    EXPECT_EQ(parser->isXHTMLSyntax(), c.expected == NAME_XHTML) << &c - cases;
  }
}

TEST(HtmlSyntax, SuppliesTheTagsThatWereLeftOut) {
  // After <!DOCTYPE html> the missing html and body are supplied, and head where a title needs it.
  // Without a DOCTYPE none of them are: in "<p>1<p>2" the second p closes the first and is
  // reported with error 130 as a second root. A </br> closes an open br, while the end tag </bra>,
  // which matches nothing, becomes an empty element with error 513.
  expectTraces(
      {
          {"<!DOCTYPE html><P>one<P>&nbsp",
           "<html><body><p>[one]</p><p>[\u00A0]</p></body></html>"},
          {"<!DOCTYPE html><title>t</title><p>x",
           "<html><head><title>[t]</title></head><body><p>[x]</p></body></html>"},
          {"<!DOCTYPE html> x", "<html><body>[ x]</body></html>"},
          {"<!DOCTYPE html><html>&#169; 2024</html>", "<html><body>[\u00A9 2024]</body></html>"},
          // White space that a reference gives stays before the head, as typed white space does.
          {"<!DOCTYPE html><html>&#32;&NewLine;<head></head>&#x0A;<body>x",
           "<html>[ \n]<head></head>[\n]<body>[x]</body></html>"},
          {"<!DOCTYPE html>&#x41;x", "<html><body>[Ax]</body></html>"},
          {"&#65;<b>", "!142[A]<b></b>"},
          {"<!DOCTYPE html>&copy; 2024", "<html><body>[\u00A9 2024]</body></html>"},
          {"<!DOCTYPE html> &#65;", "<html><body>[A]</body></html>"},
          {"<p>1<p>2", "<p>[1]</p>!130<p>[2]</p>"},
          {"x<b>", "!142[x]<b></b>"},
          {"<ul><li>a<li><p>b</UL>", "<ul><li>[a]</li><li><p>[b]</p></li></ul>"},
          {"<table><tr><td>1<tr><td></table>",
           "<table><tr><td>[1]</td></tr><tr><td></td></tr></table>"},
          {"<b><br><BR></br><br></bra>", "<b><br></br><br></br><br></br>!513<bra></bra></b>"},
      },
      as(NAME_HTML));
}

// Token by token, a reference is an event of its own, inside the body that it implies.
TEST(HtmlSyntax, AReferenceImpliesTheBodyTokenByToken) {
  Reading reading = as(NAME_HTML);
  reading.byToken = true;
  // The reference &#169; is shown in hexadecimal as &#xA9, followed by its text, and x stays a run
  // of its own. A reference to a space implies no body, so the head can still follow it.
  expectTraces(
      {
          {"<!DOCTYPE html><html>&#169;x", "doctype[]<html><body>&#xA9[\u00A9][x]</body></html>"},
          {"<!DOCTYPE html>&copy;", "doctype[]<html><body>&copy[\u00A9]</body></html>"},
          {"<!DOCTYPE html><html>&#x20;<head>", "doctype[]<html>&#x20[ ]<head></head></html>"},
      },
      reading);
}

TEST(HtmlSyntax, RecoversFromMisplacedEndTagsInBalance) {
  // An end tag first closes the elements that are open inside its own: with error 513 for b, i and
  // ul, silently for p and td. One that matches nothing open yields 513 and an empty element, such
  // as <table></table>, but outside the root only error 134.
  expectTraces(
      {
          {"<div><b><i></div>", "<div><b><i>!513</i>!513</b></div>"},
          {"<div></br>x", "<div>!513<br></br>[x]</div>"},
          {"<div><p></table>", "<div><p></p>!513<table></table></div>"},
          {"<li><ul></li>", "<li><ul>!513</ul></li>"},
          {"<div><p><b>x</p>y", "<div><p><b>[x]!513</b></p>[y]</div>"},
          {"<table><tr><td><p></table>", "<table><tr><td><p></p></td></tr></table>"},
          {"<div>a</>b", "<div>[a]!133!513[b]</div>"},
          {"</i><b></b></i>", "!134<b></b>!134"},
          {"<b c", "!140<b c=></b>"},
      },
      as(NAME_HTML));
}

TEST(HtmlSyntax, ForgivesAttributesAndReferences) {
  // Names are lower-cased before they are compared, so b and B are duplicates: error 176 is
  // reported and both are kept. An attribute may follow a closing quotation mark without a space.
  // &#X41 needs no ';', &#x without digits stays text, and &#0; gives U+FFFD with error 179.
  expectTraces(
      {
          {"<A HREF=a/b.c?x&amp;y&z Hidden b='<'c=\"\" @Go/>",
           "<a href=a/b.c?x&y&z hidden= b=< c= @go=></a>"},
          {"<a b=1 B=<>", "!176!136<a b=1 b=<></a>"},
          {"<a>1 < 2 & &unknown; &#X41 &#x<i>&#0;",
           "<a>[1 < 2 & &unknown; A &#x]<i>!179[�]</i></a>"},
      },
      as(NAME_HTML));
}

// Without its ';' only a name of the legacy set is a reference, and in an attribute value not even
// that when the value goes on as a query string would.
TEST(HtmlSyntax, ReferencesWithoutSemicolonAreLegacyNamesOnly) {
  // In a value, '=', a letter or a digit after the name keeps the reference as text: &times=3 and
  // &copy2 stay, while &not-x becomes ¬-x, and so does &not at the very end. In text the same
  // &times=3 becomes ×=3, and &notin is read as the legacy name not followed by "in".
  expectTraces(
      {
          {"<p><a href='p?id=1&lang=en&image=2&times=3&copy2&ampx&not-x&nbsp;'>",
           "<p><a href=p?id=1&lang=en&image=2&times=3&copy2&ampx\u00AC-x\u00A0></a></p>"},
          {"<p><a href=p?a=1&lang=en&not>", "<p><a href=p?a=1&lang=en\u00AC></a></p>"},
          {"<p>x &lang y &times=3 &notin &copy2 &ampx &amp;lang; &lang; &notin;",
           "<p>[x &lang y \u00D7=3 \u00ACin \u00A92 &x &lang; \u27E8 \u2209]</p>"},
      },
      as(NAME_HTML));
}

// The root's own start tag is read as HTML, so its attribute values know HTML's references too.
TEST(HtmlSyntax, TheRootsAttributesKnowHtmlReferences) {
  expectTraces(
      {
          {"<html title='a&nbsp;b&hellip;&AMP'>", "<html title=a\u00A0b\u2026&></html>"},
          {"<a href='x&nbsp;&ThinSpace;'>", "<a href=x\u00A0\u2009></a>"},
      },
      as(NAME_HTML));
}

TEST(HtmlSyntax, ForeignElementsKeepTheirCase) {
  const std::string svg = "{http://www.w3.org/2000/svg}";
  const std::string b = "{http://www.w3.org/1999/xhtml}b";
  Reading reading = as(NAME_HTML);
  reading.showsNamespaces = true;
  // B is lower-cased, but within svg the capitals of viewBox and clipPath stay.
  EXPECT_EQ(trace("<B><svg viewBox=1><clipPath/></svg>", reading),
            "<" + b + "><" + svg + "svg viewBox=1><" + svg + "clipPath></" + svg + "clipPath></" +
                svg + "svg></" + b + ">");
}

// A DOCTYPE inside the document may turn it from HTML to XML. Elements that HTML implied are in
// its namespace without a declaration, and what XML then reads within them is in it too.
TEST(HtmlSyntax, AnElementReadAsXmlInsideHtmlKeepsItsNamespace) {
  const std::string x = "{http://www.w3.org/1999/xhtml}";
  Reading reading;
  reading.showsNamespaces = true;
  // The inner DOCTYPE costs errors 148 and 149, and <b/> then counts as an empty element. At the
  // end of the input, body and html are reported as error 129 instead of being closed silently.
  EXPECT_EQ(
      trace("<!DOCTYPE html PUBLIC '-//W3C//DTD HTML 4.01//EN'><p><!DOCTYPE a><b/></p>", reading),
      "<" + x + "html><" + x + "body><" + x + "p>!148!149<" + x + "b></" + x + "b></" + x +
          "p>!129");
}

TEST(HtmlSyntax, ScriptsAreRawText) {
  // Only the exact name ends the script, in any case and with space before the '>': </scripts> is
  // still text.
  expectTraces({{"<script>a<b &amp; <!-- ]]> </scripts></SCRIPT >",
                 "<script>[a<b &amp; <!-- ]]> </scripts>]</script>"}},
               as(NAME_HTML));
  // In XHTML a style's references and CDATA sections are decoded, while stray markup and the
  // comment stay as text. Case counts, so </STYLE> does not end it.
  expectTraces({{"<style>a<b &amp; <!--c--><![CDATA[&]]></STYLE></style>",
                 "<style>[a<b & <!--c-->&</STYLE>]</style>"}},
               as(NAME_XHTML));
}

TEST(HtmlSyntax, MetaElementsNameTheCharsetAndTheLanguage) {
  const auto textOf = [](const std::string& page, const UnicodeString& defaultCharset) {
    const std::string events =
        trace(page, {.setUp = [&](ZRXmlParser& p) { p.setHtmlDefaultCharset(defaultCharset); }});
    // Cuts out the first run of text together with its brackets, so a page may have no other '['
    // before it.
    return events.substr(events.find('['), events.find(']') - events.find('[') + 1);
  };
  // A charset that the page names beats the default one, which applies only to pages that name
  // none, and a mark beats it as well.
  EXPECT_EQ(textOf("<html><meta CHARSET=shift_jis>\x82\xA0", u"latin1"), "[あ]");
  // The meta element names two charsets, and the one in content is used. Its quotation marks and
  // the rest after the comma are ignored, and C1 is read as KOI8-R.
  EXPECT_EQ(textOf("<html><meta charset=utf-8 http-equiv=Content-Type "
                   "content='text/html; a=b; Charset=\"koi8-r\", x'>\xC1",
                   u""),
            "[а]");
  EXPECT_EQ(textOf("<html>\xA4\xA2", u"EUC-JP"), "[あ]");
  EXPECT_EQ(textOf("\xEF\xBB\xBF<html>é", u"EUC-JP"), "[é]");

  std::istringstream page("<html><meta http-equiv=content-language content=' JA '>");
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::getRootParser(page, nullptr, {});
  traceRest(*parser);
  // The value ' JA ' is trimmed and lower-cased.
  EXPECT_EQ(parser->getLanguage(), u"ja");
}

}  // namespace
}  // namespace DAZodadeNS
