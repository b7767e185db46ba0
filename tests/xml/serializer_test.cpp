/*
 * Checks the exact characters that the XML serializer puts out, first call by call and then
 * through the save methods of a document. The Serializer tests write through written(), which sets
 * the output, runs the calls of a case and ends the document, so that tags left open are closed.
 * The Saving tests build or load a tree and save it; they cover how nodes and attribute values
 * become markup, and which names are left out or given another prefix. Both groups also check
 * failures: what reaches the stream before an error, and whether the serializer can be used after
 * it.
 */
#include "dazodade/xml/serializer.h"

#include <functional>
#include <sstream>

#include "dazodade/values/color.h"
#include "dazodade/xml/xml_util.h"

#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;
using test::name;
using test::utf16;
using test::utf8;

class Serializer : public ::testing::Test {
protected:
  /// All that `write` and the end of the document put out.
  std::string written(const std::function<void()>& write, const char16_t* encoding = u"") {
    // Setting the output starts a new document on the one serializer that a test shares. The
    // stream is emptied after that, so the result holds nothing from an earlier call.
    out->setOutput(stream, encoding);
    stream.str("");
    write();
    // Writes the end tags that are still missing and completes a start tag that is still open; the
    // stream must not be read for the result before this.
    out->endDocument();
    return stream.str();
  }

  std::ostringstream stream;
  ZRPtr<ZRXmlSerializer> out = ZRXmlUtil::createXmlSerializer();
  // Here n and m serve as namespaces, p as a prefix, a and b as local names. A tag given as (n, a)
  // leaves the prefix to the serializer, whereas (n, none, a) asks for no prefix at all.
  const ZRName none = EMPTY_NAME, n = name("N"), m = name("M"), p = name("p"), a = name("a"),
               b = name("b");
};

// Blanks around an encoding name and its case do not matter. ISO-8859-1 is not declared and the
// text goes out as UTF-8. For us-ascii and Windows31J what is not ASCII becomes a decimal
// reference, one for each character: the two UTF-16 units of 𠮷 give U+20BB7, which is 134071.
TEST_F(Serializer, TheEncodingDecidesDeclarationAndBytes) {
  // A surrogate without its other half and U+FFFE are no characters: they are written as U+FFFD,
  // so that what is written loads again.
  const std::pair<const char16_t*, std::string> cases[] = {
      {u"utf-8", " encoding=\"UTF-8\"?>é日𠮷\uFFFD\uFFFD"},
      {u"ISO-8859-1", "?>é日𠮷\uFFFD\uFFFD"},
      {u" us-ascii ", "?>&#233;&#26085;&#134071;&#65533;&#65533;"},
      {u"Windows31J", " encoding=\"SHIFT_JIS\"?>&#233;&#26085;&#134071;&#65533;&#65533;"},
  };
  const auto write = [&] {
    out->startDocument(u"", u"");
    out->text(u"é日𠮷\xD800\uFFFE");
  };
  for (const auto& [encoding, expected] : cases)
    EXPECT_EQ(written(write, encoding), "<?xml version=\"1.0\"" + expected);
  // A name cannot hold a reference, and a document that declares no encoding is read as UTF-8.
  EXPECT_EQ(written([&] { out->startTag(none, name("é")); }, u"US-ASCII"), "<é/>");
}

TEST_F(Serializer, WritesTheProlog) {
  out->setGenerator(u"g");
  EXPECT_EQ(written([&] {
              out->startDocument(u"UTF-8", u"yes");
              // The text of a processing instruction is not escaped, as XML recognizes no
              // references there.
              out->processingInstruction(u"pi <");
              out->docdecl(u"a");
              out->ignorableWhitespace(u"\n");
              out->startTag(none, a);
              out->entityRef(u"e");
            }),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><!-- g --><?pi <?>"
            "<!DOCTYPE a>\n<a>&e;</a>");
}

