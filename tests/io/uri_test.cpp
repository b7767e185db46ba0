/*
 * Checks how ZRUri reads text, takes it apart, edits it and resolves one reference against
 * another. Nearly all tests are tables of input and exact expected text. The type given with a
 * text decides whether a percent sign in it is an escape or a plain character of a path, and many
 * rows differ only in that. Resolved URIs are often read again from their own text, which must
 * lead to the same place.
 */
#include "dazodade/io/uri.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

constexpr auto kDetect = ZRUri::URISTR_DETECT;
constexpr auto kByScheme = ZRUri::URISTR_BY_SCHEME;
constexpr auto kCss = ZRUri::URISTR_CSS_DETECT;

TEST(UriText, NormalisesByType) {
  const std::tuple<UnicodeString, ZRUri::URISTRTYPE, UnicodeString> cases[] = {
      {u"C:\\docs\\a b%.xml", kDetect, u"file:///C:/docs/a%20b%25.xml"},
      {u"\\\\server\\share\\x.xml", kDetect, u"file://server/share/x.xml"},
      {u"file:///C:\\my docs\\a.xml", kDetect, u"file:///C:/my docs/a.xml"},
      {u"/tmp/x.xml", kDetect, u"/tmp/x.xml"},
      {u"/tmp/x.xml", kByScheme, u"file:///tmp/x.xml"},
      {u" http://h/a b.xml ", kByScheme, u"http://h/a b.xml"},
      {u"a%20é.xml", kDetect, u"a%20é.xml"},
      {u"a%20b.xml", kByScheme, u"a%2520b.xml"},
      {u"a%2 b\u009F", kDetect, u"a%252%20b%9F"},
      {u"url( 'img/a.png' )", kCss, u"img/a.png"},
      {u" url('a.png')", kCss, u"url('a.png')"},
      {u"url(/a.png)", ZRUri::URISTR_CSS_BY_SCHEME, u"/a.png"},
      {u"url()", kCss, u""},
      {u"'", kCss, u""},
      {u"'a'", ZRUri::URISTRTYPE(7), u"'a'"},
  };
  for (const auto& [text, type, expected] : cases)
    EXPECT_EQ(ZRUri(text, type).toString(), expected) << text;
}

TEST(UriText, TakesApartEveryKindOfLocation) {
  // The first member is the input and the others are the expected results. Local paths of file
  // URIs are unescaped, so %5C becomes a backslash inside the name and does not separate folders.
  // With a drive or a host the separators become backslashes. Other schemes keep their escapes. A
  // scheme cannot begin with a digit, so "1a:%41.x" is a relative path, unescaped in getLocalPath
  // but not in getFileName.
  const struct {
    UnicodeString text, scheme, path, base, name, extension;
  } cases[] = {
      {u"file:///tmp/a%20b/x%5Cy.tar.gz", u"file", u"/tmp/a b/x\\y.tar.gz", u"/tmp/a b/",
       u"x\\y.tar.gz", u".gz"},
      {u"FILE:/a/b", u"FILE", u"/a/b", u"/a/", u"b", u""},
      {u"file:C:/a/b.xml#p", u"file", u"C:\\a\\b.xml#p", u"C:\\a\\", u"b.xml#p", u".xml#p"},
      {u"file://srv/s/x", u"file", u"\\\\srv\\s\\x", u"\\\\srv\\s\\", u"x", u""},
      {u"a1+.-://h/a.b/%41", u"a1+.-", u"a1+.-://h/a.b/%41", u"a1+.-://h/a.b/", u"%41", u""},
      {u"1a:%41.x", u"", u"1a:A.x", u"./", u"1a:%41.x", u".x"},
      {u"data:a/b,c.d", u"data", u"data:a/b,c.d", u"", u"b,c.d", u""},
      {u"", u"", u"", u"./", u"", u""},
  };
  for (const auto& [text, scheme, path, base, name, extension] : cases) {
    const ZRUri uri(text);
    EXPECT_EQ(uri.getScheme(), scheme);
    EXPECT_EQ(uri.getLocalPath(), path);
    EXPECT_EQ(uri.getBaseString(), base);
    EXPECT_EQ(uri.getFileName(), name);
    EXPECT_EQ(uri.getExtension(), extension);
  }
  // Anything that is not a percent sign with two hexadecimal digits stays as it is, here %zz and
  // the cut-off %4. Bytes that are not valid UTF-8, here %ff, become U+FFFD.
  EXPECT_EQ(ZRUri::unescape(u"%41%zz%E3%81%82%ff%4"), u"A%zzあ\uFFFD%4");
}

