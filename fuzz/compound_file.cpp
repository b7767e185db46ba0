// Compound files and their property sets.

#include <sstream>

#include "fuzz/fuzz.h"

namespace DAZodadeNS::fuzz {
namespace {

void readProperties(ZROleCompFile& file) {
  ZROleSummaryInformation summary;
  summary.initSummaryInformation(&file);
  ZRValue value;
  for (uint32_t id = 0; id <= ZROleSummaryInformation::SECURITY; ++id)
    summary.getProperty(id, value);
  std::vector<UnicodeString> links;
  // The same object moves on to the second property set, so the ids above must be read before this
  // call.
  summary.initDocumentSummaryInformation(&file);
  summary.getHyperLinks(links);
}

void readEntry(ZROleCompFile& file, int32_t index) {
  ZRCStr name(file.getDirInfo(index)->getName());
  // A path of one part, the bare name, whichever storage the entry lies in.
  const ZROleDirPath path = {1, {name}};
  file.OLEcloseStream(file.OLEopenObject(&path));

  ZROleCompStream stream(&file);
  if (!stream.GetStreamChain(index)) return;
  ZROleStream in(&stream);
  const std::string bytes = readSome(in);
  // After readSome(), good() means that its cap stopped the reading and bad() that a read failed.
  // Otherwise the end was reached, and the bytes must number what the stream reports.
  require(in.good() || in.bad() || std::ssize(bytes) == stream.GetStreamSize(),
          "a stream that ends well is whole");
  stream.OLEseek(1, SEEK_END);
}

}  // namespace

void run(std::string_view input) {
  constexpr int32_t kMostEntries = 32;
  std::istringstream source{std::string(input)};
  ZROleCompFile::detectOLEDocument(source);
  ZRWqStreamIOobj io(&source);
  ZROleCompFile file;
  if (!file.OLEopen(&io)) return;
  readProperties(file);
  // Bounds the work, however many entries the directory claims to have.
  for (int32_t i = 0; i < kMostEntries && i < file.getDirCount(); ++i) readEntry(file, i);
}

}  // namespace DAZodadeNS::fuzz
