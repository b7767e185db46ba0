// ZRUtil: whole buffers through zlib.

#include <ostream>

#include "dazodade/values/util.h"

#include "values/zlib_stream.h"

namespace DAZodadeNS {
namespace {

constexpr size_t kChunkSize = 4096;

// The status is looked at only after the chunk has been written, so output from earlier steps, and
// from the failing one, may already be in `out` when this returns false. Only OUTPUT_FULL leads to
// another round; of the other statuses, FINISHED alone counts as success.
template <class Coder, class Operation>
bool writeAll(std::ostream& out, const void* data, size_t length, Coder coder,
              Operation operation) {
  std::span<const char> input(static_cast<const char*>(data), length);
  char chunk[kChunkSize];
  for (;;) {
    const ZlibStep step = (coder.*operation)(input, std::span(chunk));
    if (!out.write(chunk, static_cast<std::streamsize>(step.produced))) return false;
    if (step.status != ZlibStep::OUTPUT_FULL) return step.status == ZlibStep::FINISHED;
  }
}

}  // namespace

bool ZRUtil::inflate(std::ostream& out, const void* data, size_t length) {
  return writeAll(out, data, length, Inflater(ZlibWrapper::ZLIB), &Inflater::inflate);
}

// Differs from inflate() only in the wrapper: RAW is for deflate data that has no zlib header and
// checksum around it.
bool ZRUtil::inflate2(std::ostream& out, const void* data, size_t length) {
  return writeAll(out, data, length, Inflater(ZlibWrapper::RAW), &Inflater::inflate);
}

bool ZRUtil::deflate(std::ostream& out, const void* data, size_t length) {
  return writeAll(out, data, length, Deflater(ZlibWrapper::ZLIB), &Deflater::finish);
}

}  // namespace DAZodadeNS