TEST_F(Serializer, EscapesByContextAndHoldsNothingBack) {
  // A carriage return that is written as itself is read as a line feed; in a namespace, which is an
  // attribute value, a tab would be read as a blank.
  const UnicodeString hard = u"<&>\"'\t\n\r\x01";
  // The checks stand inside the calls because they look at the stream halfway. After attribute()
  // the value is out, but the tag has neither its xmlns nor its '>': a later attribute could still
  // be a declaration. The next call, text(), writes both before its own text. The control
  // character U+0001 is dropped in either place.
  written([&] {
    out->startTag(name("\"\t&"), none, a).attribute(none, b, hard);
    EXPECT_EQ(stream.str(), "<a b=\"&lt;&amp;&gt;&quot;'&#9;&#10;&#13;\"");
    stream.str("");
    out->text(hard);
    EXPECT_EQ(stream.str(), " xmlns=\"&quot;&#9;&amp;\">&lt;&amp;&gt;\"'\t\n&#13;");
  });
}

TEST_F(Serializer, LongTextSplitsNoCharacter) {
  // A pair and an x are three UTF-16 units, so the boundaries of blocks whose size is a power of
  // two shift through the pattern and in time fall inside a pair. Halves written apart would come
  // out as U+FFFD.
  std::string text, references;
  for (int i = 0; i < 5000; ++i) text += "𠮷x", references += "&#134071;x";
  EXPECT_EQ(written([&] { out->text(utf16(text)); }), text);
  EXPECT_EQ(written([&] { out->text(utf16(text)); }, u"ASCII"), references);
}

TEST_F(Serializer, ManyNamesOfAnyLengthAreWrittenAsThemselves) {
  std::string expected;
  const auto write = [&] {
    for (int i = 0; i < 2000; ++i) {
      // The number i % 600 also fixes the length, since 40 divides 600. That makes 600 different
      // names, each written three or four times.
      const std::string tag = "é" + std::string(i % 40, 'n') + std::to_string(i % 600);
      const ZRName tagName = utf16(tag);
      out->startTag(none, tagName).attribute(NAME_NS_XML, NAME_XML, tagName, u"v");
      // Even an empty text completes the start tag, so the element ends with an end tag of its own
      // and not with '/>'.
      out->text(u"").endTag(none, tagName);
      expected += "<" + tag + " xml:" + tag + "=\"v\"></" + tag + ">";
    }
  };
  // Running write also fills expected, so it must run exactly once and before the comparison.
  const std::string actual = written(write);
  EXPECT_TRUE(actual == expected);
}

TEST_F(Serializer, CDataIsInterruptedAroundWhatItCannotHold) {
  // The section is split between ']]' and '>', so neither half contains the end mark. The third
  // row shows that the output counts, not the input: dropping U+0001 brings the two brackets
  // together. In the last row the section closes around é𠮷, because a reference inside CDATA would
  // be read as plain text.
  const std::pair<UnicodeString, const char*> cases[] = {
      {u"", "<![CDATA[]]>"},
      {u"a]]]>b", "<![CDATA[a]]]]]><![CDATA[>b]]>"},
      {u"]\x01]>", "<![CDATA[]]]]><![CDATA[>]]>"},
      {u"<é𠮷<", "<![CDATA[<]]>&#233;&#134071;<![CDATA[<]]>"},
  };
  for (const auto& c : cases) EXPECT_EQ(written([&] { out->cdsect(c.first); }, u"ASCII"), c.second);
}

