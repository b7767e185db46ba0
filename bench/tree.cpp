#include <atomic>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

#include <dazodade/dazodade.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include "bench/bench.h"

namespace bench {
namespace {

using namespace DAZodadeNS;

using PeerTree = std::shared_ptr<xmlDoc>;

enum Syntax { XML, HTML };

ZRPtr<ZRDocument> load(const std::string& bytes, Syntax syntax) {
  ZRPtr<ZRDocument> document = new ZRDocument;
  if (syntax == HTML) {
    document->getParser()->setParserType(NAME_HTML, NAME_HTML);
    // Real pages have stray end tags, which the peer forgives too.
    document->getParser()->setCallbackError([](const ZRError&, void*) {}, nullptr);
  }
  MemoryStream in(bytes);
  document->load(in);
  return document;
}

PeerTree loadWithPeer(const std::string& bytes, Syntax syntax) {
  const auto read = syntax == HTML ? htmlReadMemory : xmlReadMemory;
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  return {read(bytes.data(), static_cast<int>(bytes.size()), "", nullptr, options), xmlFreeDoc};
}

// A summary that takes no time to speak of, and that a load which stopped early would miss.
uint64_t childElementsOfRoot(const ZRDocument& document) {
  uint64_t count = 0;
  for (ZRNode* node = document.getDocumentElement()->getFirstChild(); node;
       node = node->getNextSibling())
    count += node->isElementNode();
  return count;
}

void addLoading(Table& table, const Input& input, Syntax syntax) {
  table.contests.push_back(
      {(syntax == HTML ? "load and free HTML: " : "load and free a tree: ") + input.name, "libxml2",
       input.bytes.size(),
       [&input, syntax] { return childElementsOfRoot(*load(input.bytes, syntax)); },
       [&input, syntax] {
         return xmlChildElementCount(xmlDocGetRootElement(loadWithPeer(input.bytes, syntax).get()));
       }});
}

// Both write into the same stream, which has its memory from the runs before.
void addSaving(Table& table, const Input& input) {
  const auto out = std::make_shared<std::ostringstream>();
  const auto wroteAll = [out, &input] {
    return static_cast<size_t>(out->tellp()) > input.bytes.size() / 2;
  };
  const auto ours = [=, document = load(input.bytes, XML)] {
    document->save(out->seekp(0), nullptr, u"UTF-8");
    return wroteAll();
  };
  const auto peer = [=, tree = loadWithPeer(input.bytes, XML)] {
    const auto write = [](void* stream, const char* bytes, int count) {
      return static_cast<std::ostream*>(stream)->write(bytes, count) ? count : -1;
    };
    xmlSaveCtxt* saver = xmlSaveToIO(write, nullptr, &out->seekp(0), "UTF-8", 0);
    xmlSaveDoc(saver, tree.get());
    xmlSaveClose(saver);
    return wroteAll();
  };
  table.contests.push_back(
      {"save a tree: " + input.name, "libxml2", input.bytes.size(), ours, peer});
}

void addThreads(Table& table) {
  constexpr size_t kDocuments = 4;
  static const std::string bytes = foreignDocument(2 * kMegabyte);
  const auto loadOn = [](size_t threadCount) {
    std::atomic<uint64_t> elements = 0;
    std::vector<std::jthread> threads(threadCount);
    for (std::jthread& thread : threads)
      thread = std::jthread([&] {
        for (size_t i = 0; i < kDocuments / threadCount; ++i)
          elements += childElementsOfRoot(*load(bytes, XML));
      });
    threads.clear();
    return elements.load();
  };
  table.contests.push_back({"four threads loading names that are not built in", "one thread",
                            kDocuments * bytes.size(), [=] { return loadOn(kDocuments); },
                            [=] { return loadOn(1); }});
}

template <class Load>
double megabytesHeldBy(Load loadTree) {
  const size_t before = heapInUse();
  const auto tree = loadTree();
  return static_cast<double>(heapInUse() - before) / kMegabyte;
}

void reportHeap() {
  std::printf("\n%-48s %9s  %-10s %9s %8s\n", "Heap held by the tree", "MB", "Peer", "MB", "Ratio");
  for (const Input& input : xmlInputs()) {
    const double ours = megabytesHeldBy([&] { return load(input.bytes, XML); });
    const double peer = megabytesHeldBy([&] { return loadWithPeer(input.bytes, XML); });
    std::printf("%-48s %9.1f  %-10s %9.1f %6.2f x\n", input.name.c_str(), ours, "libxml2", peer,
                ours / peer);
  }
}

}  // namespace

void addTree(Table& table) {
  for (const Input& input : xmlInputs()) addLoading(table, input, XML);
  for (const Input& input : xmlInputs()) addSaving(table, input);
  for (const Input& input : htmlInputs()) addLoading(table, input, HTML);
  addThreads(table);
  table.reports.emplace_back(reportHeap);
}

}  // namespace bench
