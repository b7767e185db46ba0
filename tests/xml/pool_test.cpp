// The storage that a load gives its nodes: it must follow the tree as nodes go, and a node that
// anything but its parent holds must keep it. The second kind of fault reads freed memory, which
// AddressSanitizer reports; the first shows in the heap that the C library counts.

#include <cstddef>
#include <functional>
#include <string>

#include <malloc.h>

#include "dazodade/xml/document.h"

#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::name;
using test::utf16;

constexpr int kElements = 20'000;

std::string elements(int count, const std::string& element) {
  std::string text;
  for (int i = 0; i < count; ++i) text += element;
  return text;
}

// The root is the host's; the rest are the library's own, made in the load's storage.
class HostRoot : public ElementNS {
public:
  using ElementNS::ElementNS;

  // A part is refused, and adds its text to a value of the root that grows with each.
  ZRNode* appendChildEx(ZRNode* child) override {
    if (child->getLocalName() == name("part"))
      setAttribute(name("all"), getAttribute(name("all")).toString() + u"0123456789");
    else if (child->getLocalName() != name("refused"))
      return appendChild(child);
    return nullptr;
  }
};

class HostDocument : public ZRDocument {
public:
  using ZRDocument::createElementNS;
  ZRPtr<ZRElement> createElementNS(ZRName ns, ZRName prefix, ZRName localName) override {
    if (localName == name("root")) return new HostRoot(this, ns, prefix, localName);
    // A host's factory may make more than the load asks for, and keep it, alone or under a node
    // of its own that never joins the tree.
    if (keepsMade && localName == NAME_BLOCK) {
      made = ZRDocument::createElementNS(ns, prefix, localName);
      if (holdsMade) {
        const ZRPtr<ZRElement> holder = new HostRoot(this, ns, prefix, localName);
        holder->appendChild(made);
        made = holder;
      }
    }
    return ZRDocument::createElementNS(ns, prefix, localName);
  }

  bool keepsMade = false;
  bool holdsMade = false;
  ZRPtr<ZRElement> made;
};

size_t heapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsCounted = false;
#else
constexpr bool kHeapIsCounted = true;
#endif

TEST(LoadStorage, GoesAsItsNodesGoDuringAndAfterTheLoad) {
  if (!kHeapIsCounted) GTEST_SKIP() << "a sanitizer's heap is not the C library's";
  const std::string attributes = " a='an attribute value of some length' b='another one'";
  const std::string parts = elements(2'000, "<part/>");
  const struct {
    const char* what;
    std::string xml;
    std::function<void(ZRDocument&)> afterLoad;
    size_t bound;
  } cases[] = {
      {"refused",
       "<root k='v'>" + elements(kElements, "<refused" + attributes + ">text</refused>") +
           "</root>",
       [](ZRDocument&) {}, 200'000},
      {"pruned", "<root>" + elements(kElements, "<e" + attributes + ">text</e>") + "</root>",
       [](ZRDocument& doc) {
         ZRElement* root = doc.getDocumentElement();
         while (root->getFirstChild() != root->getLastChild())
           root->removeChild(root->getLastChild());
       },
       500'000},
      {"grown", "<root>" + parts + "</root>", [](ZRDocument&) {}, 300'000},
  };
  for (const auto& [what, xml, afterLoad, bound] : cases) {
    const UnicodeString text = utf16(xml);
    const size_t before = heapInUse();
    const ZRPtr<HostDocument> doc = new HostDocument;
    doc->loadXml(text);
    afterLoad(*doc);
    EXPECT_LT(heapInUse(), before + bound) << what;
  }
  const ZRPtr<HostDocument> doc = new HostDocument;
  doc->loadXml(u"<root>" + utf16(parts) + u"</root>");
  EXPECT_EQ(doc->getDocumentElement()->getAttribute(name("all")).toString().length(), 20'000);
}

// Each case holds a loaded node that the document alone would have freed with its tree.
TEST(LoadStorage, LastsForANodeThatIsHeldOutsideTheTree) {
  // A root of the library's own, so that the tree is all in the load's storage.
  const std::string tail = elements(kElements, "<e>text</e>") + "</r>";
  const UnicodeString kLong = u"a text long enough to be stored apart from its node";
  const struct {
    const char* what;
    std::function<ZRPtr<ZRNode>(HostDocument&)> keep;
    UnicodeString text;
    bool keepsMade = false;
    bool holdsMade = false;
  } cases[] = {
      {"removed",
       [](HostDocument& doc) {
         ZRElement* root = doc.getDocumentElement();
         return root->removeChild(root->getFirstChild());
       },
       kLong},
      {"made and not attached",
       [](HostDocument& doc) -> ZRPtr<ZRNode> { return std::move(doc.made); }, u"", true},
      {"made and attached under a node of the host's",
       [](HostDocument& doc) -> ZRPtr<ZRNode> { return std::move(doc.made); }, u"", true, true},
      {"first of many",
       [](HostDocument& doc) -> ZRPtr<ZRNode> { return doc.getDocumentElement()->getFirstChild(); },
       kLong},
      {"moved under a node of the host's",
       [](HostDocument& doc) -> ZRPtr<ZRNode> {
         ZRPtr<ZRElement> wrapper = doc.createElement(NAME_BLOCK);
         wrapper->appendChild(doc.getDocumentElement()->getFirstChild());
         return wrapper;
       },
       kLong},
  };
  for (const auto& [what, keep, text, keepsMade, holdsMade] : cases) {
    ZRPtr<ZRNode> kept;
    {
      const ZRPtr<HostDocument> doc = new HostDocument;
      doc->keepsMade = keepsMade;
      doc->holdsMade = holdsMade;
      doc->loadXml(u"<r><block k='" + kLong + u"'>" + kLong + u"</block>" + utf16(tail));
      kept = keep(*doc);
    }
    EXPECT_EQ(kept->getLocalName(), NAME_BLOCK) << what;
    EXPECT_EQ(kept->getInnerText(), text) << what;
  }
}

}  // namespace
}  // namespace DAZodadeNS
