/*
 * Checks how archives are opened, listed, searched and streamed, both directly and through jar:
 * URIs. Most tests build an archive in memory, damage it if need be, and compare the text that
 * listing or contentOf makes of it. In that text a null stream and a read error show as "(null)"
 * and "(bad)", so one string comparison covers content and failure alike.
 */
#include <sstream>

#include "dazodade/io/uri.h"
#include "dazodade/io/zip_file.h"

#include "tests/io/zip_builder.h"
#include "tests/support/http_server.h"
#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using namespace test;

ZRZipFile zipOf(const std::string& bytes) {
  return {new std::istringstream(bytes), true};
}

// Takes ownership of the stream, so pass only fresh ones, not those that an entry keeps. Bytes
// read before an error stay in the result: "seco(bad)" means four bytes arrived and then the
// stream broke.
std::string contentOf(std::istream* stream) {
  const std::unique_ptr<std::istream> owned(stream);
  if (!stream) return "(null)";
  const std::string bytes = readAll(*stream);
  return stream->bad() ? bytes + "(bad)" : bytes;
}

std::string listing(const ZRZipFile& zip) {
  std::string text;
  for (unsigned i = 0; ZRZipFileEntry* entry = zip.getFileEntry(i); ++i)
    text += utf8(entry->getFileName()) + "=" + contentOf(entry->getUncompressedStream(true)) + ";";
  return text;
}

TEST(Zip, ListsEntriesFromTheDirectoryOrByWalking) {
  const std::string inner = buildZip({{"x", "y", 0, ZipItem::SIGNED}});
  // The nested archive is stored uncompressed, so its own headers and descriptor lie inside the
  // entry's data, where a walk must not mistake them for those of the outer archive. Method 12 is
  // expected to come out as the raw bytes.
  const std::vector<ZipItem> items = {
      {"é.xml", "stored"},
      {"b", "deflated", 8},
      {"c", "streamed", 8, ZipItem::SIGNED},
      {"d", "", 0, ZipItem::SIGNED},
      {"e", "unknown method", 12},
      {"f.zip", inner, 0, ZipItem::SIGNED},
  };
  const std::string expected =
      "é.xml=stored;b=deflated;c=streamed;d=;e=unknown method;f.zip=" + inner + ";";
  EXPECT_EQ(listing(zipOf(buildZip(items))), expected);
  // A comment of 400 bytes moves the end record away from the end of the file, so it has to be
  // searched for.
  EXPECT_EQ(listing(zipOf(buildZip(items, std::string(400, '.')))), expected);

  // This stream cannot seek to the directory at the end, which leaves only the local headers to go
  // by.
  TrickleStream forwardOnly(buildZip(items));
  EXPECT_EQ(listing(ZRZipFile(&forwardOnly, false)), expected);
}

