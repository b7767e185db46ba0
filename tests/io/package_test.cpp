/*
 * Builds small packages in memory and checks what ZRZipFile reads from them: content types, the
 * main document, and the targets and modes of relationships. Most tests hand a list of items to
 * packageOf and then fetch entries by their place in that list, so reordering the items changes
 * what the index arguments mean. A relationship lookup takes the entry whose relationships are
 * wanted, or null for those of the package itself. The first test opens a document from disk
 * instead, and the last one writes files that a part tries to pull in.
 */
#include <fstream>
#include <sstream>

#include "dazodade/io/zip_file.h"

#include "tests/io/zip_builder.h"
#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using namespace test;

const std::string kTypes = "xmlns='http://schemas.openxmlformats.org/package/2006/content-types'";
const std::string kRelationships =
    "<Relationships xmlns='http://schemas.openxmlformats.org/package/2006/relationships'>";

ZRZipFile packageOf(const std::vector<ZipItem>& parts) {
  // The braced return builds the package straight in the caller's object, so ZRZipFile need be
  // neither copied nor moved here, but the constructor that it calls must not be explicit.
  return {new std::istringstream(buildZip(parts)), true};
}

TEST(Package, ReadsWhatAnOfficeProgramWrote) {
  const std::filesystem::path path = dataPath("letter.docx");
  ZRZipFile package(path.c_str());
  // Starts as the opposite of the expected value, so the check below also proves that the call
  // wrote to it.
  bool strict = true;
  ZRZipFileEntry* document = package.getOfficeDocument(&strict);
  ASSERT_TRUE(document);
  EXPECT_FALSE(strict);
  EXPECT_EQ(package.getRelationshipTargetFromId(u"rId1", document), u"word/styles.xml");
  EXPECT_EQ(package.getAppVersion(), u"15.0000");

  std::ifstream stream(path);
  EXPECT_EQ(ZRZipFile::detectOOXDocument(&stream), ZRZipFile::OOX_DOCX);
  // Detection has to rewind, so that a caller can read the same stream from its start. tellg gives
  // -1 on a failed stream, so this also shows that no failure is left behind.
  EXPECT_EQ(stream.tellg(), 0);
  EXPECT_EQ(cfunc_detectOOXDocument(path.c_str()), 1);
  EXPECT_EQ(cfunc_detectOOXDocumentW(path.u16string().c_str()), 1);
  // The C functions answer 0 both for a file of another format and for a null path.
  EXPECT_EQ(cfunc_detectOOXDocument(dataPath("letter.doc").c_str()), 0);
  EXPECT_EQ(cfunc_detectOOXDocumentW(nullptr), 0);
}

TEST(Package, GivesContentTypesUntilSomethingIsOutOfPlace) {
  const std::string sound =
      "<Default Extension='png' ContentType='p'/><Default Extension='.xml' ContentType='x'/>"
      "<Default Extension='xml' ContentType='later'/><Override PartName='/a.xml' ContentType='o'/>";
  // The names are matched against the rules in turn. For a.xml the Override beats the Default,
  // which gives "o". For b.xml the first Default for xml wins, leading dot or not, which gives "x"
  // and not "later". The extension of c.PNG differs from "png" in letter case and finds nothing.
  // An unknown element or a root that is never closed costs all the Defaults but leaves the
  // Override, and a root outside the namespace gives nothing at all.
  const std::pair<std::string, const char16_t*> cases[] = {
      {"<types " + kTypes + ">" + sound + "</types>", u"o,x,,"},
      {"<Types " + kTypes + ">" + sound + "<Other ContentType='t'/></Types>", u"o,,,"},
      {"<Types " + kTypes + ">" + sound, u"o,,,"},
      {"<Types>" + sound + "</Types>", u",,,"},
  };
  for (const auto& [types, expected] : cases) {
    ZRZipFile package =
        packageOf({{"a.xml", ""}, {"b.xml", ""}, {"c.PNG", ""}, {"[CONTENT_TYPES].XML", types}});
    // A comma follows each type, even an empty one, so the string shows which of the three parts
    // had none.
    UnicodeString found;
    for (unsigned i = 0; i < 3; ++i)
      found += package.getContentType(package.getFileEntry(i)) + u",";
    EXPECT_EQ(found, expected) << types;
  }
}

