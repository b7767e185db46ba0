/*
 * Checks how a ZRUri opens what it names: local files, data: addresses, an installed resolver, and
 * files or libraries found beside a module. The opening calls return raw pointers, null if nothing
 * opens, and own() takes charge of them so that they are deleted at the end of the expression or
 * scope. The resolver is shared by all addresses, so its test has to take it out again.
 */
#include <fstream>

#include "dazodade/io/data_uri.h"
#include "dazodade/io/gzip_stream.h"

#include "tests/io/stream_checks.h"

namespace DAZodadeNS {
namespace {

using namespace std::literals;
using namespace test;

template <class Stream>
std::unique_ptr<Stream> own(Stream* stream) {
  return std::unique_ptr<Stream>(stream);
}

ZRUri uriOf(const std::filesystem::path& path) {
  return ZRUri(utf16(path), ZRUri::URISTR_BY_SCHEME);
}

TEST(LocalFiles, AnyLegalNameOpens) {
  const TempDir directory;
  const std::string bytes = randomBytes(30'000);
  for (const char* name : {"a b.xml", "100%.xml", "%41#?.xml", "日本語é"}) {
    // The name is resolved against the file itself, so both must lead to the same place. Read as
    // an address, "%41#?.xml" would be decoded and cut at the '#'.
    const ZRUri uri(uriOf(directory.write(name, bytes)), utf16(name), ZRUri::URISTR_BY_SCHEME);
    EXPECT_TRUE(uri.isFileExists());
    expectContent(bytes, GOOD, [&] { return uri.getIStream(); });
  }
}

TEST(LocalFiles, WhatIsNoFileDoesNotOpen) {
  const TempDir directory;
  const UnicodeString file = uriOf(directory.write("a", "kept"));
  // A directory, a name with a zero byte, a path below a plain file, and no name. Cut at the zero
  // byte, the second would open "a" itself, which is why its content is checked at the end.
  for (const ZRUri& uri :
       {uriOf(directory.path()), ZRUri(file + u"%00"), ZRUri(file + u"/b"), ZRUri()}) {
    UnicodeString error = u"untouched";
    EXPECT_FALSE(own(uri.getIStream(nullptr, &error, false)));
    EXPECT_EQ(error, u"untouched");
    EXPECT_FALSE(own(uri.getOStream(true)) || own(uri.getFStream()) || own(uri.getGzipStream()));
  }
  EXPECT_EQ(readFile(directory.path() / "a"), "kept");
}

TEST(LocalFiles, AFailedReadIsNoEnd) {
  // On Linux this file opens, but reading at offset 0 fails because no memory is mapped there.
  expectContent("", BAD, [] { return ZRUri(u"/proc/self/mem").getIStream(); });
}

TEST(LocalFiles, SeekAndPutBackAnywhere) {
  const TempDir directory;
  const std::string bytes = randomBytes(40'000);
  const auto in = own(uriOf(directory.write("a", bytes)).getIStream());
  std::string block(9000, '\0');
  for (const int position : {5, 20'000, 28'990, 28'000, 1, 31'000}) {
    // unget() right after a seek must reach the byte before it, even if the buffer starts at the
    // new position. The cast is needed because get() returns 0 to 255, while a char may be
    // negative.
    EXPECT_EQ(static_cast<char>(in->seekg(position).unget().get()), bytes[position - 1]);
    in->read(block.data(), block.size());
    EXPECT_TRUE(block == bytes.substr(position, block.size()));
    EXPECT_EQ(in->tellg(), position + 9000);
  }
  EXPECT_EQ(readAll(in->seekg(-3, std::ios::end).seekg(-1, std::ios::cur)), bytes.substr(39'996));
}

TEST(LocalFiles, AreWrittenEditedAndDecompressed) {
  const TempDir directory;
  // Opening for output drops the old content, whereas getFStream() overwrites in place, so "abc"
  // becomes "Xbc". The temporary streams end with their statements, which writes the bytes out
  // before the next opening.
  const ZRUri uri = uriOf(directory.write("a", "old content"));
  *own(uri.getOStream(false)) << "abc";
  *own(uri.getFStream()) << "X";
  EXPECT_EQ(readAll(*own(uri.getGzipStream())), "Xbc");
  EXPECT_FALSE(uri.isGzip());
  ZRGzipOStream(uri.getLocalPath()) << "packed";
  EXPECT_TRUE(uri.isGzip());
  EXPECT_EQ(readAll(*own(uri.getGzipStream())), "packed");
}

TEST(DataUri, ReadsTheHeaderUpToAFault) {
  // The position is that of the data after the comma, or -1 for a faulty header, and what was read
  // before the fault is kept. It counts decoded characters: in the third row %22%207%22 shrinks to
  // four, giving 26 instead of 32. Of two page parameters the first wins, and nothing may follow
  // base64.
  const std::tuple<UnicodeString, int, UnicodeString, bool, int> cases[] = {
      {u"data:,Hello", 6, u"", false, 0},
      {u"data:text/plain;page=2;page=5,x", 30, u"text/plain", false, 2},
      {u"data:a/b;page=%22%207%22;base64,x", 26, u"a/b", true, 7},
      {u"data:;base64;page=1,x", -1, u"", true, 0},
      {u"data:a/b;page=3;a=(,x", -1, u"a/b", false, 3},
      {u"data:text;x", -1, u"", false, 0},
      {u"DATA:,x", -1, u"", false, 0},
  };
  for (const auto& [text, position, type, isBase64, page] : cases) {
    const ZRDataUri uri(text);
    EXPECT_EQ(std::tuple(uri.getDataPos(), uri.getMediaType(), uri.isBase64(), uri.getPageNumber()),
              std::tuple(position, type, isBase64, page));
    EXPECT_EQ(own(uri.getIStream()) != nullptr, position >= 0);
  }

  const ZRDataUri uri(u"data:;charset=Auto;r=2.5;e=\"\",");
  EXPECT_EQ(uri.getLowerNameParam(NAME_CHARSET), ZRName(NAME_AUTO));
  EXPECT_EQ(uri.getRealParam(u"r", 9), 2.5f);
  // A value that is no integer gives the default, but one that is present and empty gives 0.
  EXPECT_EQ(uri.getIntegerParam(u"r", 9), 9);
  EXPECT_EQ(uri.getIntegerParam(u"e", 9), 0);
  EXPECT_EQ(uri.getRealParam(u"absent", 9), 9);
}

TEST(DataUri, OpensAsBytesOrAsUtf16) {
  ZRUri::ContentInfo info{u"old", u"old", u"old", 5};
  expectContent("ABC", GOOD, [] { return ZRUri(u"data:;base64,QUJD").getIStream(); });
  // Without base64 the text arrives as little-endian UTF-16 behind a byte-order mark. The old
  // values in `info` have to go, and the address's charset is not reported.
  expectContent("\xFF\xFE\x41\0 \0"s, GOOD, [&] {
    return ZRUri(u"data:text/plain;charset=x,A%20").getIStream(&info, nullptr, false);
  });
  EXPECT_EQ(info.contentType + info.charset + info.contentLanguage, u"text/plain");
  EXPECT_EQ(info.contentLength, -1);
}

TEST(Resolver, IsAskedOnlyOnRequest) {
  struct Resolver : ZRUriReferenceResolver2 {
    bool resolve(const char16_t* uri, WriteCallback write, void* context) override {
      write(2, "ab", context);
      write(1, "c", context);
      return uri == u"known"sv;
    }
  } resolver;
  EXPECT_EQ(ZRUri::setUriReferenceResolver2(&resolver), nullptr);
  expectContent("abc", GOOD, [] { return ZRUri(u"known").getStreamFromResolver(); });
  // For "other" the resolver has written bytes but returned false, so they are discarded.
  // getIStream() does not ask it at all.
  EXPECT_FALSE(own(ZRUri(u"other").getStreamFromResolver()) || own(ZRUri(u"known").getIStream()));
  // Taken out before the local `resolver` ends, or later calls would use a dead object.
  EXPECT_EQ(ZRUri::setUriReferenceResolver2(nullptr), &resolver);
  EXPECT_FALSE(own(ZRUri(u"known").getStreamFromResolver()));
}

TEST(Modules, AreFoundByVariableThenModuleThenHere) {
  const TempDir directory;
  const auto home = directory.write("a %41/x", "").parent_path();
  const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  setenv("DAZODADE_TEST_HOME", home.c_str(), 1);
  // The variable wins over a loaded module. With the variable unset and the module not loaded, the
  // program's own directory is used. Empty texts count like null, and the "%41" in the directory's
  // name must not be decoded.
  const std::tuple<const char*, const char*, const char*, std::string> cases[] = {
      {"libdazodade", "c.xml", "DAZODADE_TEST_HOME", home / "c.xml"},
      {"not loaded", nullptr, "DAZODADE_TEST_UNSET", program},
      {nullptr, "x.so", nullptr, "x.so"},
      {"", "conf.xml", "", "conf.xml"},
      {nullptr, nullptr, nullptr, "."},
  };
  for (const auto& [module, file, variable, expected] : cases)
    EXPECT_EQ(utf8(ZRUri::getModuleUri(module, file, variable).getLocalPath()), expected);
  EXPECT_TRUE(ZRUri::getModuleUri("libdazodade.so", "libdazodade.so", nullptr).isFileExists());

  const ZRModuleHandle module = ZRUri(u"libz.so.1").loadLibrary();
  EXPECT_TRUE(ZRUri::getProcAddress(module, "inflate"));
  ZRUri::freeLibrary(module);
  EXPECT_FALSE(ZRUri().loadLibrary());
}

}  // namespace
}  // namespace DAZodadeNS
