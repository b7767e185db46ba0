/*
 * Compares ZRMemStream, which keeps its bytes in blocks, with what a plain string would do, then
 * checks its sources, copies and temporary files. stepBoth() applies one random operation to the
 * stream and to a Model and stops at the first difference; small block sizes make the operations
 * cross block borders. Later tests pin down how far a source is read ahead, how a broken source
 * ends, and what happens when the content moves to a file.
 */
#include "dazodade/io/mem_stream.h"

#include <csignal>
#include <random>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

#include "tests/io/stream_checks.h"

namespace DAZodadeNS {
namespace {

using namespace std::literals;
using namespace test;

// A string with two positions does by definition what the blocks must do.
struct Model {
  void write(const std::string& bytes) {
    // Overwrites from the write position and appends what goes beyond the end: "xy" written at 3
    // into "abcd" gives "abcxy". It needs writing <= content.size(), or replace() throws;
    // stepBoth() keeps to that when it seeks and trims.
    content.replace(writing, bytes.size(), bytes);
    writing += bytes.size();
  }

  std::string content;
  size_t reading = 0;
  size_t writing = 0;
};

void stepBoth(ZRMemStream& stream, Model& model, std::mt19937& random) {
  auto& [content, reading, writing] = model;
  std::string text(1 + random() % 9, '\0');
  // With four letters, two of them line ends, searches often succeed and runs of line ends are
  // common.
  for (char& c : text) c = "ab\r\n"[random() % 4];
  const std::string pattern = text.substr(0, 3);
  // Reaches up to five beyond the end, so that seeks and trims outside the content are tried too.
  const size_t place = random() % (content.size() + 6);
  std::istringstream source(text);
  switch (random() % 12) {
    case 0:
      model.write(text);
      stream += text;
      break;
    case 1:
      model.write(text);
      EXPECT_EQ(stream.copyStream(source, 99), text.size());
      break;
    case 2:
      // A new source continues the content at its end, wherever the write position is.
      content += text;
      stream.setSource(new TrickleStream(text), true);
      break;
    case 3:
      ASSERT_EQ(stream.seekg(place).fail(), place > content.size());
      if (!stream.fail()) reading = place;
      break;
    case 4:
      // Unlike seekg(), seeking the write position past the end succeeds and fills the gap with
      // zero bytes.
      stream.seekp(writing = place);
      content.resize(std::max(content.size(), place));
      break;
    case 5: {
      const std::string expected = content.substr(reading, text.size());
      text.resize(stream.read(text.data(), text.size()).gcount());
      ASSERT_EQ(text, expected);
      reading += text.size();
    } break;
    case 6:
      ASSERT_EQ(stream.searchSeek(pattern.c_str()), content.find(pattern, reading) != content.npos);
      if (const size_t found = content.find(pattern, reading); found != content.npos)
        reading = found;
      break;
    case 7:
      // At the end content[reading] is the string's closing '\0', which `text` never contains, so
      // no skip is expected there.
      ASSERT_EQ(stream.skipSeek(text.data(), 1), content[reading] == text[0]);
      reading += content[reading] == text[0];
      break;
    case 8:
      stream.seekEOL();
      // Skips the rest of the line and the whole run of line ends after it: from 0 in "ab\r\n\ncd"
      // to 5. Without a line end both searches give npos, which the next line turns into the end.
      reading = content.find_first_not_of("\r\n", content.find_first_of("\r\n", reading));
      reading = std::min(reading, content.size());
      break;
    case 9:
      stream.trim(place);
      content.resize(std::min(content.size(), place));
      reading = std::min(reading, content.size());
      writing = std::min(writing, content.size());
      break;
    case 10:
      ASSERT_EQ(stream.unget().good(), reading > 0);
      reading -= reading > 0;
      break;
    default: {
      const char* data = nullptr;
      // The size of the piece depends on the blocks, so the model accepts any; it must be empty at
      // the end and nowhere else.
      const size_t size = stream.getBuffer(data);
      ASSERT_EQ(size == 0, reading == content.size());
      ASSERT_EQ(std::string_view(data, size), content.substr(reading, size));
      reading += size;
    }
  }
  // A read or seek that hit the end leaves the stream failed, and the next step would then do
  // nothing.
  stream.clear();
}

TEST(MemStream, BehavesLikeAStringWhateverTheBlockSize) {
  std::mt19937 random(1);
  for (const size_t blockSize : {0, 1, 2, 3, 7, 16}) {
    ZRMemStream stream(nullptr, blockSize);
    for (int round = 0; round < 60; ++round) {
      Model model;
      for (int step = 0; step < 50; ++step)
        ASSERT_NO_FATAL_FAILURE(stepBoth(stream, model, random));
      ASSERT_EQ(stream.tellg(), model.reading);
      ASSERT_EQ(stream.tellp(), model.writing);
      std::string content;
      stream.appendToString(content);
      ASSERT_EQ(content, model.content);
      // Empties the stream for the next round, which starts with a new Model.
      stream.remove();
    }
  }
}

TEST(MemStream, ChecksumDoesNotDependOnTheBlockSize) {
  for (const size_t blockSize : {1, 3, 4, 6, 8192}) {
    ZRMemStream stream(nullptr, blockSize);
    // Adds big-endian 32-bit words modulo 2^32, the last one filled up with zeros: 00010203 +
    // FFFFFFFF = 00010202, + 10000001 = 10010203, + 04000000 = 14010203.
    stream += "\0\1\2\3\xFF\xFF\xFF\xFF\x10\0\0\1\4"s;
    EXPECT_EQ(stream.calcOTFTableChecksum(), 0x14010203u) << blockSize;
  }
}

TEST(MemStream, ReadsNoFurtherAheadAndKeepsNoMoreThanItMust) {
  const std::string bytes = randomBytes(100);
  TrickleStream source(bytes, 1);
  ZRMemStream stream(&source, 10);
  stream.seekg(25);
  // Position 25 lies in the third block of 10, so 30 bytes are fetched. abandonBuffer() then drops
  // the two blocks before it, and positions count from the new start: 25 - 20 = 5.
  EXPECT_EQ(source.delivered(), 30u);
  stream.abandonBuffer();
  EXPECT_EQ(stream.tellg(), 5);
  stream.setKeepMemory(false);
  EXPECT_EQ(readAll(stream), bytes.substr(25));
  EXPECT_LE(stream.length(), 20u);
}

TEST(MemStream, ABrokenSourceEndsItBad) {
  const std::string bytes = randomBytes(9000);
  const auto open = [&] { return new TrickleStream(bytes, 1, TrickleStream::BREAKS); };
  expectContent(bytes, BAD, [&] { return new ZRMemStream(*open()); });
  expectContent(bytes, BAD, [&] {
    ZRMemStream stream(open(), 100, true);
    // What follows the broken source must not be joined on as if nothing were absent. The bad end
    // also has to survive the move to a file and the copy.
    stream.setSource(new std::istringstream("behind the gap"), true);
    stream.changeTempBuffer();
    return new ZRMemStream(stream);
  });
}

TEST(MemStream, ReadsAReferenceDirectlyUntilItNeedsBlocks) {
  auto* source = new std::istringstream("abcdef");
  ZRMemStream stream(*source);
  EXPECT_EQ(stream.get(), 'a');
  EXPECT_EQ(stream.length(), 6u);
  // length() has found all six bytes without moving the source, whose next byte is still 'b'.
  EXPECT_EQ(source->get(), 'b');
  stream.resetBuffer();
  EXPECT_EQ(readAll(stream), "abcdef");

  ZRMemStream searched(*new std::istringstream("abcabc"));
  searched.get();
  // The search starts after the 'a' already read, so it finds the second "ab", not the first.
  EXPECT_TRUE(searched.searchSeek("ab"));
  EXPECT_EQ(readAll(searched), "abc");
}

TEST(MemStream, CopiesContentAndPositions) {
  ZRMemStream original;
  original.writeStr("abcdef").seekp(4);
  original.seekg(2);
  ZRMemStream copy(original);
  copy << 'X';
  EXPECT_EQ(readAll(copy), "cdXf");
  ZRMemStream assigned;
  assigned += "12";
  // Assignment does not replace: the whole of `original` is written after the "12" already there.
  assigned = original;
  EXPECT_EQ(readAll(assigned.begin()), "12abcdef");
  EXPECT_EQ(readAll(original), "cdef");
}

size_t spillFileCount() {
  char prefix[32];
  // The process number keeps other running tests out of the count, and the underscore keeps 123
  // from matching 1234.
  std::snprintf(prefix, sizeof prefix, "ZRMem%03x_", getpid());
  size_t count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(utf8(ZRTempFile::getTempDirectory())))
    count += entry.path().filename().string().starts_with(prefix);
  return count;
}

TEST(MemStream, SpillsItsWholeContentToAFile) {
  const std::string bytes = randomBytes(20'000);
  expectContent(bytes, GOOD, [&] {
    auto* stream = new ZRMemStream(new TrickleStream(bytes), 8192, true);
    stream->seekg(9000);
    stream->changeTempBuffer();
    EXPECT_EQ(spillFileCount(), 1u);
    // Just 9000 bytes were asked for, but moving to a file draws in the rest of the source.
    EXPECT_EQ(stream->length(), bytes.size());
    return stream;
  });
  EXPECT_EQ(spillFileCount(), 0u);

  ZRMemStream stream;
  stream.append(bytes).changeTempBuffer();
  EXPECT_EQ(readAll(stream.erase().writeStr("new")), "new");
}

TEST(MemStream, KeepsItsContentWhenTheFileCannotBeWritten) {
  const std::string bytes = randomBytes(20'000);
  ZRMemStream stream;
  stream += bytes;
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  const rlimit small{19'999, usual.rlim_max};
  // The limit is one byte too small for the content. Unless SIGXFSZ is ignored, the write that
  // exceeds it would end the process instead of failing.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  stream.changeTempBuffer();
  setrlimit(RLIMIT_FSIZE, &usual);
  EXPECT_TRUE(readAll(stream) == bytes);
  EXPECT_EQ(spillFileCount(), 0u);
}

}  // namespace
}  // namespace DAZodadeNS
