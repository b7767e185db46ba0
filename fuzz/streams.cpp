// gzip, raw deflate and the text streams.

#include <iterator>
#include <sstream>

#include "fuzz/fuzz.h"

namespace DAZodadeNS::fuzz {
namespace {

// The number of entries must stay a power of two, since run() passes it to take(): 16 names use
// four bits.
constexpr const char* kEncodings[] = {
    nullptr,  "UTF-8",       "UTF-16",     "UTF-16BE",    "UTF-32",    "Shift_JIS",
    "EUC-JP", "ISO-2022-JP", "ChineseGBK", "ChineseBIG5", "KoreanKSC", "GB18030",
    "UTF-7",  "ISO-2022-KR", "KOI8-R",     "US-ASCII",
};

void decompress(const std::string& bytes) {
  std::istringstream source(bytes);
  ZRGzipIStream gzip(source);
  readSome(gzip);
  ZRInflaterStream raw(bytes.data(), bytes.size(), false);
  readSome(raw);
  std::ostringstream out;
  ZRUtil::inflate(out, bytes.data(), bytes.size());
}

void compress(const std::string& bytes) {
  std::stringstream compressed;
  // The temporary is destroyed at the end of this statement, so the compressor is gone before the
  // reading begins.
  ZRGzipOStream(compressed) << bytes;
  ZRGzipIStream in(compressed);
  // Only a prefix is asked for, because readSome() stops soon after 2^18 bytes and a longer input
  // comes back cut.
  require(bytes.starts_with(readSome(in)) && !in.bad(), "what is compressed comes back");
}

void decode(const std::string& bytes, const char* encoding) {
  std::istringstream source(bytes), sameSource(bytes);
  ZRQelIStream qel(&source, encoding);
  // readSome() takes blocks of 5000 bytes, an even number, so its cap cannot split a code unit.
  require(readSome(qel).size() % sizeof(char16_t) == 0, "text is whole code units");
  ZRICUIStream icu(&sameSource, encoding);
  readSome(icu);
}

void encode(const std::string& units, const char* encoding, Switches& switches) {
  // About half the input, so that the limit often cuts in: 10 bytes give 6, too few for five
  // UTF-16 units. The 1 keeps it above zero for empty input.
  const size_t limit = units.size() / 2 + 1;
  std::ostringstream target;
  {
    const auto lineEnds = static_cast<ZRQelOStreamBuf::LF_CONVERT>(switches.take(4));
    // The length's remainders supply two more settings without using up switches.
    ZRQelOStream out(&target, encoding, units.size() % 2, lineEnds, units.size() % 3);
    out.setLimit(limit);
    out << units;
  }
  // Measured after the block above has destroyed the writer, so whatever it writes on destruction
  // counts too.
  require(target.str().size() <= limit, "the writer keeps to its limit");
}

}  // namespace

void run(std::string_view input) {
  Switches switches(input);
  const std::string bytes(input);
  const unsigned job = switches.take(4);
  const char* encoding = kEncodings[switches.take(std::size(kEncodings))];
  switch (job) {
    case 0: return decompress(bytes);
    case 1: return decode(bytes, encoding);
    case 2: return encode(bytes, encoding, switches);
    default: return compress(bytes);
  }
}

}  // namespace DAZodadeNS::fuzz