TEST_F(Serializer, DeclaresWhatIsNotInEffect) {
  // Declarations that the serializer adds come last in the tag, once its attributes are known, and
  // only where the prefix does not already have that namespace. An attribute cannot rely on a
  // default namespace: with xmlns="N" in effect, b in N still needs the generated prefix _N1.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { out->startTag(n, none, a).startTag(none, none, b); },
       R"(<a xmlns="N"><b xmlns=""/></a>)"},
      {[&] { out->startTag(n, p, a).attribute(none, b, u"1").startTag(n, p, b); },
       R"(<p:a b="1" xmlns:p="N"><p:b/></p:a>)"},
      {[&] { out->startTag(n, p, a).attribute(none, NAME_XMLNS, u"M").startTag(m, b); },
       R"(<p:a xmlns="M" xmlns:p="N"><b/></p:a>)"},
      // A declaration is the host's, even where it contradicts the element's own namespace.
      {[&] { out->startTag(none, none, a).attribute(none, none, NAME_XMLNS, u"N").startTag(n, b); },
       R"(<a xmlns="N"><b/></a>)"},
      {[&] { out->startTag(none, none, a).attribute(none, NAME_XMLNS, u"N").startTag(none, b); },
       R"(<a xmlns="N"><b xmlns=""/></a>)"},
      {[&] { out->startTag(n, none, a).attribute(none, NAME_XMLNS, u"").startTag(none, b); },
       R"(<a xmlns=""><b/></a>)"},
      {[&] { out->startTag(n, p, a).attribute(NAME_NS_XMLNS, NAME_XMLNS, p, u"M"); },
       R"(<p:a xmlns:p="M"/>)"},
      {[&] { out->startTag(none, a).attribute(m, p, b, u"1").attribute(none, NAME_XMLNS, p, u""); },
       R"(<a p:b="1" xmlns:p="M"/>)"},
      // A prefix has one namespace in a tag: the first that the tag gives it.
      {[&] { out->startTag(n, p, a).attribute(m, p, b, u"1").startTag(n, p, b); },
       R"(<p:a _N1:b="1" xmlns:p="N" xmlns:_N1="M"><p:b/></p:a>)"},
      {[&] { out->startTag(none, a).attribute(m, p, a, u"1").attribute(n, p, b, u"2"); },
       R"(<a p:a="1" _N1:b="2" xmlns:p="M" xmlns:_N1="N"/>)"},
      {[&] {
         // The attribute has already tied p to M in this tag, so the declaration of p as N is
         // dropped.
         out->startTag(none, a).attribute(m, p, b, u"1").attribute(none, NAME_XMLNS, p, u"N");
       },
       R"(<a p:b="1" xmlns:p="M"/>)"},
      {[&] { out->startTag(none, a).attribute(n, p, NAME_XMLNS, u"1"); },
       R"(<a p:xmlns="1" xmlns:p="N"/>)"},
      // A namespace keeps what XML 1.0 cannot hold as a URI would: it would be empty without it.
      {[&] { out->startTag(ZRName(u"\x01"), p, a).startTag(ZRName(u"\tx\x1F"), none, b); },
       R"(<p:a xmlns:p="%01"><b xmlns="&#9;x%1F"/></p:a>)"},
      {[&] { out->setPrefix(p, n), out->startTag(n, a).attribute(NAME_NS_XML, b, u"1"); },
       R"(<p:a xml:b="1" xmlns:p="N"/>)"},
      {[&] { out->startTag(n, a).attribute(m, b, u"1"); },
       R"(<_N1:a _N2:b="1" xmlns:_N1="N" xmlns:_N2="M"/>)"},
      {[&] { out->startTag(n, none, a).attribute(n, none, b, u"1").attribute(n, a, u"2"); },
       R"(<a _N1:b="1" _N1:a="2" xmlns="N" xmlns:_N1="N"/>)"},
      {[&] { out->startTag(n, p, a).startTag(m, p, a).startTag(n, b); },
       R"(<p:a xmlns:p="N"><p:a xmlns:p="M"><_N1:b xmlns:_N1="N"/></p:a></p:a>)"},
      // A generated prefix is the first that is not bound where it is needed.
      {[&] {
         // Both b siblings get _N2, since the first binding ended with its element. In the inner
         // a, _N1 and _N2 are in effect from outside and the tag itself takes _N3, so L gets _N4,
         // while the attribute in N reuses _N1.
         out->startTag(n, a).startTag(m, b).endTag(m, b).startTag(m, b);
         out->startTag(m, name("_N3"), a).attribute(n, b, u"1").attribute(name("L"), b, u"2");
       },
       R"(<_N1:a xmlns:_N1="N"><_N2:b xmlns:_N2="M"/><_N2:b xmlns:_N2="M">)"
       R"(<_N3:a _N1:b="1" _N4:b="2" xmlns:_N3="M" xmlns:_N4="L"/></_N2:b></_N1:a>)"},
  };
  // A prefix set in one case is forgotten in the next: after setPrefix(p, n) the following
  // startTag(n, a) gets _N1, not p.
  for (const auto& [write, expected] : cases) EXPECT_EQ(written(write), expected);
}

