/*
 * Checks the byte streams: one over a controller's callbacks, one that inflates a block of memory,
 * and the gzip reader and writer. Expected content and the way a stream ends, GOOD or BAD, are
 * checked together, so damaged input must still give the bytes before the damage. For gzip, zlib
 * and the gzip program act as the other side, so that the library is not only compared with
 * itself.
 */
#include <cstdlib>
#include <sstream>

#include <zlib.h>

#include "dazodade/io/custom_stream.h"
#include "dazodade/io/gzip_stream.h"
#include "dazodade/io/inflater_stream.h"

#include "tests/io/stream_checks.h"

namespace DAZodadeNS {
namespace {

using namespace std::literals;
using namespace test;

// A device in memory. Reading uses up `input` in pieces of at most `step` bytes and then returns
// `resultAtEnd`; writing records each chunk, even one it refuses.
struct Controller : ZRCustomStreamController {
  bool open() override { return true; }
  void close() override {}

  int read(char* buffer, int size) override {
    EXPECT_EQ(size, 8192);
    const size_t count = input.copy(buffer, std::min(size, step));
    input.erase(0, count);
    return count > 0 ? static_cast<int>(count) : resultAtEnd;
  }

  int write(const char* data, int size) override {
    writes.emplace_back(data, size);
    return refuses ? 0 : size;
  }

