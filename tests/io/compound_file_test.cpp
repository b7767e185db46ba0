/*
 * Checks the compound file reader and what is built on it: streams, embedded objects, the kind of
 * document, and property sets. Files come from CompoundBuilder, and damage is patched in at known
 * offsets, so the expected result follows from the layout. Damaged input must be refused or read
 * up to the damage, without looping or trusting a count. A few fixture files cover what real
 * programs write.
 */
#include "dazodade/io/compound_file.h"

#include <cstdio>
#include <sstream>

#include "dazodade/io/ole_stream.h"
#include "dazodade/io/property_set.h"

#include "tests/io/compound_builder.h"
#include "tests/io/zip_builder.h"
#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using namespace test;
using namespace std::string_literals;

// Opens a compound file from a string. Members are initialised in the order declared, so `source`
// and `io` exist before `file` is opened in the initialiser of `opened`, which must stay last.
struct InMemory {
  explicit InMemory(const std::string& bytes) : source(bytes), opened(file.OLEopen(&io)) {}

  std::unique_ptr<ZROleCompStream> open(const ZROleDirPath& path) {
    return std::unique_ptr<ZROleCompStream>(file.OLEopenStream(&path));
  }

  // Folds the outcome into one string, so a single comparison tells a stream that is not there,
  // one that broke off, and its content.
  std::string read(const ZROleDirPath& path, int limit = -1) {
    const auto stream = open(path);
    if (!stream) return "(null)";
    ZROleStream in(stream.get(), limit);
    const std::string bytes = readAll(in);
    return in.bad() ? bytes + "(bad)" : bytes;
  }

  std::istringstream source;
  ZRWqStreamIOobj io{&source};
  ZROleCompFile file;
  bool opened;
};

TEST(CompoundFile, ReadsStreamsInEveryLayout) {
  // 4095 bytes is the largest stream kept in mini sectors and 4096 the smallest in regular ones.
  const std::string mini = randomBytes(4095, 1), regular = randomBytes(4096, 2);
  // 16 MiB make 32,768 sectors of 512 bytes. At 128 links a sector that takes over 256 FAT
  // sectors, more than the 109 the header can list.
  const std::string needsDifat = randomBytes(16 << 20, 3);
  for (int layout = 0; layout < 4; ++layout) {
    CompoundBuilder builder;
    builder.scattered = layout == 1;
    builder.bigEndian = layout == 2;
    builder.shift = layout == 3 ? 12 : 9;
    // Entries count from 1, so VBA lies in Macros, number 2, and dir in VBA, number 3.
    InMemory ole(builder.build({{"Mini", mini},
                                {"Macros", ""},
                                {"VBA", "", 2},
                                {"dir", regular, 3},
                                {"Large", needsDifat}}));
    ASSERT_TRUE(ole.opened) << layout;
    EXPECT_EQ(ole.read({0, {"mini"}}), mini);
    EXPECT_EQ(ole.read({3, {"MACROS", "VBA", "dir"}}), regular);
    EXPECT_TRUE(ole.read({1, {"Large"}}) == needsDifat);
    EXPECT_EQ(ole.read({1, {"Large"}}, 5000), needsDifat.substr(0, 5000));
    // A storage is no stream, and a name counts only in its own storage. The last two give a depth
    // greater than the number of names, which must not lead past the end of the list.
    const ZROleDirPath noStreams[] = {
        {1, {"Macros"}}, {1, {"dir"}}, {2, {"x", "Mini"}}, {2, {"Macros"}}, {5, {}}};
    for (const ZROleDirPath& path : noStreams) EXPECT_EQ(ole.read(path), "(null)");
  }
}