// A declaration that gives a tag's own prefix another namespace holds for that tag alone: the names
// that the host puts in the tag's namespace, in the tag and below it, still read back in it.
TEST_F(Serializer, ADeclarationOfTheTagsPrefixLeavesOtherNamesTheirNamespace) {
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] {
         // The outer tag now reads back in M, so p no longer means N below it and b has to declare
         // it again. End tags are matched against the namespace that the host gave, which is why n
         // still closes a.
         out->startTag(n, p, a).attribute(NAME_NS_XMLNS, NAME_XMLNS, p, u"M").startTag(n, p, b);
         out->endTag(n, b).endTag(n, a);
       },
       R"(<p:a xmlns:p="M"><p:b xmlns:p="N"/></p:a>)"},
      {[&] { out->startTag(n, none, a).attribute(none, NAME_XMLNS, u"").startTag(n, none, b); },
       R"(<a xmlns=""><b xmlns="N"/></a>)"},
      {[&] { out->startTag(n, p, a).attribute(none, NAME_XMLNS, p, u"M").startTag(n, b); },
       R"(<p:a xmlns:p="M"><_N1:b xmlns:_N1="N"/></p:a>)"},
      {[&] {
         // The declaration has given p to M, so an attribute in N cannot use p and gets _N1.
         out->startTag(n, p, a).attribute(none, NAME_XMLNS, p, u"M").attribute(n, p, b, u"1");
       },
       R"(<p:a _N1:b="1" xmlns:p="M" xmlns:_N1="N"/>)"},
      // Once an attribute has used the prefix, a declaration would move it.
      {[&] { out->startTag(n, p, a).attribute(n, b, u"1").attribute(none, NAME_XMLNS, p, u"M"); },
       R"(<p:a p:b="1" xmlns:p="N"/>)"},
  };
  for (const auto& [write, expected] : cases) EXPECT_EQ(written(write), expected);
}

// XML binds xml to its namespace for good, and reserves xmlns for declarations.
TEST_F(Serializer, GivesTheReservedPrefixesNoOtherNamespace) {
  const ZRName xml = NAME_XML, xmlns = NAME_XMLNS, xmlNamespace = NAME_NS_XML;
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] {
         out->startTag(none, a).attribute(xmlNamespace, xml, a, u"en").attribute(m, xml, b, u"1");
       },
       R"(<a xml:a="en" _N1:b="1" xmlns:_N1="M"/>)"},
      {[&] { out->startTag(m, xml, a).startTag(n, xmlns, b).endTag(n, b).endTag(m, a); },
       R"(<_N1:a xmlns:_N1="M"><_N2:b xmlns:_N2="N"/></_N1:a>)"},
      {[&] { out->startTag(xmlNamespace, none, a).attribute(xmlNamespace, p, b, u"1"); },
       R"(<xml:a xml:b="1"/>)"},
      {[&] {
         // None of these five declarations is written. The first two would give a reserved prefix
         // another namespace, the next two would bind the XML namespace elsewhere, and the last is
         // in effect anyway, as the prefix of b shows.
         out->startTag(none, a)
             .attribute(none, xmlns, xml, u"M")
             .attribute(none, xmlns, xmlns, u"N");
         out->attribute(none, xmlns, p, xmlNamespace.toString());
         out->attribute(none, none, xmlns, xmlNamespace.toString());
         out->attribute(none, xmlns, xml, xmlNamespace.toString()).startTag(xmlNamespace, b);
       },
       R"(<a><xml:b/></a>)"},
      // Bound to a prefix, the namespace of declarations would make each attribute of it one.
      {[&] {
         const UnicodeString declarations = ZRName(NAME_NS_XMLNS).toString();
         out->startTag(none, a).attribute(none, xmlns, p, declarations);
         out->attribute(none, none, xmlns, declarations);
       },
       R"(<a/>)"},
      {[&] { out->setPrefix(xml, m), out->startTag(m, a); }, R"(<_N1:a xmlns:_N1="M"/>)"},
      {[&] { out->setPrefix(xmlns, m), out->startTag(m, xmlns, a); }, R"(<_N1:a xmlns:_N1="M"/>)"},
      {[&] { out->setPrefix(p, xmlNamespace), out->startTag(xmlNamespace, a); }, R"(<xml:a/>)"},
  };
  for (const auto& [write, expected] : cases) EXPECT_EQ(written(write), expected);
}

