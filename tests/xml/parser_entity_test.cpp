/*
 * Checks how entities are declared, expanded and limited: those of the internal subset, those that
 * the host defines, the built-in sets, and those read from files. Documents are built as strings,
 * mostly with withSubset(), and compared with the events they cause, where text from neighbouring
 * entities joins into one run in brackets. The ExternalEntities tests write files into dir_ and
 * pass reading_, whose base address is that directory. googletest makes a new fixture object for
 * each test, so a change to reading_ lasts to the end of its test and no further.
 */
#include <cstring>
#include <sstream>

#include "tests/xml/event_trace.h"

namespace DAZodadeNS {
namespace {

using namespace test;

// Both parts go in as they stand, so the caller must quote and escape them. The root is named a,
// to match the DOCTYPE.
std::string withSubset(const std::string& subset, const std::string& content) {
  return "<!DOCTYPE a [" + subset + "]><a>" + content + "</a>";
}

// Each of the entities e1 to e9 refers ten times to the one before it.
std::string tenfoldEntities(const std::string& kind, const std::string& sigil) {
  // The caller must declare e0, in the place that suits the case. Since each level multiplies by
  // ten, e9 stands for 10^9 copies of e0. With "% " and "%" the first declaration is <!ENTITY % e1
  // '%e0;%e0;...'>, with "" and "&" the same for general entities.
  std::string subset;
  for (int i = 1; i <= 9; ++i)
    subset += "<!ENTITY " + kind + "e" + std::to_string(i) + " '" +
              repeated(sigil + "e" + std::to_string(i - 1) + ";", 10) + "'>";
  return subset;
}

TEST(Entities, ExpandWhereTheyAreUsed) {
  // A character reference in a value is replaced when the entity is declared, an entity reference
  // only when the entity is used, so f may be declared after e. The first declaration of a name
  // holds, and lt stays '<' whatever is declared. In an attribute value, a quotation mark that
  // comes from an entity does not end the value, and the tab from &#9; becomes a space.
  expectTraces({
      {withSubset("<!ENTITY e 'x&#65;&f;\ny'><!ENTITY f '<b/>'>", "&e;"), "<a>[xA]<b></b>[ y]</a>"},
      {withSubset("<!ENTITY e '1'><!ENTITY e '2'><!ENTITY lt '3'>", "&e;&e;&lt;"), "<a>[11<]</a>"},
      {withSubset("<!ENTITY % p '<!ENTITY q \"Q\">'> %p; %p; %u;", "&q;&u;"), "!514<a>!515[Q]</a>"},
      {withSubset("<!ENTITY e \"'&f;&f;\"><!ENTITY f '&#9;'>", "<b c='&e;'/>"),
       "<a><b c='  ></b></a>"},
      {withSubset("<!ATTLIST a b CDATA '>%x;'><?p '>?><!ENTITY n SYSTEM 'n' NDATA gif>", ""),
       "<a></a>"},
      {"<!DOCTYPE a [<!ENTITY e 'x", "!154!140!154"},
  });
  // The undefined names and the missing file alike pass without an error, and x and y join into
  // one text as if nothing stood between them.
  expectTraces({{withSubset("%u;<!ENTITY % p SYSTEM 'missing'>%p;", "x&u;y"), "<a>[xy]</a>"}},
               {.features = {ZRXmlParser::IGNORE_UNDEFINED_ENTITIES}});
}

TEST(Entities, TheHostsDefinitionsLastForOneInput) {
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  std::istringstream stream("<a>&p;&alpha;</a>");
  parser->setInput(stream, {}, {});
  // The definitions are made after setInput() and belong to that input. rewind() drops them, so
  // the second reading reports 515 for both names. The replacement text is parsed as markup, which
  // is why <b/> becomes an element.
  parser->defineEntityReplacementText(NAME_P, u"<b/>");
  parser->addMathMLEntityMap();
  EXPECT_EQ(traceRest(*parser), "<a><b></b>[α]</a>");
  parser->rewind();
  EXPECT_EQ(traceRest(*parser), "<a>!515!515</a>");
}

TEST(Entities, BuiltInSetsComeWithTheKindOfDocument) {
  const std::string math = "<math xmlns='http://www.w3.org/1998/Math/MathML'>";
  const std::string w3c = "<!DOCTYPE a SYSTEM 'http://www.w3.org";
  // The root's namespace, or the address or public identifier in the DOCTYPE, selects the set. phi
  // is ϕ in MathML and φ in HTML, and lang is U+2329 under the HTML 4.01 identifier but U+27E8 in
  // a plain html page. The document's own alpha beats the built-in one. An unknown name is error
  // 515 in XML and plain text in HTML.
  const TraceCase cases[] = {
      {math + "&Afr;&phi;&nvlt;&amp;&euro;</math>", "!515[𝔄ϕ<\u20D2&]"},
      {"<!DOCTYPE math>" + math + "x&phi;</math>", "!515[x]"},
      {w3c + "/Math/DTD/mathml2/x.dtd' [<!ENTITY alpha 'A'>]><a>&alpha;&beta;</a>", "[Aβ]"},
      {w3c + "/TR/xhtml1/DTD/x.dtd'><a>&euro;&Afr;</a>", "!515[€]"},
      {"<html>&phi;&race;&AMP;&bsolhsub;&lang;", "[φ⧚&&bsolhsub;⟨]"},
      {"<!DOCTYPE p PUBLIC '-//W3C//DTD HTML 4.01//EN' 'x'><p>&lang;&Afr;", "[\u2329𝔄]"},
      {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'missing.dtd'><svg>x</svg>", "[x]"},
  };
  for (const auto& [input, expected] : cases) {
    const std::string events = trace(input);
    // Only what lies between the root's start tag and the last end tag is compared, so the table
    // need not repeat the root's name and attributes.
    const size_t start = events.find('>') + 1;
    EXPECT_EQ(events.substr(start, events.rfind("</") - start), expected) << input;
  }
  EXPECT_EQ(ZRXmlParser::getMathMLEntity(u"InvisibleTimes"), u"\u2062");
  // A name outside the MathML set gives an empty string.
  EXPECT_EQ(ZRXmlParser::getMathMLEntity(u"euro"), u"");
}

class ExternalEntities : public testing::Test {
protected:
  // Must be declared before reading_, whose initializer calls dir_.path(): members are initialized
  // in the order of declaration.
  TempDir dir_;
  // With the slash at the end, a relative name resolves inside the directory; without it, the
  // directory's own name would be replaced.
  Reading reading_ = {.baseUri = utf16(dir_.path()) + u"/"};
};

TEST_F(ExternalEntities, HaveTheirOwnEncodingAndPosition) {
  // Writes the file at once and returns a document that refers to it, so the files exist before
  // expectTraces() starts. The é on both sides shows whether the encoding of the file leaks into
  // the document.
  const auto referringTo = [&](const std::string& name, const std::string& bytes) {
    dir_.write(name, bytes);
    return withSubset("<!ENTITY e SYSTEM '" + name + "'>", "é&e;\ré");
  };
  // The CR that ends "latin" and the CR after the reference remain two line ends. "narrow"
  // declares UTF-16 but consists of single bytes, and is read as UTF-8 without an error. The
  // length 4 keeps the zero byte in "wide".
  expectTraces(
      {
          {referringTo("short", "Hi"), "<a>[éHi\né]</a>"},
          {referringTo("empty", ""), "<a>[é\né]</a>"},
          {referringTo("latin", "<?xml encoding='latin1'?>\xE9\r"), "<a>[éé\n\né]</a>"},
          {referringTo("wide", std::string("\xFF\xFEx\0", 4)), "<a>[éx\né]</a>"},
          {referringTo("narrow", "<?xml encoding='UTF-16'?>\xC3\xA9"), "<a>[éé\né]</a>"},
          {withSubset("<!ENTITY e SYSTEM 'missing'>", "&e;"), "<a>thrown 67"},
      },
      reading_);
  reading_.withCallback = false;
  reading_.showsMessages = true;
  EXPECT_EQ(trace(referringTo("bad", "\n\n]]>"), reading_), "<a>thrown Unexpected ']]>'.\nTEXT, '" +
                                                                (dir_.path() / "bad").string() +
                                                                "', Line 3, Col 3.");
}

TEST_F(ExternalEntities, TheirTextOutlastsTheClosingOfTheInput) {
  dir_.write("e", "<b/><b/>text<b/>");
  std::istringstream stream(withSubset("<!ENTITY e SYSTEM 'e'>", "&e;"));
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  parser->setInput(stream, {}, reading_.baseUri);
  while (parser->next() != ZRXmlParser::TEXT) continue;
  // The parser stands inside the entity's file, with one more element to come, when the input is
  // closed.
  parser->closeStream();
  EXPECT_EQ(parser->getText(), u"text");
}

TEST_F(ExternalEntities, ADtdIsReadOnceAndYieldsToTheDocument) {
  std::filesystem::create_directory(dir_.path() / "sub");
  // The ignored section holds an INCLUDE section whose ]]> must not end it: otherwise x would be
  // '1', since the first declaration holds. 'a.mod' is found beside the DTD, and the apostrophe in
  // its comment must not start a literal. The internal subset comes first, so y is 'own'.
  const auto dtd = dir_.write("sub/a.dtd", R"(<?xml encoding="UTF-8"?>
      <!ENTITY % off "IGNORE"> %undefined;
      <![ %off; [ <![INCLUDE[ ]]> <!ENTITY x '1'> ]]>
      <![INCLUDE[ <!ENTITY % module SYSTEM 'a.mod'> %module; ]]>
      <!ENTITY y 'dtd'>)");
  dir_.write("sub/a.mod", "<!-- it's --><!ENTITY x '2'>");
  const std::string document = "<!DOCTYPE a SYSTEM 'sub/a.dtd' [<!ENTITY y 'own'>]><a>&x;&y;</a>";
  EXPECT_EQ(trace(document, reading_), "<a>[2own]</a>");
  // With the file gone, the same result shows that the DTD was kept from the first reading.
  std::filesystem::remove(dtd);
  EXPECT_EQ(trace(document, reading_), "<a>[2own]</a>");
  reading_.features = {ZRXmlParser::IGNORE_EXTERNAL_DTD};
  EXPECT_EQ(trace(document, reading_), "<a>!515[own]</a>");
}

TEST_F(ExternalEntities, TheErrorsOfADtdPassTheCallbackBy) {
  dir_.write("bad.dtd", "<!ENTITY>");
  const std::string bad = "<!DOCTYPE a SYSTEM 'bad.dtd'><a/>";
  const std::string missing = "<!DOCTYPE a SYSTEM 'missing.dtd'><a/>";
  // Here the callback is on, yet both errors are thrown. With IGNORE_DTD_ERRORS the document is
  // read as if the DTD declared nothing.
  expectTraces({{bad, "thrown 150"}, {missing, "thrown 67"}}, reading_);
  reading_.features = {ZRXmlParser::IGNORE_DTD_ERRORS};
  expectTraces({{bad, "<a></a>"}, {missing, "<a></a>"}}, reading_);
}

TEST_F(ExternalEntities, ADoctypeThatNamesNoFileReadsNone) {
  // The address is recognized in any mixture of upper and lower case, in HTML and in XML, and no
  // file is looked for.
  const std::string legacy = "<!DOCTYPE html SYSTEM 'About:Legacy-Compat'><html>x</html>";
  const std::string xml =
      "<?xml version='1.0'?><!DOCTYPE html SYSTEM 'about:legacy-compat'><html/>";
  for (const bool withCallback : {true, false}) {
    reading_.withCallback = withCallback;
    expectTraces({{legacy, "<html><body>[x]</body></html>"}, {xml, "<html></html>"}}, reading_);
  }
  reading_.withCallback = true;
  reading_.setUp = [](ZRXmlParser& parser) { parser.setParserType(NAME_HTML, NAME_HTML); };
  // Broken DOCTYPEs report what is wrong in them, but no 67 for a missing file, and the text after
  // them is still read.
  expectTraces({{"<!DOCTYPE potato taco>Hello", "!151!150!153!174!142[Hello]"},
                {"<!DOCTYPE potato SYSTEM taco.dtd>Hello", "!153!174!142[Hello]"}},
               reading_);
}

// A relative address is relative to the file in which it is declared, not to the document.
TEST_F(ExternalEntities, ResolveAgainstTheFileThatDeclaresThem) {
  // A parent comes before its subfolders, as create_directory() makes one level only.
  for (const char* folder : {"doc", "doc/sub1", "doc/sub2", "doc/dtd", "sub2"})
    std::filesystem::create_directory(dir_.path() / folder);
  // From doc/sub1, '../sub2/x.ent' is doc/sub2/x.ent, which says 'right'. Taken relative to the
  // document in doc, it would be the sub2/x.ent outside, which says 'wrong'.
  dir_.write("doc/sub1/pe.ent",
             "<!ENTITY % extpe SYSTEM '../sub2/x.ent'><!ENTITY g SYSTEM '../sub2/g.txt'>");
  dir_.write("doc/sub2/x.ent", "<!ENTITY x 'right'>");
  dir_.write("doc/sub2/g.txt", "G");
  dir_.write("sub2/x.ent", "<!ENTITY x 'wrong'>");
  dir_.write("doc/dtd/a.dtd", "<!ENTITY t SYSTEM 't.txt'>");
  dir_.write("doc/dtd/t.txt", "T");
  // The declaration that an internal entity has taken in from a file is made where that entity is
  // used.
  dir_.write("doc/sub1/int.ent", "<!ENTITY % ext SYSTEM '../sub2/ext.ent'><!ENTITY % int '%ext;'>");
  dir_.write("doc/sub2/ext.ent", "<!ENTITY ent SYSTEM 'x.txt'>");
  dir_.write("doc/x.txt", "beside the document");
  dir_.write("doc/sub2/x.txt", "beside ext.ent");
  reading_.baseUri = utf16((dir_.path() / "doc").string()) + u"/";
  expectTraces(
      {
          {withSubset("<!ENTITY % pe SYSTEM 'sub1/pe.ent'> %pe; %extpe;", "&x;&g;"),
           "<a>[rightG]</a>"},
          {withSubset("<!ENTITY % pe SYSTEM 'sub1/int.ent'> %pe; %int;", "&ent;"),
           "<a>[beside the document]</a>"},
          {"<!DOCTYPE a SYSTEM 'dtd/a.dtd'><a>&t;&t;</a>", "<a>[TT]</a>"},
      },
      reading_);
}

// Outside the internal subset, a value takes in the text of the parameter entities that it names,
// whose quotation marks are just characters (XML 1.0, section 4.4.5).
TEST_F(ExternalEntities, AValueIncludesTheParameterEntitiesItNames) {
  dir_.write("file.txt", "<?xml encoding='UTF-8'?>It's \"é\"");
  // r is delimited by double quotation marks and takes in q, which contains them, so included text
  // must not end a value. The text declaration of file.txt is left out of f. The undefined %none;,
  // the bare % signs and the unfinished %p remain as text.
  const std::string declarations = R"(
      <!ENTITY % p "World"> <!ENTITY g "Hello %p;">
      <!ENTITY % q '"Yes"'> <!ENTITY % r "%q; %q;"> <!ENTITY said 'He said %r;'>
      <!ENTITY % file SYSTEM "file.txt"> <!ENTITY f "[%file;]">
      <!ENTITY u "%none; 5%% %p">)";
  dir_.write("values.dtd", declarations);
  dir_.write("values.ent", declarations);
  const std::string uses = "&g;|&said;|&f;|&u;";
  const std::string expected =
      "<a>[Hello World|He said \"Yes\" \"Yes\"|[It's \"é\"]|"
      "%none; 5%% %p]</a>";
  // The same declarations are read as the external subset and through a parameter entity. The last
  // case is in the internal subset, where %p; stays as written.
  expectTraces(
      {
          {"<!DOCTYPE a SYSTEM 'values.dtd'><a>" + uses + "</a>", expected},
          {withSubset("<!ENTITY % values SYSTEM 'values.ent'> %values;", uses), expected},
          {withSubset("<!ENTITY % p 'World'><!ENTITY g 'Hello %p;'>", "&g;"), "<a>[Hello %p;]</a>"},
      },
      reading_);
}

TEST_F(ExternalEntities, NoEntityMayReferToItself) {
  dir_.write("self", "x&e;");
  dir_.write("self.dtd", "<!ENTITY % d SYSTEM 'self.dtd'>%d;<!ENTITY e 'x'>");
  // A reference to an entity that is still being expanded is dropped with error 183, and the text
  // around it stays. An entity may be used again once its expansion has ended, even several times
  // in one attribute value.
  expectTraces(
      {
          {withSubset("<!ENTITY e 'x&f;'><!ENTITY f '&e;'>", "&e;&e;"), "<a>!183!183[xx]</a>"},
          {withSubset("<!ENTITY e '<b c=\"&e;\"/>'>", "&e;"), "<a>!183<b c=></b></a>"},
          {withSubset("<!ENTITY e 'x'>", "&e;<b c='&e;&e;'/>&e;"), "<a>[x]<b c=xx></b>[x]</a>"},
          {withSubset("<!ENTITY % p '%p;'>%p;", ""), "!183<a></a>"},
          {withSubset("<!ENTITY e SYSTEM 'self'>", "&e;&e;"), "<a>!183!183[xx]</a>"},
          {"<!DOCTYPE a SYSTEM 'self.dtd'><a>&e;</a>", "!183<a>[x]</a>"},
      },
      reading_);
}

TEST_F(ExternalEntities, BombsAreStopped) {
  dir_.write("large", std::string(100'000, 'x'));
  const std::string general = tenfoldEntities("", "&");
  const std::string filler = "e0 '" + std::string(1000, ' ') + "'>";
  // The first bomb yields no text at all, so a limit on the output alone would not stop it. The
  // second would put 10^12 spaces into one attribute value.
  const std::string bombs[] = {
      withSubset(general + "<!ENTITY e0 ''>", "&e9;"),
      withSubset(general + "<!ENTITY " + filler, "<b c='&e9;'/>"),
      withSubset(general + "<!ENTITY e0 SYSTEM 'large'>", "&e9;"),
      withSubset(tenfoldEntities("% ", "%") + "<!ENTITY % " + filler + "%e9;", ""),
      withSubset("<!ENTITY % values SYSTEM 'tenfold.ent'>%values;", ""),
  };
  // e0 comes first here, because outside the internal subset values are expanded when they are
  // declared. The bombs above may declare e0 last, as they expand on use.
  dir_.write("tenfold.ent", "<!ENTITY % " + filler + tenfoldEntities("% ", "%"));
  for (const std::string& bomb : bombs) {
    std::istringstream stream(bomb);
    const std::string events = trace(stream, reading_);
    // Reading goes on after the error, so the root must still be closed.
    EXPECT_NE(events.find("!184"), std::string::npos);
    EXPECT_TRUE(events.ends_with("</a>"));
  }
  // More than the free allowance, but less than a hundred times the input.
  std::istringstream large(withSubset("<!ENTITY e SYSTEM 'large'>", repeated("&e;", 95)));
  // 95 references to 100,000 characters give 9,500,000. The file has to count as input: the
  // document alone has only a few hundred bytes.
  EXPECT_EQ(trace(large, reading_).size(), 9'500'000 + std::strlen("<a>[]</a>"));
}

}  // namespace
}  // namespace DAZodadeNS
