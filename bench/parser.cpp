/*
 * Compares pulling events through ZRXmlParser with Expat's callbacks on the same bytes; both sides
 * count start tags as their summary. A report then pulls books of growing size from a stream that
 * supplies them piece by piece, to show how speed and peak heap change with the length.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <dazodade/dazodade.h>
#include <expat.h>

#include "bench/bench.h"

namespace bench {
namespace {

using namespace DAZodadeNS;

// Returns the number of elements.
uint64_t pull(std::istream& in) {
  const ZRPtr<ZRXmlParser> parser = ZRXmlUtil::createXmlParser();
  // Expat reads no DTD that a document names either.
  parser->setFeature(ZRXmlParser::IGNORE_EXTERNAL_DTD, true);
  parser->setInput(in, u"", u"");
  uint64_t elements = 0;
  for (auto event = parser->next(); event != ZRXmlParser::END_DOCUMENT; event = parser->next()) {
    // Texts, names and attribute values are fetched and kept from the optimizer, so that the time
    // includes handing them out.
    if (event == ZRXmlParser::TEXT) benchmark::DoNotOptimize(parser->getText().length());
    if (event != ZRXmlParser::START_TAG) continue;
    ++elements;
    benchmark::DoNotOptimize(parser->getName());
    for (int i = 0, count = parser->getAttributeCount(); i < count; ++i)
      benchmark::DoNotOptimize(parser->getAttributeValue(i).length());
  }
  return elements;
}

uint64_t pushWithExpat(const std::string& bytes) {
  uint64_t elements = 0;
  XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
  XML_SetUserData(parser, &elements);
  XML_SetElementHandler(
      parser, [](void* count, const char*, const char**) { ++*static_cast<uint64_t*>(count); },
      [](void*, const char*) {});
  // Without a handler Expat would not deliver the text at all; an empty one makes it do that work.
  XML_SetCharacterDataHandler(parser, [](void*, const char*, int) {});
  XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  XML_ParserFree(parser);
  return elements;
}

// A book of any length that takes no memory. It can look at the heap now and then, which is slow.
class EndlessBook : public std::streambuf {
public:
  // Members are initialised in the order of their declaration, so chapter_ is ready when its size
  // is used here, and chaptersLeft_ when watchEvery_ is computed. With 160 chapters watchEvery_ is
  // 10; below 16 chapters it is 0, which also turns watching off.
  EndlessBook(size_t size, bool watchHeap)
      : chaptersLeft_(size / chapter_.size()), watchEvery_(watchHeap ? chaptersLeft_ / kLooks : 0) {
    show(kBookStart);
  }

  size_t peakHeap() const { return peakHeap_; }

private:
  static constexpr size_t kLooks = 16;

  void show(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }

  int_type underflow() override {
    // The start of the buffer tells which text was shown last, so calls after the end keep
    // returning eof.
    if (eback() == kBookEnd.data()) return traits_type::eof();
    if (watchEvery_ && chaptersLeft_ % watchEvery_ == 0)
      peakHeap_ = std::max(peakHeap_, heapInUse());
    // With no chapter left the decrement wraps around, but kBookEnd is then showing and the check
    // above returns before the count is used again.
    show(chaptersLeft_-- > 0 ? chapter_ : kBookEnd);
    return traits_type::to_int_type(*gptr());
  }

  std::string chapter_ = bookChapter(0);
  size_t chaptersLeft_;
  size_t watchEvery_;
  size_t peakHeap_ = 0;
};

double secondsToPull(size_t size) {
  EndlessBook book(size, false);
  std::istream in(&book);
  const auto start = std::chrono::steady_clock::now();
  pull(in);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t heapToPull(size_t size) {
  EndlessBook book(size, true);
  std::istream in(&book);
  // Taken after the book has built its chapter, so that the chapter's own memory is not counted.
  const size_t before = heapInUse();
  pull(in);
  return book.peakHeap() - before;
}

void reportScaling() {
  std::printf("\n%-48s %9s  %s\n", "Pulling a book of", "MB/s", "Peak heap");
  for (size_t megabytes = 1; megabytes <= 256; megabytes *= 4) {
    const size_t heap = heapToPull(megabytes * kMegabyte);
    const double speed = static_cast<double>(megabytes) / secondsToPull(megabytes * kMegabyte);
    std::printf("%-48s %9.0f  %zu KB\n", (std::to_string(megabytes) + " MB").c_str(), speed,
                heap / 1024);
  }
}

}  // namespace

void addParser(Table& table) {
  for (const Input& input : xmlInputs()) {
    const auto ours = [&input] {
      MemoryStream in(input.bytes);
      return pull(in);
    };
    table.contests.push_back({"pull events: " + input.name, "Expat", input.bytes.size(), ours,
                              [&input] { return pushWithExpat(input.bytes); }});
  }
  table.reports.emplace_back(reportScaling);
}

}  // namespace bench
