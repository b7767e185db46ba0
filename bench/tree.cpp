#include <atomic>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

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
  } else {
    // The peer reads no DTD that a document names either, and the locale data's is not beside it.
    document->getParser()->setFeature(ZRXmlParser::IGNORE_EXTERNAL_DTD, true);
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

// Our tree keeps neither the DTD nor comments, so the peer's loses them too, to write the same.
PeerTree loadToSave(const std::string& bytes) {
  PeerTree tree = loadWithPeer(bytes, XML);
  std::vector<xmlNode*> dropped, open = {reinterpret_cast<xmlNode*>(tree.get())};
  while (!open.empty()) {
    const xmlNode* parent = open.back();
    open.pop_back();
    for (xmlNode* child = parent->children; child; child = child->next) {
      if (child->type == XML_DTD_NODE || child->type == XML_COMMENT_NODE) dropped.push_back(child);
      if (child->type == XML_ELEMENT_NODE) open.push_back(child);
    }
  }
  for (xmlNode* node : dropped) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
  return tree;
}

void saveOurs(ZRDocument& document, std::ostream& out) {
  document.save(out, nullptr, u"UTF-8");
}

void saveWithPeer(xmlDoc* tree, std::ostream& out) {
  const auto write = [](void* stream, const char* bytes, int count) {
    return static_cast<std::ostream*>(stream)->write(bytes, count) ? count : -1;
  };
  xmlSaveCtxt* saver = xmlSaveToIO(write, nullptr, &out, "UTF-8", 0);
  xmlSaveDoc(saver, tree);
  xmlSaveClose(saver);
}

// The peer ends the XML declaration and the document element with a line break, and that is the
// only difference it may make. Returns the number of bytes it writes beyond ours.
size_t checkSameOutput(ZRDocument& document, xmlDoc* tree, const std::string& name) {
  std::ostringstream ours, peer;
  saveOurs(document, ours);
  saveWithPeer(tree, peer);
  const std::string_view saved = ours.view();
  const size_t declarationEnd = saved.find("?>") + 2;
  const std::string expected = std::string(saved.substr(0, declarationEnd)) + '\n' +
                               std::string(saved.substr(declarationEnd)) + '\n';
  if (peer.view() != expected) throw std::runtime_error("the two do not save the same: " + name);
  return expected.size() - saved.size();
}

// Both write into the same stream, which has its memory from the runs before, and tell how much
// they wrote.
void addSaving(Table& table, const Input& input) {
  const auto out = std::make_shared<std::ostringstream>();
  const auto written = [out] { return static_cast<uint64_t>(out->tellp()); };
  const ZRPtr<ZRDocument> document = load(input.bytes, XML);
  const PeerTree tree = loadToSave(input.bytes);
  const size_t peerExtra = checkSameOutput(*document, tree.get(), input.name);
  const auto ours = [=] {
    saveOurs(*document, out->seekp(0));
    return written();
  };
  const auto peer = [=] {
    saveWithPeer(tree.get(), out->seekp(0));
    return written() - peerExtra;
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
