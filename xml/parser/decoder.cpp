/*
 * Fills one block of bytes from a stream, decodes it to UTF-16 and folds line ends in the caller's
 * buffer. read() decodes what is pending and fetches more until a unit comes out or the source
 * ends; next_ and end_ bound the pending bytes. Once a converter starts, its output takes the
 * place of the source and is decoded as UTF-16LE. giveBack() replays the latest block from its
 * bytes, so it must come before anything else fetches.
 */
#include "xml/parser/decoder.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <utility>

#include "dazodade/io/icu_stream.h"
#include "dazodade/io/qel_stream.h"

#include "xml/parser/lanes.h"

namespace DAZodadeNS::markup {
namespace {

constexpr char16_t kNextLine = 0x85;
constexpr char16_t kLineSeparator = 0x2028;

// Takes what the stream has at hand. A read() would wait for a slow source to fill the block, and
// forget the bytes it has got if the source then broke.
size_t readSome(std::istream& stream, char* out, size_t size) {
  if (!stream.good() || stream.peek() == std::istream::traits_type::eof()) return 0;
  if (const std::streamsize count = stream.readsome(out, size)) return count;
  // An unbuffered source can show a byte to peek() and still report none at hand. Reading that one
  // keeps 0 for the end or a failure. `size` must be at least 1.
  return stream.read(out, 1).gcount();
}

std::unique_ptr<std::istream> openConverter(std::istream& source, const UnicodeString& name) {
  ZRCStr narrowName(name);
  if (auto qel = std::make_unique<ZRQelIStream>(&source, narrowName.c_str()); qel->is_open())
    return qel;
  if (auto icu = std::make_unique<ZRICUIStream>(&source, narrowName.c_str()); icu->is_open())
    return icu;
  return nullptr;
}

}  // namespace

// A converter stream, and what it reads: the bytes that were fetched before it came, then the rest.
class Decoder::Converter : private std::streambuf {
public:
  Converter(Bytes fetched, std::istream& rest, const UnicodeString& name) : rest_(rest) {
    setg(block_, block_, std::copy(fetched.begin(), fetched.end(), block_));
    output_ = openConverter(input_, name);
    // A stream without a buffer has badbit set from the start, so an unknown name gives no text
    // and makes isBroken() true.
    if (!output_) output_ = std::make_unique<std::istream>(nullptr);
  }

  /// UTF-16LE.
  std::istream& output() const { return *output_; }

private:
  int_type underflow() override {
    setg(block_, block_, block_ + readSome(rest_, block_, sizeof block_));
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

  std::istream& rest_;
  char block_[kBlockSize];
  // Declared before output_, which reads from it and so must be destroyed first.
  std::istream input_{this};
  std::unique_ptr<std::istream> output_;
};

Decoder::Decoder(std::istream& stream) : stream_(stream) {}

Decoder::~Decoder() = default;

bool Decoder::canConvert(const UnicodeString& name) {
  std::istringstream nothing;
  return openConverter(nothing, name) != nullptr;
}

Signature Decoder::detect() {
  while (pending().size() < Signature::kLongest && !hasEnded_) fetch();
  const Signature signature =
      detectSignature(pending(), usesConverter() ? std::nullopt : std::optional(encoding_));
  next_ += signature.markLength;
  // If nothing is recognised, the encoding or converter set earlier stays in force.
  if (signature.encoding != Encoding::UNKNOWN) {
    encoding_ = signature.encoding;
    converterName_.remove();
    hasByteOrderMark_ = signature.markLength > 0;
  }
  return signature;
}

size_t Decoder::read(char16_t* out) {
  if (usesConverter() && !converter_) startConverter();
  for (;; fetch()) {
    // Saved anew after each fetch(), since that moves the bytes.
    latestBlock_ = {next_, 0, isAfterCr_};
    const Decoded decoded = decode(encoding_, pending(), hasEnded_, out);
    next_ += decoded.bytes;
    latestBlock_.units = normalizeLineEnds(out, decoded.units);
    if (latestBlock_.units > 0 || hasEnded_) return latestBlock_.units;
  }
}

// Characters differ in their number of bytes and CR LF gives one unit, so the place is found by
// decoding again from the start of the block. For "a", CR, LF, "b" in a one-byte encoding,
// giveBack(1) keeps 2 of 3 units: it stops behind the CR with isAfterCr_ set, and the next read()
// drops the LF and gives "b".
void Decoder::giveBack(size_t units) {
  if (units == 0) return;
  const size_t kept = latestBlock_.units - units;
  next_ = latestBlock_.start;
  isAfterCr_ = latestBlock_.isAfterCr;
  for (latestBlock_.units = 0; latestBlock_.units < kept;) {
    char16_t character[U16_MAX_LENGTH];
    const Decoded decoded = decodeFirst(encoding_, pending(), character);
    next_ += decoded.bytes;
    if (!absorbs(character[0])) latestBlock_.units += decoded.units;
  }
}

bool Decoder::isBroken() const {
  return stream_.bad() || (converter_ && converter_->output().bad());
}

void Decoder::fetch() {
  const Bytes leftOver = pending();
  std::memmove(bytes_, leftOver.data(), leftOver.size());
  next_ = 0;
  end_ = leftOver.size();
  const size_t count = readSome(converter_ ? converter_->output() : stream_,
                                reinterpret_cast<char*>(bytes_ + end_), kBlockSize - end_);
  end_ += count;
  hasEnded_ = count == 0;
}

void Decoder::startConverter() {
  converter_ = std::make_unique<Converter>(pending(), stream_, converterName_);
  encoding_ = Encoding::UTF_16LE;
  next_ = end_ = 0;
  // The source may have ended, but the converter still holds the bytes copied above.
  hasEnded_ = false;
}

// Whether `unit`, which comes next, is the second half of a line end.
bool Decoder::absorbs(char16_t unit) {
  // An absorbed LF clears the flag, so CR LF LF gives two line ends, not one.
  const bool wasAfterCr = std::exchange(isAfterCr_, unit == u'\r');
  return wasAfterCr && (unit == u'\n' || (isXml11_ && unit == kNextLine));
}

size_t Decoder::normalizeLineEnds(char16_t* units, size_t count) {
  // findFirstOf() is given no end, so the sentinel has to stop it there.
  std::fill_n(units + count, kPadding, kSentinel);
  const char16_t* const end = units + count;
  char16_t* out = units;
  for (const char16_t* in = units; in != end;) {
    if (!isXml11_ && !isAfterCr_) {
      const char16_t* stop = findFirstOf(in, '\r');
      out = out == in ? out + (stop - in) : std::copy(in, stop, out);
      if ((in = stop) == end) break;
    }
    const char16_t unit = *in++;
    if (absorbs(unit)) continue;
    const bool endsLine = isAfterCr_ || (isXml11_ && (unit == kNextLine || unit == kLineSeparator));
    *out++ = endsLine ? u'\n' : unit;
  }
  return out - units;
}

}  // namespace DAZodadeNS::markup