TEST_F(Serializer, MisuseWritesNothing) {
  // This must come before the first call of written(), which sets an output.
  EXPECT_EQ(errorOf([&] { out->text(u"x"); }).getErrorCode(), ERR_OUTPUT_NOT_SET);
  const auto misuse = [&] {
    EXPECT_EQ(errorOf([&] { out->endTag(n, a); }).getErrorCode(), 14);
    out->startTag(n, p, a).text(u"x");
    EXPECT_EQ(errorOf([&] { out->startDocument(u"", u""); }).getErrorCode(), 12);
    EXPECT_EQ(errorOf([&] { out->attribute(none, b, u""); }).getErrorCode(), 13);
    EXPECT_EQ(errorOf([&] { out->docdecl(u"a"); }).getErrorCode(), 16);
    EXPECT_EQ(errorOf([&] { out->endTag(m, b); }).getMessage(),
              u"SYSTEM ERROR: End tag '{M}:b' does not match the start tag 'p:a'.");
  };
  // The refused calls left no trace, and the mismatched end tag did not close a: endDocument()
  // still finds it open.
  EXPECT_EQ(written(misuse), R"(<p:a xmlns:p="N">x</p:a>)");
}

TEST_F(Serializer, ReportsAFailedOutputOnceAndKeepsNone) {
  std::ostringstream broken;
  const std::function<void()> failures[] = {
      [&] {
        out->setOutput(broken, u"");
        // The stream breaks only after it has been accepted; setOutput refuses one that is already
        // broken, as the loop below shows.
        broken.setstate(std::ios::badbit);
        out->text(u"x");
      },
      [&] {
        out->setOutput(u"/dev/full", u"");
        out->text(u"x");
        // The device accepts the open and fails when data is written, so a buffered text may show
        // the error only here.
        out->flush();
      },
  };
  for (const auto& fail : failures) {
    EXPECT_EQ(errorOf(fail).getErrorCode(), ERR_OUTPUT_STREAM);
    EXPECT_EQ(written([&] { out->text(u"x"); }), "x") << "the next output is taken";
  }
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(errorOf([&] { out->setOutput(broken, u""); }).getErrorCode(), ERR_OUTPUT_STREAM);
  EXPECT_EQ(written([&] { out->text(u"x"); }), "x");
}

using Saving = test::TreeTest;