TEST(Package, ResolvesTheInternalTargetsOfAPart) {
  ZRZipFile package = packageOf({
      {"xl/book.bin", ""},
      {"[Content_Types].xml",
       "<Types " + kTypes +
           "><Default Extension='bin' "
           "ContentType='application/vnd.ms-excel.sheet.binary.macroEnabled.main'/></Types>"},
      {"_rels/.rels", kRelationships + "<Relationship Id='m' Target='/XL/book.bin' "
                                       "Type='http://purl.oclc.org/ooxml/officeDocument/"
                                       "relationships/officeDocument'/></Relationships>"},
      {"xl/_rels/book.bin.rels",
       kRelationships + "<Relationship Id='1' Type='t' Target='s/../m/a.png'/>"
                        "<Relationship Id='2' Type='t' Target='b.png' TargetMode='External'/>"
                        "<Relationship Id='3' Type='t'/>"
                        "<Relationship Id='4' Type='t' Target='c'/></Relationships>"},
  });
  bool strict = false;
  // The target differs from the part's name by a leading slash and in letter case, and the part
  // must still be found. If book were null, the lookups below would search the package's own
  // relationships and miss.
  ZRZipFileEntry* book = package.getOfficeDocument(&strict);
  EXPECT_TRUE(strict);
  EXPECT_EQ(package.detectOOXDocument(), 9);
  // A target with a leading slash comes back as it was written, not in the spelling of the part
  // that it leads to.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"m", nullptr), u"/XL/book.bin");
  // All four relationships have type "t" and the first one is returned. Its target is joined to
  // the folder of the part: xl/ and s/../m/a.png give xl/m/a.png.
  EXPECT_EQ(package.getRelationshipTargetFromType(u"t", book), u"xl/m/a.png");
  // An external target is not joined to the folder of the part.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"2", book), u"b.png");
  // Id 4 has a target of its own but comes after id 3, which has none, and so it is not found. The
  // relationships before that point stay usable.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"4", book), u"");
  EXPECT_EQ(package.getRelationshipTargetMode(u"b.png", book), u"External");
  // The mode is looked up by the resolved target, not by the text in the file, and is Internal
  // where no TargetMode is given.
  EXPECT_EQ(package.getRelationshipTargetMode(u"xl/m/a.png", book), u"Internal");
}

TEST(Package, RemovesTheDotSegmentsOfATarget) {
  // The part lies in word/, so "./charts/../../media/a.png" enters charts, leaves it, leaves word
  // and ends as media/a.png. Steps above the root are dropped, a leading slash is kept, and dots
  // behind a "#" are left alone because they belong to the fragment.
  const std::pair<const char*, const char16_t*> cases[] = {
      {"../customXml/item1.xml", u"customXml/item1.xml"},
      {"./charts/../../media/a.png", u"media/a.png"},
      {"../../../a.png", u"a.png"},
      {"media/../../../a.png", u"a.png"},
      {"/word/../a.png", u"/a.png"},
      {"/../a.png", u"/a.png"},
      {"../a.png#x/../y", u"a.png#x/../y"},
  };
  std::string relationships = kRelationships;
  // Each target also serves as the id of its relationship, so the loop below can look up a case by
  // its own text.
  for (const auto& [target, expected] : cases)
    relationships +=
        "<Relationship Id='" + std::string(target) + "' Type='t' Target='" + target + "'/>";
  ZRZipFile package = packageOf(
      {{"word/document.xml", ""},
       {"customXml/item1.xml", ""},
       {"word/_rels/document.xml.rels", relationships + "</Relationships>"},
       {"a.xml", ""},
       {"_rels/a.xml.rels",
        kRelationships + "<Relationship Id='1' Type='t' Target='../b/./c.xml'/></Relationships>"}});
  ZRZipFileEntry* document = package.getFileEntry(0);
  for (const auto& [target, expected] : cases)
    EXPECT_EQ(package.getRelationshipTargetFromId(UnicodeString::fromUTF8(target), document),
              UnicodeString(expected))
        << target;
  // A resolved target has the form of an entry name, so it can be passed to getFileEntry as it is.
  EXPECT_TRUE(package.getFileEntry(
      package.getRelationshipTargetFromId(u"../customXml/item1.xml", document)));
  // For a part at the root the relationships lie in the top _rels folder, and the "../" of the
  // target has nothing left to leave.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"1", package.getFileEntry(3)), u"b/c.xml");
}