TEST(UriText, EditsReturnWhatTheyCut) {
  // Each step works on what the one before it left: a/b.svg, then a/b.png, then a/b, then a/b/.
  ZRUri uri(u"a/b.svg#p1#p2");
  EXPECT_EQ(uri.removeFragment(), u"#p1#p2");
  EXPECT_EQ(uri.setExtension(u".png"), u".svg");
  EXPECT_EQ(uri.setExtension(nullptr), u".png");
  EXPECT_EQ(uri.toDirectory(), u"a/b/");
  // A directory has no file name to change, so the result is a bogus string, which differs from an
  // empty one, and the URI stays as it was.
  EXPECT_TRUE(uri.setExtension(u".png").isBogus());
  EXPECT_EQ(uri.toDirectory(), u"a/b/");
}

TEST(UriText, LetterCaseTellsFilesApartOnlyWithoutDriveOrHost) {
  EXPECT_TRUE(ZRUri(u"C:\\A.xml").isSameFile(ZRUri(u"file:/c:/a.XML")));
  EXPECT_TRUE(ZRUri(u"/a b").isSameFile(ZRUri(u"file:///a%20b")));
  EXPECT_FALSE(ZRUri(u"file:///A").isSameFile(ZRUri(u"file:///a")));
  // Only files can be the same file, so even two equal http URIs are not.
  EXPECT_FALSE(ZRUri(u"http://h/").isSameFile(ZRUri(u"http://h/")));
}

TEST(UriResolution, FollowsTheLibrarysOwnRules) {
  // Several rows differ from RFC 3986. A last ".." is kept in the text, "//o/x" is a path on the
  // same host and not a new host, "#top" takes the place of the file name, and a blank reference
  // gives an empty URI. Steps above the root of an http host are kept: from /a/ the first of three
  // "../" removes a and the other two remain. For a file URI with a drive, a reference that starts
  // with a slash keeps the drive of the base.
  const struct {
    UnicodeString base, reference, expected;
    // Rows that leave out the type are resolved with kDetect.
    ZRUri::URISTRTYPE type = kDetect;
  } cases[] = {
      {u"HTTP://h/a/b.xml?q=/1", u"./d/./e.xml", u"http://h/a/d/e.xml"},
      {u"http://h", u"c.xml", u"http://h/c.xml"},
      {u"http://h/a/b.xml", u"https://o/../y", u"https://o/../y"},
      {u"http://h/a/b.xml", u"..", u"http://h/a/.."},
      {u"http://h/a/b/..", u"c", u"http://h/a/c"},
      {u"http://h/a/b.xml", u"../../../x/./y/../z", u"http://h/../../x/y/../z"},
      {u"http://h/a/b.xml", u"c//../d", u"http://h/a/c/d"},
      {u"http://h/a/b.xml", u"//o/x", u"http://h//o/x"},
      {u"http://h/a/b.xml", u"#top", u"http://h/a/#top"},
      {u"http://h/a/b.xml", u"  ", u""},
      {u"file:///C:/a/b.xml", u"/x/y.xml", u"file:///C:/x/y.xml"},
      {u"file:///C:/a/b.xml", u"file:///x/y.xml", u"file:///C:/x/y.xml"},
      {u"file:///C:/a/b.xml", u"file:/D:/y.xml", u"file:///D:/y.xml"},
      {u"file:///C:/a/b.xml", u"file://D:/y.xml", u"file:///D:/y.xml"},
      {u"file:///C:/a/b.xml", u"file:x.xml", u"file:///C:/a/x.xml"},
      {u"file:///C:/a/b.xml", u"\\\\srv\\s", u"file://srv/s"},
      {u"file:///C:", u"d e.xml", u"file:///C:/d%20e.xml", kByScheme},
      {u"file://srv/share/a.xml", u"../b.xml", u"file://srv/b.xml"},
      {u"file:///tmp/a/b.xml", u"../../c.xml", u"file:///c.xml"},
      {u"file:///tmp/a.xml", u"file:/etc/b", u"file:///etc/b"},
      // Against a base without a scheme a local path stays a path, escaped only where unescaping
      // would name another file.
      {u"dir/x.xml", u"d e.xml", u"dir/d e.xml", kByScheme},
      {u"a/b", u"c\\d\u0001\"e", u"a/c/d\u0001\"e"},
      {u"a/b", u"c\nd", u"a/c\nd", kByScheme},
      {u"urn:x", u"d e", u"d e", kByScheme},
      {u"a/b", u"file:c d", u"a/c%20d", kByScheme},
      {u"", u"file:\n c\\d", u"c/d"},
      {u"dir/x.xml", u"%41.xml", u"dir/%2541.xml", kByScheme},
      {u"dir/x.xml", u"../y", u"dir/../y"},
      {u"//h/a/b", u"/c", u"//h/c"},
      {u"./", u"c.xml", u"c.xml"},
      {u"jar:file:///C:/p.zip!/w/doc.xml", u"/img.png", u"jar:file:///C:/p.zip!/img.png"},
      {u"file:///C:/a/b.xml", u"JAR:p.zip!/x", u"jar:file:///C:/a/p.zip!/x"},
  };
  for (const auto& [base, reference, expected, type] : cases) {
    const ZRUri resolved(ZRUri(base), reference, type);
    EXPECT_EQ(resolved.toString(), expected) << base << reference;
    // A URI made from its text is the same URI, or for a relative one names the same file.
    if (resolved.isAbsolute())
      EXPECT_EQ(ZRUri(resolved.toString(), kByScheme).toString(), expected) << base << reference;
    else
      EXPECT_EQ(ZRUri(resolved.toString(), kDetect).getLocalPath(), resolved.getLocalPath())
          << base << reference;
  }
}