TEST_F(Saving, WritesAttributesByTheKindOfTheirValue) {
  ZRValue compound = 1, array = 1;
  compound.setNamedItem(NAME_MINIMUM, ZRValue(2.0F, UNIT_MM));
  // An added item turns the value into an array, and an array is not written. A named member, by
  // contrast, leaves the compound's own 1 in place and becomes a second attribute, x.minimum.
  array.addItem(2);
  const ZRValue cyan = ZRValue::fromInteger(0x00FFFF, UNIT_COLOR);
  const std::pair<ZRValue, const char*> cases[] = {
      {{}, "<e/>"},
      {array, "<e/>"},
      {ZRValue(12.0F, UNIT_PT), R"(<e x="12pt"/>)"},
      {ZRValue(u"a b", UNIT_LITERAL), R"(<e x="&quot;a b&quot;"/>)"},
      {compound, R"(<e x="1" x.minimum="2mm"/>)"},
      {cyan, R"(<e x="#00FFFF"/>)"},
  };
  const auto e = element("e");
  for (const auto& [value, expected] : cases) {
    e->setAttribute(name("x"), value);
    EXPECT_EQ(test::xmlOf(doc, e), expected);
  }
  // The element still holds cyan from the last row, which must therefore stay last. With an svg
  // root in the document, the same colour is written by its name.
  doc.appendChild(doc.createElementNS(NAME_NS_SVG, name("svg")));
  EXPECT_EQ(test::xmlOf(doc, e), R"(<e x="cyan"/>)");
}

// HTML lets an attribute be called almost anything, and an error callback lets one be nameless.
TEST_F(Saving, LeavesOutAttributesThatXmlCannotName) {
  const auto e = element("e");
  // The last name begins with a letter outside the basic plane, two UTF-16 units, which XML allows
  // in a name.
  for (const char* written : {"", "a b", "1", "@go", "\xF0\x9D\x90\x80-1"})
    e->setAttribute(name(written), 1);
  // A compound's members make names of their own.
  ZRValue members;
  // A member is written under the joined name, as in m.min, and that whole name must be valid
  // without a colon. The value has nothing of its own, so no plain m appears.
  for (const char* member : {"min", "a b", "c:d"}) members.setNamedItem(name(member), 2);
  e->setAttribute(name("m"), members);
  EXPECT_EQ(test::xmlOf(doc, e), "<e \xF0\x9D\x90\x80-1=\"1\" m.min=\"2\"/>");

  const std::pair<ZRName, const char16_t*> loads[] = {
      {NAME_HTML, u"<p a<!b=1 c=2 @Go=3 ,>x</p>"},
      {NAME_XML, u"<p a='' 'b'='1' c='2'>x</p>"},
  };
  for (const auto& [type, input] : loads) {
    doc.getParser()->setParserType(type, NAME_HTML);
    doc.getParser()->setCallbackError([](const ZRError&, void*) {}, nullptr);
    doc.loadXml(input);
    const std::string saved = test::xmlOf(doc);
    EXPECT_EQ(saved.substr(0, 13), R"(<p a="" c="2")") << saved;
  }
}

TEST_F(Saving, EscapesAStoredTextWhereverTheCharacterStands) {
  // The '<' stands at each of 21 places, both ends included. Code that scans several characters at
  // a time thus meets it at the edges of a block as well as inside.
  for (size_t at = 0; at <= 20; ++at) {
    std::string text(20, 'p');
    text.insert(at, "&lt;");
    const std::string xml = "<e a=\"" + text + "é\">" + text + "é</e>";
    const ZRPtr<ZRDocument> document = new ZRDocument;
    document->loadXml(utf16(xml));
    EXPECT_EQ(utf8(document->saveXml(document->getDocumentElement())), xml) << at;
  }
}

// A host may build a document of several elements, or text beside them, as a record of what it
// holds: all of it is written, white space at the top as it is.
TEST_F(Saving, WritesEveryChildOfTheDocument) {
  // The fragment leaves no markup of its own; its children are written in its place.
  const auto fragment = doc.createDocumentFragment();
  fragment->appendChild(element("c"));
  fragment->appendChild(text("y"));
  fragment->appendChild(element("d"));
  doc.appendChild(text("\r\n"));
  doc.appendChild(doc.createProcessingInstruction(u"p"));
  doc.appendChild(text("lead"));
  // Inside an element a carriage return must become a reference to survive loading, unlike the one
  // at the top level.
  doc.appendChild(element("a", {text("\r")}));
  doc.appendChild(text(" "));
  doc.appendChild(element("b"));
  doc.appendChild(fragment);
  EXPECT_EQ(utf8(doc.saveXml()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?p?>lead<a>&#13;</a> <b/><c/>y<d/>");
}

// A saved element keeps its own namespace whatever a declaration among its attributes says of its
// prefix, and a name keeps the XML namespace only with the prefix xml.
TEST_F(Saving, KeepsEachNameInItsNamespace) {
  // Unlike a declaration passed straight to the serializer, one stored on an element gives way to
  // the element's namespace. The plain a is in no namespace, so xmlns="urn:n" is left out. The
  // prefixed a keeps p as N, while its default declaration does not touch p and stays.
  const auto plain = doc.createElementNS(EMPTY_NAME, name("a"));
  plain->setAttribute(NAME_XMLNS, u"urn:n");
  const auto prefixed = doc.createElementNS(name("N"), name("p:a"));
  prefixed->setAttribute(name("xmlns:p"), u"M");
  prefixed->setAttribute(NAME_XMLNS, u"M");
  const auto reserved = element("a");
  reserved->setAttributeNS(NAME_NS_XML, NAME_XML, name("lang"), u"en");
  reserved->setAttributeNS(name("urn:z"), NAME_XML, name("x"), 1);
  reserved->setAttribute(name("xmlns:xml"), u"urn:z");
  const std::pair<ZRElement*, const char*> cases[] = {
      {plain, "<a/>"},
      {prefixed, R"(<p:a xmlns="M" xmlns:p="N"/>)"},
      {reserved, R"(<a xml:lang="en" _N1:x="1" xmlns:_N1="urn:z"/>)"},
  };
  for (const auto& [saved, expected] : cases) EXPECT_EQ(test::xmlOf(doc, saved), expected);

  doc.getParser()->setParserType(NAME_HTML, NAME_HTML);
  // The valueless xmlns would declare an empty namespace, but the element is in the XHTML one, and
  // that is what is saved.
  doc.loadXml(u"<html xmlns><p>x</p></html>");
  EXPECT_EQ(test::xmlOf(doc).substr(0, 43), R"(<html xmlns="http://www.w3.org/1999/xhtml">)");
}

TEST_F(Saving, FollowsTheHostsNodes) {
  // A node that says it is text is written through getText() alone, even if it is an element: its
  // child below does not appear.
  struct Run : Element {
    explicit Run(ZRDocument* owner) : Element(owner, {}, NAME_HASH_TEXT) {}
    bool isText() const override { return true; }
    UnicodeString getText() const override { return u"run"; }
  };
  struct Late : Element {
    explicit Late(ZRDocument* owner) : Element(owner, {}, name("late")) {}
    // The save calls this before it writes the attributes, so an attribute set here is still
    // included.
    void finishAttributes() override { setAttribute(NAME_ID, 1); }
  };
  const auto fragment = doc.createDocumentFragment();
  fragment->appendChild(new Run(&doc))->appendChild(element("unseen"));
  const auto root = element("a", {fragment, new Late(&doc), doc.createProcessingInstruction(u"p")});
  EXPECT_EQ(test::xmlOf(doc, root), R"(<a>run<late id="1"/><?p?></a>)");
}

// A host's element is asked for its names as a save has always asked: an end tag needs no prefix.
TEST_F(Saving, AsksTheHostsElementForTheNamesOfEachTag) {
  struct Named : ElementNS {
    Named(ZRDocument* owner, std::string& asked)
        : ElementNS(owner, NAME_NS_SVG, name("s"), name("g")), asked_(asked) {}
    ZRName getNamespaceUri() const override { return ask("ns ", ElementNS::getNamespaceUri()); }
    ZRName getPrefix() const override { return ask("prefix ", ElementNS::getPrefix()); }
    ZRName getLocalName() const override { return ask("local ", ElementNS::getLocalName()); }
    ZRName ask(const char* what, ZRName answer) const {
      asked_ += what;
      return answer;
    }
    std::string& asked_;
  };
  // Declared before the host, which keeps a reference to it.
  std::string asked;
  const ZRPtr<ZRElement> host = new Named(&doc, asked);
  host->appendChild(text("t"));
  // Building the node may have asked for names too; only the questions of the save are to count.
  asked.clear();
  EXPECT_EQ(test::xmlOf(doc, host), R"(<s:g xmlns:s="http://www.w3.org/2000/svg">t</s:g>)");
  EXPECT_EQ(asked, "ns prefix local ns local ");
}

TEST_F(Saving, EveryFormWritesItsProlog) {
  doc.appendChild(element("a", {text("é")}));
  const std::string declaration = R"(<?xml version="1.0"?>)";
  EXPECT_EQ(doc.saveXml(), uR"(<?xml version="1.0" encoding="UTF-8"?><a>é</a>)");

  const test::TempDir directory;
  // The old content is longer than the 40 characters saved over it, so a file that was not cut to
  // its new length would end in x's.
  const auto file = directory.write("é.xml", std::string(100, 'x'));
  doc.save(utf16(file), nullptr, u"ASCII", u"pi");
  EXPECT_EQ(test::readFile(file), declaration + "<?pi?><a>&#233;</a>");

  std::ostringstream commented, pieces;
  doc.save(u"c", u"a", commented, nullptr, u"");
  EXPECT_EQ(commented.str(), declaration + "<!--c--><!DOCTYPE a><a>é</a>");

  // This opens the root with its prolog and leaves out its content: the é is missing from the
  // result. The pieces that follow go to the same stream and need not belong to the tree, and the
  // last call writes the end tag.
  doc.saveDocumentElement(pieces);
  doc.saveChildElement(element("b", {element("c")}));
  doc.saveChildElement(text("t"));
  doc.closeDocumentElement();
  EXPECT_EQ(pieces.str(), declaration + "<a><b><c/></b>t</a>");
}

TEST_F(Saving, AFailureIsReportedAndDropsTheSerializerOnceOpen) {
  doc.appendChild(element("a"));
  const auto saveTo = [&](const char16_t* path) {
    return errorOf([&] { doc.save(path, nullptr); });
  };
  ZRPtr<ZRXmlSerializer> held = doc.getSerializer();
  EXPECT_EQ(saveTo(u"/absent/a.xml").getMessage(), u"Cannot open file: /absent/a.xml");
  // A file that could not be opened leaves the serializer as it was; a failure after opening makes
  // the document take a new one.
  EXPECT_EQ(doc.getSerializer(), held);
  EXPECT_EQ(saveTo(u"/dev/full").getErrorCode(), ERR_OUTPUT_STREAM);
  EXPECT_NE(doc.getSerializer(), held);

  std::ostringstream partial;
  doc.getFirstChild()->appendChild(doc.createAttribute(NAME_ID));
  doc.saveDocumentElement(partial);
  // Saving the document as a child writes its children, so the root starts a second time. Its
  // child is an attribute, which cannot be written as a node, and the error comes while the tag
  // still lacks its '>'.
  EXPECT_EQ(errorOf([&] { doc.saveChildElement(&doc); }).getErrorCode(), 18);
  EXPECT_TRUE(partial.str().ends_with("<a><a")) << "what came before the error is in the stream";

  held = doc.getSerializer();
  EXPECT_EQ(errorOf([&] { doc.saveXml(doc.createAttribute(NAME_ID)); }).getErrorCode(), 18);
  EXPECT_EQ(errorOf([&] { held->text(u"x"); }).getErrorCode(), ERR_OUTPUT_NOT_SET);
}

TEST_F(Saving, AFailedSaveLeavesNoSerializerHoldingTheCallersStream) {
  struct Refusing : std::streambuf {
    // With no buffer set, each character comes here and is refused, which sets the stream's
    // badbit.
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
  } refusing;
  std::ostream bad(&refusing);
  std::ostringstream good;
  // The attribute among the children stops a save that the stream has not stopped.
  doc.appendChild(element("a"))->appendChild(doc.createAttribute(NAME_ID));
  const std::pair<std::ostream*, unsigned short> failures[] = {
      {&bad, ERR_OUTPUT_STREAM},
      {&good, ERR_UNSUPPORTED_NODE_TYPE},
  };
  const std::function<void(std::ostream&)> saves[] = {
      [&](std::ostream& stream) { doc.save(stream, nullptr, u""); },
      [&](std::ostream& stream) { doc.save(stream, nullptr, u"", u"pi"); },
      [&](std::ostream& stream) { doc.save(u"c", u"a", stream, nullptr, u""); },
  };
  for (const auto& [stream, code] : failures) {
    for (const auto& save : saves) {
      // The refusing stream keeps its badbit from the save before and would otherwise be turned
      // away before this save began.
      stream->clear();
      // Fetched anew each time, since a failed save makes the document drop the serializer it
      // used.
      const ZRPtr<ZRXmlSerializer> held = doc.getSerializer();
      EXPECT_EQ(errorOf([&] { save(*stream); }).getErrorCode(), code);
      // Copied after the failure, because a failed save may leave its first part in the stream;
      // the old serializer must add nothing to that.
      const std::string written = good.str();
      EXPECT_EQ(errorOf([&] { held->text(u"x"); }).getErrorCode(), ERR_OUTPUT_NOT_SET);
      EXPECT_EQ(good.str(), written);
    }
  }
}

}  // namespace
}  // namespace DAZodadeNS