TEST(Package, ReadsUnprefixedAttributesOfPrefixedElements) {
  const std::string relationships =
      "<r:Relationships xmlns:r='http://schemas.openxmlformats.org/package/2006/relationships'>";
  const std::string sheet =
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
  // In XML an attribute without a prefix is in no namespace, even on a prefixed element, so a
  // reader that asks only for attributes in the element's namespace would miss them. The
  // relationships of the workbook have one element of each style, and both must be read.
  ZRZipFile package = packageOf({
      {"xl/workbook.xml", ""},
      {"xl/styles.xml", ""},
      {"[Content_Types].xml",
       "<t:Types xmlns:t='http://schemas.openxmlformats.org/package/2006/content-types'>"
       "<t:Default Extension='xml' ContentType='application/xml'/>"
       "<t:Override PartName='/xl/workbook.xml' ContentType='" +
           sheet + "'/></t:Types>"},
      {"_rels/.rels", relationships + "<r:Relationship Id='rId1' Target='xl/workbook.xml' "
                                      "Type='http://schemas.openxmlformats.org/officeDocument/"
                                      "2006/relationships/officeDocument'/></r:Relationships>"},
      {"xl/_rels/workbook.xml.rels",
       relationships + "<r:Relationship Id='rId1' Type='s' Target='styles.xml'/>"
                       "<r:Relationship r:Id='rId2' r:Type='l' r:Target='http://h/' "
                       "r:TargetMode='External'/></r:Relationships>"},
  });
  EXPECT_EQ(package.detectOOXDocument(), ZRZipFile::OOX_XLSX);
  ZRZipFileEntry* book = package.getOfficeDocument();
  EXPECT_EQ(package.getContentType(package.getFileEntry(1)), u"application/xml");
  EXPECT_EQ(package.getRelationshipTargetFromId(u"rId1", book), u"xl/styles.xml");
  EXPECT_EQ(package.getRelationshipTargetMode(u"http://h/", book), u"External");
}

TEST(Package, FindsRelationshipsWhoseNameDiffersInLetterCase) {
  const std::string sheetRelationships =
      kRelationships + "<Relationship Id='rId1' Type='t' Target='../drawings/a.xml'/>";
  const std::string packageRelationships =
      kRelationships +
      "<Relationship Id='rId1' Target='xl/workbook.xml' Type='http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/officeDocument'/>";
  // Sheet1 has its relationships only under a name in other letter case. Sheet2 has two
  // candidates, and the empty one with the wrong case is listed first, so taking the first match
  // would give no target.
  ZRZipFile package = packageOf({
      {"xl/worksheets/Sheet1.xml", ""},
      {"xl/worksheets/_rels/sheet1.xml.rels", sheetRelationships + "</Relationships>"},
      {"xl/worksheets/Sheet2.xml", ""},
      {"xl/worksheets/_rels/SHEET2.XML.RELS", kRelationships + "</Relationships>"},
      {"xl/worksheets/_rels/Sheet2.xml.rels", sheetRelationships + "</Relationships>"},
      {"_RELS/.RELS", packageRelationships + "</Relationships>"},
      {"xl/workbook.xml", ""},
  });
  EXPECT_EQ(package.getRelationshipTargetFromId(u"rId1", package.getFileEntry(0)),
            u"xl/drawings/a.xml");
  // The part of exactly the right name wins over one that differs in letter case.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"rId1", package.getFileEntry(2)),
            u"xl/drawings/a.xml");
  // The package's own are found by their exact name only.
  EXPECT_EQ(package.getRelationshipTargetFromId(u"rId1", nullptr), u"");
  // Without the package's relationships there is no main document, even though xl/workbook.xml is
  // in the package.
  EXPECT_FALSE(package.getOfficeDocument(nullptr));
}

// A relationships part is also sought under other letter cases, which must not cost a walk of
// the whole package for each part.
TEST(Package, FindsThatManyPartsHaveNoRelationshipsInLinearTime) {
  // Walking the package for each part would take 50,000 times 50,000 steps, or 2.5 billion. No
  // time is measured here, so a return to that cost shows only as a very long run.
  constexpr int kParts = 50'000;
  std::vector<ZipItem> parts;
  for (int i = 0; i < kParts; ++i)
    parts.push_back({"xl/media/image" + std::to_string(i) + ".png", ""});
  ZRZipFile package = packageOf(parts);
  int without = 0;
  for (unsigned i = 0; i < package.getFileEntryCount(); ++i)
    without += package.getRelationshipTargetFromId(u"rId1", package.getFileEntry(i)).isEmpty();
  EXPECT_EQ(without, kParts);
}

TEST(Package, OpensNothingThatAPartNames) {
  const TempDir directory;
  // The files really exist and can be read, so an empty version below cannot come from a failed
  // open.
  const std::string text = "'file://" + directory.write("secret", "secret").string() + "'";
  const std::string dtd =
      "'file://" + directory.write("dtd", "<!ENTITY v 'secret'>").string() + "'";
  // Three ways to reach a file: an entity that is the file itself, an external DTD that defines
  // the entity, and a parameter entity that pulls in that DTD. If one of them were followed, &v;
  // would put "secret" into the version.
  for (const std::string& doctype : {"[<!ENTITY v SYSTEM " + text + ">]", "SYSTEM " + dtd,
                                     "[<!ENTITY % p SYSTEM " + dtd + ">%p;]"}) {
    const std::string part = "<!DOCTYPE a " + doctype + "><a><AppVersion>&v;</AppVersion></a>";
    EXPECT_EQ(packageOf({{"docProps/app.xml", part}}).getAppVersion(), u"") << doctype;
  }
}

}  // namespace
}  // namespace DAZodadeNS