TEST(Zip, GetsWhatItCanFromADamagedArchive) {
  const std::string two = buildZip({{"a", "first"}, {"b", "second"}});
  const size_t directory = two.find("PK\1\2");
  // Searching from 1 skips the first local header, which starts at 0.
  const size_t second = two.find("PK\3\4", 1);
  const std::string streamed = buildZip({{"a", "first", 0, ZipItem::SIGNED}});
  // In order: no entries, no archive, mixed descriptors, the directory and the last two content
  // bytes cut off, a descriptor cut short, junk between entries, a wrong offset and a huge size.
  // Offset 42 of a directory header holds the position of the local header, and 3 points into the
  // middle of one. Offset 18 of a local header holds the compressed size.
  const std::pair<std::string, std::string> cases[] = {
      {buildZip({}), ""},
      {"no archive", ""},
      {buildZip({{"a", "1", 8, ZipItem::MISSING}, {"b", "2", 0, ZipItem::UNSIGNED}, {"c", "3"}}),
       "a=1;b=2;c=3;"},
      {two.substr(0, directory - 2), "a=first;b=seco(bad);"},
      {streamed.substr(0, streamed.find("PK\7") + 6), "a=(bad);"},
      {two.substr(0, second) + "PK junk" + two.substr(second, directory - second),
       "a=first;b=second;"},
      {patched(two, directory + 42, fields<4>({3})), "=(bad);b=second;"},
      {patched(two.substr(0, second), 18, fields<4>({0xFFFFFFF0})), "a=first(bad);"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(listing(zipOf(bytes)), expected);
}

TEST(Zip, DoesNotMultiplyANameThatManyHeadersShare) {
  const std::string one = buildZip({{std::string(60'000, 'n'), ""}});
  const size_t directory = one.find("PK\1\2");
  std::string bytes = one.substr(0, directory);
  // Each copy is the 46 fixed bytes of a directory header with the name length at offset 28 set to
  // 0. All point to the same local header, so taking the 60,000-byte name from there a thousand
  // times would need 60 MB.
  for (int i = 0; i < 1000; ++i) bytes += patched(one.substr(directory, 46), 28, fields<2>({0}));
  EXPECT_LT(zipOf(bytes + one.substr(one.size() - 22)).getFileEntryCount(), 5U);
}

TEST(Zip, OpensWithoutReadingTheContent) {
  struct CountingBuf : std::stringbuf {
    using std::stringbuf::stringbuf;
    std::streamsize xsgetn(char* target, std::streamsize count) override {
      // Counts what is asked for, not what arrives, so a large read counts even if it comes back
      // short.
      total += count;
      return std::stringbuf::xsgetn(target, count);
    }
    std::streamsize total = 0;
  } buffer(buildZip({{"a", randomBytes(1 << 20), 0, ZipItem::SIGNED}, {"b", "x"}}));
  std::istream stream(&buffer);
  EXPECT_EQ(ZRZipFile(&stream, false).getFileEntryCount(), 2U);
  EXPECT_LT(buffer.total, 1000);
}

TEST(Zip, FindsEntriesByName) {
  const ZRZipFile zip =
      zipOf(buildZip({{"a.xml", "1"}, {"A.XML", "2"}, {"a.xml", "3"}, {"ß/b", "4"}}));
  // The items are stored, so the compressed stream already is the text. An entry not found becomes
  // a null stream, hence "(null)".
  const auto content = [](ZRZipFileEntry* entry) {
    return contentOf(entry ? entry->getCompressedStream(true) : nullptr);
  };
  // Of two entries with the same name, the exact search finds the first. With the flag set, "SS"
  // matches "ß", which takes case folding that turns one letter into two, and the leading slash
  // does not matter; without it, the slash makes the search fail.
  EXPECT_EQ(content(zip.getFileEntry(u"a.xml")), "1");
  EXPECT_EQ(content(zip.getFileEntry(u"a.xml", true)), "2");
  EXPECT_EQ(content(zip.getFileEntry(u"/SS/b", true)), "4");
  EXPECT_EQ(content(zip.getFileEntry(u"/ß/b", false)), "(null)");
}

TEST(Zip, RewindsItsOwnStreamsAndLetsFreshOnesOutliveIt) {
  const std::string text = randomBytes(100'000);
  for (const uint16_t method : {0, 8}) {
    ZRZipFile zip = zipOf(buildZip({{"a", text, method}}));
    ZRZipFileEntry* entry = zip.getFileEntry(0U);
    std::istream* own = entry->getUncompressedStream(false);
    // The entry keeps this stream, so it is read with readAll and not with contentOf, which would
    // delete it. The first read leaves it at its end with the end flag set; asking again must
    // return the same object, ready to be read from the start.
    EXPECT_EQ(readAll(*own), text);
    EXPECT_EQ(entry->getUncompressedStream(false), own);
    EXPECT_EQ(readAll(*own), text);

    std::istream* fresh = entry->getUncompressedStream(true);
    // Opening a missing file drops the old entries, yet the fresh stream must still deliver
    // everything.
    zip.open("/no/such/file");
    EXPECT_EQ(zip.getFileEntryCount(), 0U);
    EXPECT_EQ(contentOf(fresh), text);
  }
}

TEST(Zip, IsRecognisedWithoutMoving) {
  // An archive without items is just its 22-byte end record, while "PK" alone is too short to
  // tell.
  std::istringstream archive(buildZip({})), other("PK");
  EXPECT_TRUE(ZRZipFile::isZipFile(&archive));
  EXPECT_EQ(archive.tellg(), 0);
  EXPECT_FALSE(ZRZipFile::isZipFile(&other));
  EXPECT_TRUE(ZRZipFile::isZipFile(dataPath("letter.docx").c_str()));
  EXPECT_FALSE(ZRZipFile::isZipFile(dataPath("").c_str()));
}

TEST(JarUri, OpensNestedEntries) {
  const TempDir directory;
  const std::string inner = buildZip({{"b c.xml", "deep", 8}});
  const std::string outer = buildZip({{"a.zip", inner, 8}, {"t", "text"}});
  HttpServer server;
  const std::string file = "file://" + directory.write("p.zip", outer).string();
  // Nested archives may be written with one "jar:" or one per level, and a space may be plain or
  // escaped. An empty entry name gives the archive itself. Entry names are case-sensitive here,
  // and an entry that is no archive has nothing inside.
  const std::pair<std::string, std::string> cases[] = {
      {"jar:" + file + "!/", outer},
      {"jar:" + file + "!/t", "text"},
      {"jar:" + file + "!/a.zip!/b c.xml", "deep"},
      {"jar:jar:" + file + "!/a.zip!/b%20c.xml", "deep"},
      {"jar:" + utf8(server.serve("/p.zip", {outer})) + "!/a.zip!/b c.xml", "deep"},
      {"jar:" + file + "!/T", "(null)"},
      {"jar:" + file + "!/t!/x", "(null)"},
      {"jar:" + file + ".missing!/t", "(null)"},
  };
  for (const auto& [uri, expected] : cases)
    EXPECT_EQ(contentOf(ZRUri(utf16(uri)).getIStream()), expected) << uri;

  // What the download said of the archive says nothing of the entry.
  ZRUri::ContentInfo info;
  const UnicodeString archive =
      server.serve("/typed.zip", {outer, 200, {{"Content-Type", "application/zip"}}});
  EXPECT_EQ(contentOf(ZRUri(u"jar:" + archive + u"!/t").getIStream(&info, nullptr)), "text");
  EXPECT_EQ(info.contentType, u"");
  EXPECT_EQ(info.contentLength, -1);
}

}  // namespace
}  // namespace DAZodadeNS
