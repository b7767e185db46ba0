// Every kind of work that hosts do on threads of their own, started together on a library whose
// tables are still untouched, so that each table is first built while others want it too. Run under
// ThreadSanitizer, which reports any access to shared state that no lock or atomic orders. Being
// the only case of its program, it always starts cold.

#include <barrier>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "dazodade/dazodade.h"

#include "tests/support/http_server.h"
#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

using namespace test;

constexpr int kRounds = 25;

// The tests' own server and files; nothing here calls the library. Each round has its own DTD and
// redirections, which the threads of that round meet at once: a shared table is most at risk when
// it gains an entry that others look for.
struct Fixture {
  Fixture() {
    server.serve("/page.html", {"<!DOCTYPE html><title>T</title><p>caf&eacute;&nbsp;<b>x</b>",
                                200,
                                {{"Content-Type", "text/html"}}});
    server.serve("/data/doc.xml", {"<doc a='1'>text</doc>"});
    dir.write("more.mod", "<!ENTITY who 'world'>");
    for (int round = 0; round < kRounds; ++round) {
      const std::string n = std::to_string(round);
      pageUrls.push_back(server.redirect("/old/" + n + "/page.html", "/page.html"));
      docUrls.push_back(server.redirect("/moved/" + n + "/doc.xml", "/data/doc.xml"));
      dir.write(n + ".dtd", "<!ENTITY greeting 'hello'><!ENTITY % more SYSTEM 'more.mod'>%more;");
      dtdDocuments.push_back(utf16(
          dir.write(n + ".xml", "<!DOCTYPE doc SYSTEM '" + n + ".dtd'><doc>&greeting; &who;</doc>")
              .string()));
    }
  }

  HttpServer server;
  TempDir dir;
  std::vector<UnicodeString> pageUrls, docUrls, dtdDocuments;
};

// Saves through a file as well as to a string, so that the serializer meets the temporary files.
std::string savedThroughFile(ZRDocument& document) {
  const ZRTempFile file(u"", u"thread", u".xml");
  document.save(file.getFileName(), nullptr, u"UTF-8");
  const std::string saved = readFile(utf8(file.getFileName()));
  EXPECT_EQ(saved, utf8(document.saveXml()));
  return saved;
}

std::string loadAndSave(const std::function<void(ZRDocument&)>& load) {
  const ZRPtr<ZRDocument> document = new ZRDocument;
  load(*document);
  return savedThroughFile(*document);
}

void html(const Fixture& fixture, int round) {
  const std::string saved =
      loadAndSave([&](ZRDocument& doc) { doc.load(fixture.pageUrls[round]); });
  EXPECT_NE(saved.find("<title>T</title>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<p>caf\u00E9\u00A0<b>x</b></p>"), std::string::npos) << saved;
}

void mathml(const Fixture& /*fixture*/, int /*round*/) {
  const std::string saved = loadAndSave([](ZRDocument& doc) {
    doc.loadXml(
        u"<math xmlns='http://www.w3.org/1998/Math/MathML'><mi>&alpha;&InvisibleTimes;</mi>"
        u"</math>");
  });
  EXPECT_NE(saved.find("<mi>\u03B1\u2062</mi>"), std::string::npos) << saved;
  EXPECT_EQ(ZRXmlParser::getMathMLEntity(u"Afr"), u"\U0001D504");
}

void sharedDtd(const Fixture& fixture, int round) {
  const std::string saved =
      loadAndSave([&](ZRDocument& doc) { doc.load(fixture.dtdDocuments[round]); });
  EXPECT_NE(saved.find("<doc>hello world</doc>"), std::string::npos) << saved;
}

void download(const Fixture& fixture, int round) {
  // Downloads of other threads take their copy of it meanwhile.
  ZRUri::setUserAgent(u"ThreadsTest/1.0");
  ZRUri uri(fixture.docUrls[round]);
  const std::string saved = loadAndSave([&](ZRDocument& doc) { doc.load(uri); });
  EXPECT_NE(saved.find("<doc a=\"1\">text</doc>"), std::string::npos) << saved;
  EXPECT_EQ(uri.toString(), fixture.server.url("/data/doc.xml"));
}

// A loaded node handed to another thread, which releases it after its document has gone.
void handedOver(const Fixture& /*fixture*/, int round) {
  static std::mutex mutex;
  static ZRPtr<ZRNode> passed;
  ZRPtr<ZRNode> kept;
  {
    const ZRPtr<ZRDocument> document = new ZRDocument;
    document->loadXml(u"<doc a='an attribute value of some length'>text " +
                      ZRUtil::toString(round) + u" that is long enough to be stored apart</doc>");
    kept = document->getDocumentElement()->getFirstChild();
  }
  const std::scoped_lock lock(mutex);
  std::swap(kept, passed);
  if (kept) {
    EXPECT_EQ(kept->getText().indexOf(u"text "), 0);
  }
}

// Two subtrees of one load are two objects, each used on a thread of its own.
void subtreesApart(const Fixture& /*fixture*/, int /*round*/) {
  ZRPtr<ZRNode> subtrees[2];
  {
    const ZRPtr<ZRDocument> document = new ZRDocument;
    document->loadXml(u"<doc><a><block/><y>one</y></a><b><block/><y>two</y></b></doc>");
    ZRElement* root = document->getDocumentElement();
    for (ZRPtr<ZRNode>& subtree : subtrees) subtree = root->removeChild(root->getFirstChild());
  }
  const auto edit = [](ZRPtr<ZRNode> subtree) {
    for (int i = 0; i < 20; ++i) subtree->appendChild(subtree->getFirstChild());
    EXPECT_EQ(subtree->getFirstChild()->getLocalName(), NAME_BLOCK);
  };
  std::jthread other(edit, std::move(subtrees[1]));
  edit(std::move(subtrees[0]));
}