// A path resolved against a path is the base of the next, as nested xml:base attributes are, and
// its text may be read again on the way: the text still names the file that the parts name. It
// is escaped where one of the parts holds an escape, and else left as the paths are.
TEST(UriResolution, APathOnAPathNamesTheSameFileReadAgainOrNot) {
  // In the first row the space in the base is already escaped, so everything added is escaped too.
  // In the second, "%41" is part of a file name and must become %2541, which forces the escape of
  // "my dir" as well. In the last row no part holds an escape, and the spaces stay.
  const struct {
    const char16_t* base;
    const char16_t* first;
    const char16_t* second;
    ZRUri::URISTRTYPE secondType;
    const char16_t* expected;
  } cases[] = {
      {u"my docs/a.xml", u"sub dir/", u"x y.xml", kByScheme, u"my%20docs/sub%20dir/x%20y.xml"},
      {u"dir/a.xml", u"my dir/", u"%41.xml", kByScheme, u"dir/my%20dir/%2541.xml"},
      {u"dir/a.xml", u"my dir/", u"b%20c.xml", kDetect, u"dir/my%20dir/b%20c.xml"},
      {u"dir/a.xml", u"my dir/", u"b c.xml", kByScheme, u"dir/my dir/b c.xml"},
  };
  for (const auto& [base, first, second, secondType, expected] : cases) {
    const ZRUri middle(ZRUri(base), first, kByScheme);
    const ZRUri resolved(middle, second, secondType);
    EXPECT_EQ(resolved.toString(), UnicodeString(expected)) << UnicodeString(second);
    const ZRUri throughText(ZRUri(middle.toString()), second, secondType);
    // Only the local paths are compared, because the two ways may differ in what they escape.
    EXPECT_EQ(throughText.getLocalPath(), resolved.getLocalPath()) << UnicodeString(second);
  }
}