  std::string input;
  int step = 8192;
  int resultAtEnd = 0;
  std::vector<std::string> writes;
  bool refuses = false;
};

TEST(CustomStream, ANegativeOrImpossibleReadIsNoEnd) {
  const std::string bytes = randomBytes(30'000);
  Controller controller;
  // After the last byte, 0 means a proper end. -1 is an error, and 8193 is more than the 8192
  // bytes asked for, so both must end as BAD.
  for (const auto& [step, result] : {std::pair{8192, 0}, {1, 0}, {5000, -1}, {5000, 8193}}) {
    controller.step = step;
    controller.resultAtEnd = result;
    expectContent(bytes, result == 0 ? GOOD : BAD, [&] {
      // Refilled for each new stream, because reading erases the input.
      controller.input = bytes;
      return new ZRCustomStream(&controller);
    });
  }
}

TEST(CustomStream, KeepsTenBytesToPutBackAfterAnyRefill) {
  const std::string bytes = randomBytes(30'000);
  for (const int size : {20, 8192, 8195}) {
    Controller controller;
    controller.input = bytes;
    controller.step = 4;
    ZRCustomStream stream(&controller);
    std::string block(size, '\0');
    // Skips to a multiple of 4, where a piece ends, and peeks to force the next refill. For 8195
    // it ignores 1 byte and stands at 8196. Ten bytes back reaches across several 4-byte pieces,
    // to 8186.
    stream.read(block.data(), size).ignore(-size & 3).peek();
    for (int i = 0; i < 10; ++i) stream.unget();
    EXPECT_TRUE(readAll(stream) == bytes.substr(size + (-size & 3) - 10)) << size;
  }
}

TEST(CustomStream, WritesFullChunksAndTheRestAtDestruction) {
  const std::string bytes = randomBytes(10'000);
  Controller controller;
  {
    ZRCustomStream stream(&controller);
    stream << bytes.substr(0, 8201) << std::flush;
    // The buffer takes 8202 bytes, so 8201 do not fill it, and a flush alone sends nothing. The
    // next byte triggers the first write.
    EXPECT_TRUE(controller.writes.empty());
    stream << bytes[8201];
    EXPECT_EQ(controller.writes.size(), 1u);
    stream << bytes.substr(8202);
    // The position counts bytes still in the buffer: 8202 were written and 1798 are waiting for
    // the destructor.
    EXPECT_EQ(stream.tellp(), 10'000);
  }
  EXPECT_TRUE(controller.writes == std::vector({bytes.substr(0, 8202), bytes.substr(8202)}));
}

TEST(CustomStream, ARefusedChunkIsKeptAndNotOverrun) {
  const std::string bytes = randomBytes(8202);
  Controller controller;
  controller.refuses = true;
  {
    ZRCustomStream stream(&controller);
    for (int i = 0; i < 2; ++i) {
      // The first copy fills the buffer exactly and is refused. The second finds it still full and
      // must not write past its end. Two attempts here and one at destruction make three writes of
      // the same bytes.
      EXPECT_TRUE((stream << bytes).bad());
      stream.clear();
    }
  }
  EXPECT_TRUE(controller.writes == std::vector(3, bytes));
}

// Half of it compresses and half does not.
const std::string kContent = repeated("some words "s, 5000) + randomBytes(50'000);

// The gz functions of zlib work on files, hence the detour through a temporary directory.
std::string gzipByZlib(const std::string& bytes) {
  const TempDir directory;
  const auto path = directory.path() / "x.gz";
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), bytes.size());
  gzclose(file);
  return readFile(path);
}

std::string rawDeflate(const std::string& bytes) {
  const std::string member = gzipByZlib(bytes);
  // Drops the 10-byte header and the 8-byte trailer of CRC and length, 18 bytes together.
  return member.substr(10, member.size() - 18);
}

// A stored block that is not the last.
const std::string kOpenBlock = "\0\5\0\xFA\xFFhello"s;

TEST(InflaterStream, HandsOutTheGoodBytesAndCanStartAgain) {
  // Bytes after the last block are ignored. In the open block 5 is the length and FFFA its
  // complement; the data then stops with no last block. A following 7 sets the last-block bit and
  // the reserved block type 3, which is invalid.
  const std::tuple<std::string, std::string, Ending> cases[] = {
      {rawDeflate(kContent) + "trailing", kContent, GOOD},
      {"", "", GOOD},
      {kOpenBlock, "hello", BAD},
      {kOpenBlock + "\7", "hello", BAD},
  };
  for (const auto& [data, expected, ending] : cases) {
    expectContent(expected, ending, [copy = data] {
      // The temporary string dies with this statement, so the stream has to keep bytes of its own.
      auto* stream = new ZRInflaterStream(std::string(copy).data(), copy.size(), true);
      // Moves on, and for the short inputs runs into the end, so that reset() has both a position
      // and error flags to undo.
      stream->ignore(7);
      stream->get();
      stream->reset();
      return stream;
    });
  }
}

TEST(GzipReader, ReadsEveryMemberFromStreamsAndPathsAlike) {
  const std::string header = "\x1F\x8B\x08\0\0\0\0\0\0\3"s;
  // The flags 1E announce four optional parts: 3 extra bytes with a zero among them, a
  // zero-terminated name, a comment, and a 2-byte header CRC that is not checked.
  const std::string fullHeader = "\x1F\x8B\x08\x1E......\3\0x\0za.txt\0comment\0cc"s;
  const std::string reservedFlag = "\x1F\x8B\x08\x20 and so on";
  // Input that is no gzip member is passed through unchanged, and junk after a member is dropped.
  // A wrong CRC in the trailer is accepted. The last case cuts the second header at 18 bytes,
  // inside the file name, so it ends as BAD after "abc".
  const std::tuple<std::string, std::string, Ending> cases[] = {
      {gzipByZlib(kContent) + gzipByZlib("") + gzipByZlib("!") + "\x1F\x8Bjunk", kContent + "!",
       GOOD},
      {fullHeader + rawDeflate("abc") + "wrongCRC", "abc", GOOD},
      {kContent, kContent, GOOD},
      {reservedFlag, reservedFlag, GOOD},
      {"\x1F", "\x1F", GOOD},
      {"", "", GOOD},
      {header + kOpenBlock, "hello", BAD},
      {header + kOpenBlock + "\7", "hello", BAD},
      {gzipByZlib("abc") + fullHeader.substr(0, 18), "abc", BAD},
  };
  const TempDir directory;
  for (const auto& [input, expected, ending] : cases) {
    const auto over = [](std::istream& source) { return new ZRGzipIStream(source); };
    const auto path = directory.write("x.gz", input);
    expectContentOver(input, GOOD, expected, ending, over);
    // The data may be complete, but a source that fails must make the reader end as BAD too.
    expectContentOver(input, BAD, expected, BAD, over);
    expectContent(expected, ending, [&] { return new ZRGzipIStream(path.c_str()); });
  }
  EXPECT_FALSE(ZRGzipIStream(directory.path().c_str()).is_open());
}

// Runs the gzip program in `directory` and gives its exit status.
int runGzip(const TempDir& directory, const std::string& arguments) {
  return std::system(("cd '" + directory.path().string() + "' && gzip " + arguments).c_str());
}

TEST(Gzip, AgreesWithTheGzipProgramBothWays) {
  const TempDir directory;
  if (runGzip(directory, "--version >/dev/null") != 0) GTEST_SKIP() << "no gzip program";
  const std::string large = repeated(kContent, 4);
  for (const std::string& content : {""s, "x"s, kContent, large}) {
    SCOPED_TRACE(content.size());
    {
      // The inner block destroys the writer before the gzip program looks at the file.
      ZRGzipOStream ours(utf16(directory.path() / "ours.gz"));
      for (const char byte : content) ours.put(byte);
    }
    // The program checks the CRC and the length that the trailer gives.
    ASSERT_EQ(runGzip(directory, "-t ours.gz"), 0);
    ASSERT_EQ(runGzip(directory, "-dc ours.gz >ours"), 0);
    EXPECT_TRUE(readFile(directory.path() / "ours") == content);

    directory.write("theirs", content);
    // Joins a member that stores the file name with one that, through -n, does not; together they
    // unpack to the content twice.
    ASSERT_EQ(runGzip(directory, "-1 -c theirs >theirs.gz && gzip -9 -n -c theirs >>theirs.gz"), 0);
    const auto path = directory.path() / "theirs.gz";
    const std::string twice = content + content;
    expectContentOver(readFile(path), GOOD, twice, GOOD,
                      [](std::istream& source) { return new ZRGzipIStream(source); });
    expectContent(twice, GOOD, [&] { return new ZRGzipIStream(path.c_str()); });
  }
}

TEST(GzipReader, RewindsASourceThatWasReadToItsEnd) {
  std::istringstream source(gzipByZlib("abc"));
  source.exceptions(std::ios::badbit);
  readAll(source);
  ZRGzipIStream stream(source);
  // Setting the mask throws at once if failbit is already set, so the constructor must have
  // cleared the state left by reading to the end. Later reads that hit the end must not let an
  // exception out either.
  source.exceptions(std::ios::failbit);
  EXPECT_EQ(readAll(stream), "abc");
  EXPECT_FALSE(stream.bad());
}

TEST(GzipWriter, TheFirstFlushFinishesOneMember) {
  const TempDir directory;
  const auto path = directory.path() / "x.gz";
  ZRGzipOStream stream(utf16(path));
  EXPECT_TRUE((stream << kContent << std::flush << std::flush).good());
  EXPECT_TRUE((stream << 'x').bad());

  // Twice the needed room, so that surplus output would show as a longer result.
  std::string bytes(2 * kContent.size(), '\0');
  gzFile file = gzopen(path.c_str(), "rb");
  EXPECT_FALSE(gzdirect(file));
  bytes.resize(gzread(file, bytes.data(), bytes.size()));
  // The writer is still open here. zlib reports an error on closing if the last read stopped
  // inside a member, so Z_OK shows that the flush wrote the end.
  EXPECT_EQ(gzclose(file), Z_OK);
  EXPECT_TRUE(bytes == kContent);
}

TEST(GzipWriter, AFailedTargetSetsTheBadFlag) {
  EXPECT_TRUE(ZRGzipOStream(u"/no/such/directory.gz").bad());
  // /dev/full opens normally and fails on writing, so the error first shows when data goes out.
  EXPECT_TRUE((ZRGzipOStream(u"/dev/full") << "a" << std::flush).bad());
  std::ostringstream target;
  ZRGzipOStream stream(target);
  target.setstate(std::ios::badbit);
  EXPECT_TRUE((stream << randomBytes(200'000)).bad());
}

}  // namespace
}  // namespace DAZodadeNS