TEST(CompoundFile, SeeksWithinTheStream) {
  const std::string text = randomBytes(128);
  InMemory ole(CompoundBuilder().build({{"a", text}}));
  const auto stream = ole.open({1, {"a"}});
  // Targets outside the stream are moved to its nearest end. The third seek starts at 128, so
  // adding INT32_MAX would overflow 32 bits.
  EXPECT_EQ(stream->OLEseek(-5, SEEK_SET), 0);
  EXPECT_EQ(stream->OLEseek(1000, SEEK_SET), 128);
  EXPECT_EQ(stream->OLEseek(INT32_MAX, SEEK_CUR), 128);
  EXPECT_EQ(stream->OLEseek(0, 3), -1);
  // From the end, the offset counts backwards: 128 less 10 is 118.
  EXPECT_EQ(stream->OLEseek(10, SEEK_END), 118);
  unsigned char bytes[10];
  // The array has room for just the 10 bytes left, so the huge count must be cut to the rest of
  // the stream.
  EXPECT_EQ(stream->OLEread(bytes, UINT32_MAX), 10);
  EXPECT_EQ(std::string(bytes, bytes + 10), text.substr(118));
}

TEST(CompoundFile, RefusesTablesThatCannotBe) {
  // The sectors: 0 to 7 the stream, 8 the mini stream, 9 its table, 10 the directory, 11 the FAT.
  const std::string sound = CompoundBuilder().build({{"a", std::string(4096, 'a')}, {"b", "b"}});
  // The header takes the place before sector 0, so sector n starts at (n + 1) * 512.
  const size_t directory = 11 * 512, fat = 12 * 512;
  // In order: the signature, sector sizes out of range, a mini sector larger than a sector, table
  // sizes no file could hold, a directory sector linked to itself, and a name longer than its
  // 64-byte field.
  const std::pair<size_t, std::string> damages[] = {
      {0, "X"},
      {30, fields<2>({32})},
      {30, fields<2>({29})},
      {30, fields<2>({1, 0})},
      {32, fields<2>({10})},
      {44, fields<4>({0x7FFFFFFF})},
      {44, fields<4>({0x80000000})},
      {64, fields<4>({0x7FFFFFFF})},
      {fat + 10 * 4, fields<4>({10})},
      {directory + 64, fields<2>({66})},
  };
  ASSERT_TRUE(InMemory(sound).opened);
  for (const auto& [offset, bytes] : damages)
    EXPECT_FALSE(InMemory(patched(sound, offset, bytes)).opened) << offset;
  // Needs both patches: the mini table claims two sectors, and the link of its only sector, 9,
  // leads back to 9.
  EXPECT_FALSE(
      InMemory(patched(patched(sound, 64, fields<4>({2})), fat + 9 * 4, fields<4>({9}))).opened);

  // A chain that loops or ends early gives the sectors before that, not those that lie after them.
  for (const uint32_t next : {0U, 0xFFFFFFFEU, 5000U}) {
    // Changes the link of sector 1, so sectors 0 and 1 are still read: 1024 bytes. Stream b lies
    // in the mini stream and is not touched.
    InMemory ole(patched(sound, fat + 4, fields<4>({next})));
    EXPECT_EQ(ole.read({1, {"a"}}), std::string(1024, 'a') + "(bad)");
    EXPECT_EQ(ole.read({1, {"b"}}), "b");
  }
  // Makes the left sibling of entry 1 that entry itself. The search must stop, and b is not found
  // although the right link still leads to it.
  InMemory siblingLoop(patched(sound, directory + 128 + 68, fields<4>({1})));
  EXPECT_EQ(siblingLoop.read({1, {"b"}}), "(null)");
}

TEST(CompoundFile, RefusesALoopInTheDifat) {
  const std::string bytes = CompoundBuilder().build({{"a", std::string(16 << 20, 'a')}});
  const std::string firstDifat = bytes.substr(68, 4);
  // The file takes 257 FAT sectors: 109 in the header, 127 in the first DIFAT sector and 21 in the
  // second, which ends the file. The patched word is the first one's link to the second, and it
  // now leads back to the first.
  EXPECT_FALSE(InMemory(patched(bytes, bytes.size() - 512 - 4, firstDifat)).opened);
}