// A host's factory may make, during a load, elements that it keeps for itself.
class KeepingDocument : public ZRDocument {
public:
  explicit KeepingDocument(bool keeps) : keeps_(keeps) {}

  using ZRDocument::createElementNS;
  ZRPtr<ZRElement> createElementNS(ZRName ns, ZRName prefix, ZRName localName) override {
    if (keeps_ && localName == NAME_BLOCK)
      for (int i = 0; i < 4'000; ++i)
        kept.emplace_back(ZRDocument::createElementNS(ns, prefix, localName));
    return ZRDocument::createElementNS(ns, prefix, localName);
  }

  std::vector<ZRPtr<ZRNode>> kept;

private:
  bool keeps_;
};

// What a host takes from a loaded document, a subtree taken out or elements that its factory made
// and never attached, is an object of its own: it may die on one thread while the document dies on
// another.
void partsAndDocumentApart(const Fixture& /*fixture*/, int round) {
  std::u16string xml = u"<doc><a><block/>";
  for (int i = 0; i < 4'000; ++i) xml += u"<e k='v'>text</e>";
  xml += u"</a>";
  for (int i = 0; i < 4'000; ++i) xml += u"<e k='v'>text</e>";
  xml += u"</doc>";
  const std::function<std::vector<ZRPtr<ZRNode>>(KeepingDocument&)> takes[] = {
      [](KeepingDocument& document) {
        ZRElement* root = document.getDocumentElement();
        return std::vector<ZRPtr<ZRNode>>{root->removeChild(root->getFirstChild())};
      },
      [](KeepingDocument& document) { return std::exchange(document.kept, {}); },
  };
  for (int turn = 0; turn < 8; ++turn) {
    const int way = (round + turn) % 2;
    ZRPtr<KeepingDocument> document = new KeepingDocument(way == 1);
    document->loadXml(UnicodeString(xml.data(), static_cast<int32_t>(xml.size())));
    std::vector<ZRPtr<ZRNode>> taken = takes[way](*document);
    std::barrier both(2);
    std::jthread other([&both, taken = std::move(taken)]() mutable {
      both.arrive_and_wait();
      taken.clear();
    });
    both.arrive_and_wait();
    const ZRPtr<KeepingDocument> last = std::move(document);
  }
}

// Run-time names die with the shared table, which the documents of other threads may release.
void names(int thread) {
  const ZRSharedNameTableRef keep;
  for (int i = 0; i < 50; ++i) {
    const UnicodeString text = u"name-" + ZRUtil::toString(thread) + u"-" + ZRUtil::toString(i);
    const ZRName name(text);
    EXPECT_FALSE(name.isBuiltin());
    EXPECT_EQ(name.toString(), text);
    EXPECT_EQ(ZRName(u"block"), NAME_BLOCK);
  }
  EXPECT_EQ(ZRName::generateID(u"id").toString().indexOf(u"-id"), 0);
}

void numbers(int /*thread*/) {
  const struct {
    const char16_t* format;
    int64_t number;
    const char16_t* expected;
    const char* language;
  } cases[] = {
      {u"a", 27, u"aa", ""},        {u"a", 2, u"\u0431", "ru"},     {u"A", 3, u"\u0393", "el"},
      {u"I", 4000, u"M\u2181", ""}, {u"\u2460", 20, u"\u2473", ""}, {u"\u3042", 1, u"\u3042", ""},
      {u"001", -5, u"-05", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZRUtil::formatNumber(c.number, c.format, c.language), c.expected) << c.number;
  EXPECT_EQ(ZRUtil::getCanonicalEncoding(u"latin9"), u"ISO-8859-15");
  EXPECT_EQ(ZRUtil::toString(1e-5), u"1e-005");
}

void temporaryFiles(int /*thread*/) {
  ZRTempFile file(u"", u"thread", u".tmp");
  EXPECT_TRUE(std::filesystem::exists(utf8(file.getFileName())));
  ZRTempFile inDirectory;
  inDirectory.setFileNameInUUIDDirectory(u"named.tmp");
  EXPECT_TRUE(inDirectory.getFileName().endsWith(u"/named.tmp"));
  ZRMemStream memory;
  memory.append("spilled");
  memory.changeTempBuffer();
  std::string content;
  memory >> content;
  EXPECT_EQ(content, "spilled");
}

TEST(Threads, LoadSaveAndFreeDocumentsWhileOthersUseTheTablesFromAColdStart) {
  const Fixture fixture;
  const std::function<void(const Fixture&, int)> documents[] = {
      html, mathml, sharedDtd, download, handedOver, subtreesApart, partsAndDocumentApart};
  const std::function<void(int)> others[] = {names, numbers, temporaryFiles};

  std::vector<std::function<void(int)>> work;
  for (int copy = 0; copy < 2; ++copy) {
    for (const auto& job : documents)
      work.emplace_back([&, job](int round) { job(fixture, round); });
    for (const auto& job : others) work.emplace_back([&, job, copy](int /*round*/) { job(copy); });
  }
  // Every round starts on all threads at once.
  std::barrier together(static_cast<std::ptrdiff_t>(work.size()));
  std::vector<std::jthread> threads;
  for (const auto& job : work) {
    threads.emplace_back([&] {
      for (int n = 0; n < kRounds; ++n) {
        together.arrive_and_wait();
        try {
          job(n);
        } catch (const ZRError& error) {
          ADD_FAILURE() << error.getMessage();
        }
      }
    });
  }
}

}  // namespace
}  // namespace DAZodadeNS
