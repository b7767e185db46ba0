/*
 * Runs zlib over spans of memory for both compression and decompression. Inflater and Deflater
 * each own a z_stream from constructor to destructor, and both hand it to run(), which feeds it,
 * moves the input forward and turns zlib's result into a status. A caller repeats its call with
 * fresh output or input, as the status asks.
 */
#include "values/zlib_stream.h"

#include "foundation/numeric.h"

namespace DAZodadeNS {
namespace {

// The oldest version whose interface this code needs.
constexpr char kZlibVersion[] = "1.2.5";

// `work` is told whether zlib has been given all of the input: it counts in 32 bits, and a span may
// be longer. A stream that failed to initialise makes every call fail.
template <class Work>
ZlibStep run(z_stream& stream, std::span<const char>& input, std::span<char> output, Work work) {
  size_t produced = 0;
  while (produced < output.size()) {
    // Input too long for uInt goes in over several rounds. Until the rest fits in one, `work`
    // hears false, and so finish() holds back Z_FINISH.
    const auto offered = saturatingCast<uInt>(input.size());
    const auto room = saturatingCast<uInt>(output.size() - produced);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = offered;
    stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
    stream.avail_out = room;
    const int result = work(offered == input.size());
    input = input.subspan(offered - stream.avail_in);
    produced += room - stream.avail_out;

    if (result == Z_STREAM_END) return {ZlibStep::FINISHED, produced};
    // Z_BUF_ERROR only says that zlib could make no progress with these buffers, so the checks
    // below decide what it means.
    if (result != Z_OK && result != Z_BUF_ERROR) return {ZlibStep::FAILED, produced};
    // Tested before the input, since zlib may still hold output after taking the last byte.
    // Reporting NEEDS_INPUT here would hide it.
    if (stream.avail_out == 0) continue;
    if (input.empty()) return {ZlibStep::NEEDS_INPUT, produced};
    // There was both room and input, yet nothing moved, so another round would loop for ever.
    if (result == Z_BUF_ERROR) return {ZlibStep::FAILED, produced};
  }
  return {ZlibStep::OUTPUT_FULL, produced};
}

}  // namespace

Inflater::Inflater(ZlibWrapper wrapper) {
  inflateInit2_(&stream_, static_cast<int>(wrapper), kZlibVersion, sizeof stream_);
}

Inflater::~Inflater() {
  inflateEnd(&stream_);
}

ZlibStep Inflater::inflate(std::span<const char>& input, std::span<char> output) {
  return run(stream_, input, output, [&](bool /*all*/) { return ::inflate(&stream_, Z_NO_FLUSH); });
}

void Inflater::reset() {
  inflateReset(&stream_);
}

Deflater::Deflater(ZlibWrapper wrapper, int memoryLevel) {
  deflateInit2_(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, static_cast<int>(wrapper), memoryLevel,
                Z_DEFAULT_STRATEGY, kZlibVersion, sizeof stream_);
}

Deflater::~Deflater() {
  deflateEnd(&stream_);
}

ZlibStep Deflater::deflate(std::span<const char>& input, std::span<char> output) {
  return run(stream_, input, output, [&](bool /*all*/) { return ::deflate(&stream_, Z_NO_FLUSH); });
}

ZlibStep Deflater::finish(std::span<const char>& input, std::span<char> output) {
  return run(stream_, input, output,
             [&](bool all) { return ::deflate(&stream_, all ? Z_FINISH : Z_NO_FLUSH); });
}

}  // namespace DAZodadeNS