TEST(CompoundFile, SearchesALongChainOfSiblings) {
  // A search that called itself for each sibling would go 200,000 calls deep.
  std::vector<CompoundBuilder::Entry> entries(200'000, {"x", ""});
  entries.push_back({"last", "found"});
  EXPECT_EQ(InMemory(CompoundBuilder().build(entries)).read({1, {"last"}}), "found");
}

TEST(CompoundFile, CopiesThePresentationOfAnObject) {
  const std::string picture = randomBytes(30'000);
  // Object is entry 1 and Bare entry 4, the parents named below. The 4 bytes before the picture
  // are not part of the copy.
  const std::string bytes = CompoundBuilder().build({{"Object", ""},
                                                     {"\1Ole", "o", 1},
                                                     {"\2OlePres000", "\4\0.."s + picture, 1},
                                                     {"Bare", ""},
                                                     {"\1Ole", "o", 4}});
  const TempDir directory;
  // The target is taken by value because CopyToFile() wants a pointer to writable characters.
  const auto copy = [](const std::string& source, const char* storage, std::string target) {
    InMemory ole(source);
    const ZROleDirPath path = {1, {storage}};
    const std::unique_ptr<ZROleCompStream> stream(ole.file.OLEopenObject(&path));
    return stream && stream->CopyToFile(reinterpret_cast<unsigned char*>(target.data()));
  };
  const std::string target = directory.path() / "copy";
  EXPECT_TRUE(copy(bytes, "Object", target));
  EXPECT_EQ(readFile(target), picture);
  EXPECT_FALSE(copy(bytes, "Bare", target));
  EXPECT_FALSE(copy(bytes, "Object", "/dev/full"));
  // The last sector is the FAT. Ending the chain at sector 10 leaves 11 sectors, 5632 bytes, of
  // the picture, and a partial copy must count as a failure.
  EXPECT_FALSE(
      copy(patched(bytes, bytes.size() - 512 + 40, fields<4>({0xFFFFFFFE})), "Object", target));
}

TEST(CompoundFile, TellsTheKindOfDocument) {
  const std::string user(20, 'u');
  // The encryption streams outweigh WordDocument. "Current User" must have a certain length at the
  // top level, where 5 bytes are too few, but 1 byte is enough inside PP97_DUALSTORAGE.
  const std::pair<std::vector<CompoundBuilder::Entry>, int> cases[] = {
      {{{"WordDocument", "w"}, {"EncryptionInfo", "i"}, {"EncryptedPackage", "p"}}, 11},
      {{{"Current User", user}, {"PowerPoint Document", "p"}}, 3},
      {{{"Current User", "short"}, {"PowerPoint Document", "p"}}, 0},
      {{{"PP97_DUALSTORAGE", ""}, {"Current User", "u", 1}, {"PowerPoint Document", "p", 1}}, 3},
      {{{"DocumentViewStyles", "s"}}, 4},
  };
  for (const auto& [entries, type] : cases) {
    std::istringstream in(CompoundBuilder().build(entries));
    EXPECT_EQ(ZROleCompFile::detectOLEDocument(in), type) << entries[0].name;
  }

  const TempDir directory;
  const auto archive =
      directory.write("a.zip", buildZip({{"s", readFile(dataPath("sheet.xls")), 8}}));
  EXPECT_EQ(ZROleCompFile::detectOLEDocument(ZRUri(utf16(dataPath("letter.doc")))), 1);
  EXPECT_EQ(ZROleCompFile::detectOLEDocument(ZRUri(u"jar:file://" + utf16(archive) + u"!/s")), 2);
  EXPECT_TRUE(ZROleCompFile::isOLEUri(ZRUri(utf16(dataPath("sheet.xls")))));
  // A .docx file is a zip archive, not a compound file.
  EXPECT_FALSE(ZROleCompFile::isOLEUri(ZRUri(utf16(dataPath("letter.docx")))));
}

TEST(FileIOobj, SkipsAMacBinaryHeaderAndSharesNoDescriptor) {
  const TempDir directory;
  ZRWqFileIOobj io(directory.write("f", std::string(128, 'h') + "data").c_str(), "rb");
  // Positions now count from behind the 128-byte header: Seek(1) reaches the first 'a' of "data",
  // and Tell() gives 2 after one byte, not 130.
  io.SetMACBinary();
  char byte = 0;
  ASSERT_TRUE(io.Open() && io.Seek(1, SEEK_SET));
  // The copy starts closed. Its destruction must not close the original, which the next read
  // shows.
  EXPECT_FALSE(ZRWqFileIOobj(io).IsOpened());
  EXPECT_EQ(io.Read(&byte, 1), 1);
  EXPECT_EQ(byte, 'a');
  EXPECT_EQ(io.Tell(), 2);
  EXPECT_TRUE(io.Close());
  EXPECT_EQ(io.Read(&byte, 1), -1);
  EXPECT_FALSE(ZRWqFileIOobj(directory.path().c_str(), "rb").Open());
}

using Properties = std::vector<std::pair<uint32_t, std::string>>;

// Wraps the properties in a stream with one section. `bigEndian` affects this stream alone; the
// compound file around it stays little-endian.
std::string propertyFile(const char* stream, const Properties& properties, bool bigEndian = false) {
  std::string table, values;
  // The size and count words, then an identifier and an offset for each property. Offsets are
  // relative to the section, so with two properties the first value is at 24.
  const size_t tableSize = 8 + 8 * properties.size();
  for (const auto& [id, value] : properties) {
    table += fields<4>({id, tableSize + values.size()}, bigEndian);
    values += value;
  }
  // 2 and 22 bytes followed by six words make 48, the section offset given in the last of those
  // words.
  const std::string set =
      fields<2>({0xFFFE}, bigEndian) + std::string(22, '\0') +
      fields<4>({1, 0, 0, 0, 0, 48, tableSize + values.size(), properties.size()}, bigEndian);
  return CompoundBuilder().build({{stream, set + table + values}});
}

TEST(PropertySet, ReadsWhatAnOfficeProgramWrote) {
  ZROleCompFile file;
  ASSERT_TRUE(file.OLEopen(dataPath("letter.doc").c_str()));
  EXPECT_STREQ(file.getVersion(), "03 00");
  ZROlePropertySet properties;
  properties.init(&file);
  EXPECT_EQ(properties.getTitle(), u"Título 表題");
  EXPECT_EQ(properties.getSubject(), u"Fixtures");
  EXPECT_EQ(properties.getAuthor(), u"Zoë Author");
  EXPECT_EQ(properties.getKeywords(), u"small");
}

TEST(PropertySet, DecodesWindowsCodePages) {
  const struct {
    uint32_t codePage;
    std::string bytes;
    UnicodeString title;
  } cases[] = {
      {1252, "\x80\0junk"s, u"€"},        {10000, "\x8E\0"s, u"é"},
      {1200, "a\0\x42\x30\0\0"s, u"aあ"}, {0xFFFFFDE9, "é\0"s, u"é"},
      {949, "\x81\x41", u"갂"},           {7, "\x82\xA0", u"あ"},
      {28591, "\xC7\x61", u"Ça"},         {50220, "\x1B$BI=\x1B(B", u"表"},
  };
  for (const auto& [codePage, bytes, title] : cases) {
    // Property 1 is the code page and 2 the title; type 30 is a byte string led by its length.
    InMemory ole(
        propertyFile("\5SummaryInformation",
                     {{1, fields<4>({2, codePage})}, {2, fields<4>({30, bytes.size()}) + bytes}}));
    ZROlePropertySet properties;
    properties.init(&ole.file);
    EXPECT_EQ(properties.getTitle(), title) << codePage;
  }
}

TEST(PropertySet, ServesOnlyWhatIsThereInFull) {
  for (const bool bigEndian : {false, true}) {
    const auto words = [=](std::initializer_list<uint64_t> values) {
      return fields<4>(values, bigEndian);
    };
    // The title has no code page beside it and is read as Shift_JIS. Properties 3, 15 and 16 claim
    // 0xFFFFFFFF bytes or elements, far beyond the data.
    InMemory ole(propertyFile("\5SummaryInformation",
                              {{2, words({30, 2}) + "\x82\xA0"},
                               {12, words({3, 1})},
                               {14, words({0x1003, 2, 6, 7})},
                               {3, words({30, 0xFFFFFFFF})},
                               {15, words({0x1003, 0xFFFFFFFF})},
                               {16, words({0x1000, 0xFFFFFFFF})}},
                              bigEndian));
    ZROleSummaryInformation summary;
    ASSERT_EQ(summary.initSummaryInformation(&ole.file), 1);
    ZRValue value;
    EXPECT_EQ(summary.getProperty(2, value), 1);
    EXPECT_EQ(value.getStringValue(), u"あ");
    EXPECT_EQ(summary.getProperty(14, value), 1);
    // Type 0x1003 is a vector of integers, here 6 and 7, and the last element is the one served.
    EXPECT_EQ(value.getIntegerValue(), 7);
    for (const uint32_t id : {3, 4, 12, 15, 16})
      EXPECT_EQ(summary.getProperty(id, value), -1) << id;
    EXPECT_EQ(summary.initDocumentSummaryInformation(&ole.file), -1);
    // The failed call must also drop the set loaded before it, or the old title would still come
    // back.
    EXPECT_EQ(summary.getProperty(2, value), -1);
  }
}

TEST(PropertySet, ReadsUtf16TextsAndShortCodePagesInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    const auto words = [=](std::initializer_list<uint64_t> values) {
      return fields<4>(values, bigEndian);
    };
    const auto units = [=](std::initializer_list<uint64_t> values) {
      return fields<2>(values, bigEndian);
    };
    // Type 31 counts 16-bit units, terminator included, and a zero inside ends the text, so
    // property 4 is just "a". Property 5 is a vector of two texts, the second padded to a multiple
    // of 4 bytes. The count in property 6 is far beyond the data and nearly fills 32 bits when
    // doubled to bytes.
    InMemory ole(propertyFile(
        "\5SummaryInformation",
        {{1, words({2}) + units({1252, 0})},
         {2, words({30, 2}) + "\x80\0"s},
         {3, words({31, 4}) + units({'T', 'i', 0x8868, 0})},
         {4, words({31, 3}) + units({'a', 0, 'b', 0})},
         {5, words({0x101F, 2, 2}) + units({'x', 0}) + words({3}) + units({'y', 'z', 0, 0})},
         {6, words({31, 0x7FFFFFFF}) + units({'a', 'b'})}},
        bigEndian));
    ZROleSummaryInformation summary;
    ASSERT_EQ(summary.initSummaryInformation(&ole.file), 1);
    ZRValue value;
    EXPECT_EQ(summary.getProperty(1, value), 1);
    // The code page fills only 2 bytes. Read as 4 in big-endian order it would come out as 1252
    // times 65,536.
    EXPECT_EQ(value.getIntegerValue(), 1252) << bigEndian;
    const std::pair<uint32_t, const char16_t*> texts[] = {
        {2, u"€"}, {3, u"Ti表"}, {4, u"a"}, {5, u"yz"}};
    for (const auto& [id, text] : texts) {
      EXPECT_EQ(summary.getProperty(id, value), 1) << id;
      EXPECT_EQ(value.getStringValue(), UnicodeString(text)) << id << bigEndian;
    }
    EXPECT_EQ(summary.getProperty(6, value), -1);
    ZROlePropertySet properties;
    properties.init(&ole.file);
    EXPECT_EQ(properties.getSubject(), u"Ti表");
    EXPECT_EQ(properties.getAuthor(), u"a");
  }
}

TEST(PropertySet, ListsHyperlinks) {
  // Six typed values make one link: four integers, then two texts, the first being "ab" padded to
  // 8 bytes.
  const std::string link = fields<4>({3, 0, 3, 0, 3, 0, 3, 0, 31, 3}) +
                           fields<2>({'a', 'b', 0, 0}) + fields<4>({31, 1, 0});
  // Six elements are one link. The impossible count must fail, yet the link read before the data
  // ran out is kept.
  for (const auto& [count, result] : {std::pair{6U, 1}, std::pair{0xFFFFFFFFU, -1}}) {
    // Property 0 is the dictionary that gives number 2 the name _PID_HLINKS, 12 bytes with its
    // terminator, so the links are found by name.
    InMemory ole(propertyFile(
        "\5DocumentSummaryInformation",
        {{0, fields<4>({1, 2, 12}) + "_PID_HLINKS\0"s}, {2, fields<4>({65, 0, count}) + link}}));
    ZROleSummaryInformation summary;
    std::vector<UnicodeString> links;
    ASSERT_EQ(summary.initDocumentSummaryInformation(&ole.file), 1);
    EXPECT_EQ(summary.getHyperLinks(links), result);
    EXPECT_EQ(links, std::vector<UnicodeString>{u"ab"});
  }
}

}  // namespace
}  // namespace DAZodadeNS