// A host may let only file references through: what follows a "file:" is never read as a URI of
// another scheme.
TEST(UriResolution, AFileReferenceStaysAFileOrAPath) {
  const UnicodeString cases[][3] = {
      {u"dir/a.xml", u"file: http://elsewhere/x", u"dir/http://elsewhere/x"},
      {u"dir/a.xml", u"file:http://elsewhere/x", u"dir/http://elsewhere/x"},
      {u"dir/a.xml", u"file: jar:x!/y", u"dir/jar:x!/y"},
      {u"dir/a.xml", u"jar:file:\tdata:,x!/y", u"jar:dir/data:,x!/y"},
      {u"", u"FILE:mailto:a@b", u"./mailto:a@b"},
      {u"file:///C:/a/b.xml", u"file:https://o/y", u"file:///C:/a/https://o/y"},
      {u"http://h/a/b.xml", u"file: urn:x", u"http://h/a/urn:x"},
  };
  for (const auto& [base, reference, expected] : cases) {
    const ZRUri resolved(ZRUri(base), reference, kByScheme);
    EXPECT_EQ(resolved.toString(), expected) << reference;
    EXPECT_EQ(ZRUri(resolved.toString(), kDetect), resolved) << reference;
  }
}

// One case for each way of escaping: by rows the base, a URI, an escaped path or a path left raw by
// an earlier resolution; by columns the reference, a URI's text, a URI found by its scheme where a
// path might have stood, an escaped path and a raw one.
TEST(UriResolution, EscapesByWhatTheBaseAndTheReferenceAre) {
  // The third base comes from a resolution and so keeps the raw space in "dir/my docs/", where the
  // second was given with its escape.
  const ZRUri bases[] = {
      ZRUri(u"http://h/a%20b/x.xml"),
      ZRUri(u"my%20docs/a.xml"),
      ZRUri(ZRUri(u"dir/"), u"my docs/", kByScheme),
  };
  const std::pair<UnicodeString, ZRUri::URISTRTYPE> references[] = {
      {u"c%41", kDetect}, {u"file:c%41", kByScheme}, {u"c\\d%41", kDetect}, {u"c\\d e", kDetect}};
  // The backslash in "c\\d%41" makes it a path, so its percent sign is escaped against each base.
  // "file:c%41" by scheme gets %2541 only against the http base. The raw base stays raw only with
  // the raw path in the last column, since an escape in the reference means that "my docs" must be
  // escaped too.
  const UnicodeString expected[][4] = {
      {u"http://h/a%20b/c%41", u"http://h/a%20b/c%2541", u"http://h/a%20b/c/d%2541",
       u"http://h/a%20b/c/d%20e"},
      {u"my%20docs/c%41", u"my%20docs/c%41", u"my%20docs/c/d%2541", u"my%20docs/c/d%20e"},
      {u"dir/my%20docs/c%41", u"dir/my%20docs/c%41", u"dir/my%20docs/c/d%2541",
       u"dir/my docs/c/d e"},
  };
  for (size_t row = 0; row < std::size(bases); ++row)
    for (size_t column = 0; column < std::size(references); ++column) {
      const auto& [reference, type] = references[column];
      EXPECT_EQ(ZRUri(bases[row], reference, type).toString(), expected[row][column])
          << bases[row].toString() << " " << reference;
    }
}

TEST(UriResolution, CopesWithHugeReferences) {
  UnicodeString wrappers, down, up;
  // The reference grows to 3.3 million units, so a call nested for each wrapper or a copy of the
  // text for each segment would exhaust the stack or run for a very long time.
  for (int i = 0; i < 300'000; ++i) {
    wrappers += u"jar:";
    down += u"d/./";
    up += u"../";
  }
  const ZRUri resolved(ZRUri(u"http://h/a"), wrappers + down + up + u"x");
  // Each "../" undoes one "d/", which leaves only "x" in the folder of the base. Comparing inside
  // EXPECT_TRUE keeps a failure from printing both huge strings.
  EXPECT_TRUE(resolved.toString() == wrappers + u"http://h/x");
}

TEST(UriResolution, WritesOneUriRelativeToAnother) {
  const UnicodeString cases[][3] = {
      {u"http://h/a/b/c.xml", u"http://h/a/bd/e.xml", u"../b/c.xml"},
      {u"http://h/c.xml", u"http://h/a/b/e.xml", u"../../c.xml"},
      {u"http://h/a/c.xml", u"http://h/a/c.xml", u"c.xml"},
      {u"http://h/c.xml", u"http://o/e.xml", u"../h/c.xml"},
      {u"a/c.xml", u"b/e.xml", u""},
  };
  for (const auto& [target, base, expected] : cases)
    EXPECT_EQ(ZRUri(target).getRelativeUri(base), expected) << target;
}

}  // namespace
}  // namespace DAZodadeNS
