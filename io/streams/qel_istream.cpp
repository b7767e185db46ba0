#include "dazodade/io/qel_stream.h"
#include "dazodade/io/uri.h"
#include "dazodade/values/util.h"

#include "foundation/text.h"
#include "io/streams/stream_util.h"
#include "platform/qel.h"

namespace DAZodadeNS {
namespace {

using platform::QelContext;
using platform::QelVerdict;

constexpr size_t kPutBackSize = 16;
// Roomy enough that a block of input is converted in one step.
constexpr size_t kBlockSize = 12288;
constexpr size_t kSampleSize = 2048;
constexpr size_t kOpeningSize = 128;

// Bytes that are not text from their opening on are no text, whatever comes later.
bool detect(std::string_view sample, UnicodeString& encoding, bool& bom) {
  platform::QelDetection detection;
  detection.sample = sample;
  if (sample.empty() || platform::qelDetect(detection) != QelVerdict::FOUND) return false;
  encoding = fromUtf8(detection.encoding);
  bom = detection.byteOrderMark;
  detection.sample = sample.substr(0, kOpeningSize);
  return sample.size() <= kOpeningSize || platform::qelDetect(detection) != QelVerdict::NOT_TEXT;
}

}  // namespace

ZRQelIStreamBuf::ZRQelIStreamBuf(std::istream* source, const char* encoding)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize), source_(source) {
  if (!source) return;
  if (encoding)
    init(ZRCStr(encoding), true);
  else
    initByDetection();
  sgetc();
}

ZRQelIStreamBuf::~ZRQelIStreamBuf() {
  if (context_) platform::qelClose(*context_);
}

bool ZRQelIStreamBuf::init(const UnicodeString& encoding, bool bom) {
  auto context = std::make_unique<QelContext>();
  ZRCStr name = ZRUtil::getCanonicalEncoding(encoding);
  if (platform::qelOpenTarget(*context, {}, "UTF-16") &&
      platform::qelSetSource(*context, {.byteOrderMark = bom}, name))
    context_ = std::move(context);
  return is_open();
}

// The sample is the first input of a source that cannot be read again.
void ZRQelIStreamBuf::initByDetection() {
  const std::string_view sample(inputBlock_.data(),
                                readFrom(*source_, inputBlock_.data(), kSampleSize));
  const bool isRewound = !isBroken() && rewindSource(*source_);
  UnicodeString encoding;
  bool bom = false;
  if (detect(sample, encoding, bom) && init(encoding, bom) && !isRewound) context_->input = sample;
}

size_t ZRQelIStreamBuf::produce(char* target, size_t room) {
  if (!is_open()) return 0;
  QelContext& context = *context_;
  context.output = {target, room};
  do {
    if (context.status == QelContext::FAILED) return 0;
    if (context.status == QelContext::DONE && context.input.empty()) {
      if (context.flush) return 0;
      context.input = {inputBlock_.data(), readFrom(*source_, inputBlock_.data(), kInputSize)};
      context.flush = context.input.size() < kInputSize;
    }
    platform::qelConvert(context);
    if (context.status == QelContext::FAILED) setBroken();
  } while (context.outputCount == 0);
  return context.outputCount;
}

bool ZRQelIStream::detectEncoding(std::istream* stream, UnicodeString& encoding, bool& bom) {
  if (!stream) return false;
  char sample[kSampleSize];
  const auto size = static_cast<size_t>(stream->read(sample, kSampleSize).gcount());
  stream->clear();
  stream->seekg(0);
  return detect({sample, size}, encoding, bom);
}

bool ZRQelIStream::detectEncoding(const char* path, UnicodeString& encoding, bool& bom) {
  const std::unique_ptr<std::istream> stream(
      ZRUri(ZRCStr(path), ZRUri::URISTR_DETECT).getIStream());
  return detectEncoding(stream.get(), encoding, bom);
}

void ZRQelIStream::setQelTablePath(const UnicodeString& path) {
  if (!path.isEmpty()) platform::qelSetTableDirectory(ZRCStr(path));
}

}  // namespace DAZodadeNS
