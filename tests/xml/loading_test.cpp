/*
 * Checks that documents are built correctly from files, strings, streams and HTTP, both in one go
 * and in pull mode, where reading the tree drives the parser. Host subclasses override the
 * creation and append hooks to reshape the tree during a load, and a shared counter of live host
 * elements reveals leaks. Other tests cover errors, interrupted or replaced loads, and nodes that
 * outlive their document. The last group repeats the work on a tiny thread stack with very deep
 * and very wide trees, so recursion by depth would overflow.
 */
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <pthread.h>

#include "dazodade/xml/document.h"
#include "dazodade/xml/xml_util.h"

#include "tests/support/http_server.h"
#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;
using test::name;
using test::utf16;
using test::utf8;
using test::xmlOf;

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

/// A host's element, which treats a child according to its name.
class HostElement : public ElementNS {
public:
  HostElement(ZRDocument* owner, ZRName ns, ZRName prefix, ZRName localName)
      : ElementNS(owner, ns, prefix, localName) {
    ++alive;
  }
  ~HostElement() override { --alive; }

  // Turns a width into a number of points equal to the length of its text, so 'abc' becomes 3pt.
  // Other attributes take the inherited path.
  void setAttributeEx(ZRName ns, ZRName prefix, ZRName localName,
                      const UnicodeString& text) override {
    if (localName == NAME_WIDTH)
      setAttributeNS(ns, prefix, localName, ZRValue(float(text.length()), UNIT_PT));
    else
      ElementNS::setAttributeEx(ns, prefix, localName, text);
  }

  // The returned node is where the loader puts the content of the element it has just read. Null
  // drops that content, and another node diverts it. The checks run in order, and "last" and
  // "include" go on to the ordinary append at the end.
  ZRNode* appendChildEx(ZRNode* child) override {
    const std::string kind = utf8(child->getLocalName());
    if (kind == "refused") return nullptr;
    // The Fast getter looks at what is already built and does not ask the loader for more. With no
    // child yet it returns null, and the content is dropped.
    if (kind == "redirected") return getFirstChildFast();
    // Aborting here still lets this element be appended, but its content and whatever follows are
    // not loaded.
    if (kind == "last") getOwnerDocument()->abort();
    if (kind == "include") include(child);
    if (kind == "throwing") throwCommonError(ERR_INVALID_OPERATION, FN_NODE_APPEND_CHILD);
    if (kind != "wrapped") return appendChild(child);
    ZRNode* wrapper = appendChild(getOwnerDocument()->createElement(name("wrapper")));
    wrapper->setFlag(FLAG_COMPLEMENTAL, true);
    // Returning the inner child, not the wrapper, makes the content land inside the wrapped
    // element.
    return wrapper->appendChild(child);
  }

  // Counts over all tests in the process, so a check for zero also notices elements left behind by
  // an earlier test.
  static inline int alive = 0;

private:
  void include(ZRNode* parent) {
    ZRDocument* document = getOwnerDocument();
    // Holds the outer parser while the document lets go of it. A nested load on the same parser
    // would replace its input and end the load in progress, so the document gives it up first and
    // gets it back afterwards.
    const ZRPtr<ZRXmlParser> outer = document->getParser();
    document->setParser(nullptr);
    document->loadXml(u"<included/>", parent);
    document->setParser(outer);
  }
};

class HostDocument : public ZRDocument {
public:
  using ZRDocument::createElementNS;
  ZRPtr<ZRElement> createElementNS(ZRName ns, ZRName prefix, ZRName localName) override {
    // An empty result makes the loader skip the element together with its content.
    if (localName == name("unmade")) return {};
    return new HostElement(this, ns, prefix, localName);
  }
  ZRPtr<ZRNode> createTextNodeElement(const UnicodeString& text, ZRNode* parent) override {
    // toUpper changes its string in place, so it works on a copy of the const argument.
    return createTextNode(parent->getLocalName() == name("upper") ? UnicodeString(text).toUpper()
                                                                  : text);
  }
};

TEST(Loading, BuildsElementsAndTextWithTheirPositions) {
  const test::TempDir directory;
  const auto file = directory.write(
      "a.xml", "<?pi?><a xmlns='urn:n'>x<!--c--><![CDATA[y]]>\n<p:b xmlns:p='urn:p' p:c='1'/></a>");
  ZRDocument doc;
  // This content must be gone after the next load, which replaces the tree and does not add to it.
  doc.loadXml(u"<replaced/>");
  doc.load(utf16(file));
  // The processing instruction and the comment leave no nodes, and the CDATA section joins the
  // text around it.
  EXPECT_EQ(xmlOf(doc), "<a xmlns=\"urn:n\">xy\n<p:b p:c=\"1\" xmlns:p=\"urn:p\"/></a>");
  EXPECT_TRUE(doc.getBaseUri().endsWith(u"/a.xml"));
  EXPECT_EQ(doc.getLastLoadingNode(), nullptr);

  ZRNode* b = doc.getDocumentElement()->getLastChild();
  // The newline before p:b puts it on the second line of the input.
  EXPECT_EQ(b->getSourceLineNumber(), 2);
  EXPECT_TRUE(b->isLoaded() && !b->isLoading() && !doc.isLoading());
  // Only the tree still refers to the node, so the loader has released its own reference.
  EXPECT_EQ(b->getRefCount(), 1);

  // Loading into a node adds below it and keeps the document's address. The failed load after it
  // must likewise leave tree and address as they were.
  doc.loadXml(u"<inner/>", b);
  EXPECT_EQ(b->getFirstChild()->getLocalName(), name("inner"));
  EXPECT_EQ(errorOf([&] { doc.load(u"/absent.xml"); }).getErrorCode(), ERR_CANNOT_OPEN_FILE);
  EXPECT_TRUE(doc.getDocumentUri().endsWith(u"/a.xml") && b->isDescendantOf(&doc));
}

TEST(Loading, AHostShapesTheTreeInEitherMode) {
  // Each input is wrapped in a root before loading. In the third, b takes "1", then the redirected
  // element returns b, so "2" and c land there as well, and "3" is back in the root.
  const std::pair<std::string, std::string> cases[] = {
      {"<b width='abc' id='abc'/>", R"(<b width="3pt" id="abc"/>)"},
      {"<refused><refused/>x<b/></refused><unmade><b/></unmade>y", "y"},
      {"<b>1</b><redirected>2<c/></redirected>3", "<b>12<c/></b>3"},
      {"text<redirected>into no element</redirected><b/>", "text<b/>"},
      {"<wrapped>1</wrapped>2", "<wrapper><wrapped>1</wrapped></wrapper>2"},
      {"<upper>x</upper>x", "<upper>X</upper>x"},
      {"<include/>x", "<include><included/></include>x"},
      {"1<last>2</last>3", "1<last/>"},
  };
  for (const bool pull : {false, true}) {
    for (const auto& [input, expected] : cases) {
      std::istringstream stream("<a>" + input + "</a>");
      HostDocument doc;
      doc.setPullMode(pull);
      doc.load(stream);
      // In pull mode, asking for the root's last child forces everything inside it to be read.
      // Otherwise the tree is already complete.
      doc.getDocumentElement()->getLastChild();
      EXPECT_EQ(xmlOf(doc), "<a>" + expected + "</a>") << pull;
    }
  }
  EXPECT_EQ(HostElement::alive, 0);
}

TEST(Loading, HooksBelowTheLoadersOwnAreCalledToo) {
  // Stores the length of the text in place of the text, so 'four' is saved as 4.
  struct CountingAttr : Attr {
    CountingAttr(ZRDocument* owner, ZRName localName) : Attr(owner, localName) {}
    void setValue(const ZRValue& value) override { Attr::setValue(value.toString().length()); }
  };
  struct Document : ZRDocument {
    using ZRDocument::createAttributeNS;
    ZRPtr<ZRAttr> createAttributeNS(ZRName, ZRName, ZRName localName) override {
      return new CountingAttr(this, localName);
    }
    ZRPtr<ZRTextNode> createTextNode(const UnicodeString& text) override {
      // The qualified call goes straight to the base version; an unqualified one would call this
      // override again without end.
      return ZRDocument::createTextNode(text + text);
    }
  } doc;
  doc.loadXml(u"<a b='four'>x</a>");
  EXPECT_EQ(xmlOf(doc), "<a b=\"4\">xx</a>");
}

TEST(PullMode, ReadsOnlyAsFarAsAsked) {
  // The repeated part alone is 2,000,000 bytes, so the limit of 200,000 delivered bytes below
  // holds only if the parser stops early.
  test::TrickleStream stream("<a><b><c/></b><d/>" + repeated("<e/>", 500'000) + "</a>", 64);
  ZRDocument doc;
  doc.setPullMode(true);
  doc.load(stream);
  // Starting a pull load builds nothing yet. The Fast check can show this because it does not load
  // by itself.
  EXPECT_FALSE(doc.hasChildNodesFast());

  ZRNode* a = doc.getFirstChild();
  EXPECT_FALSE(a->hasChildNodesFast());
  // To know b's next sibling, the loader has to read through all of b, including c, up to the
  // start of d.
  ZRNode* d = a->getFirstChild()->getNextSibling();
  EXPECT_EQ(doc.getLastLoadingNode(), d);
  EXPECT_TRUE(d->isLoading() && !d->getPreviousSibling()->isLoading());
  EXPECT_LT(stream.delivered(), 200'000U);

  doc.abort();
  // After the abort this returns what is already there, so d stays last although many elements
  // follow it in the input. The root was never finished and still says that it is loading.
  EXPECT_EQ(a->getLastChild(), d);
  EXPECT_TRUE(a->isLoading());
}

TEST(PullMode, GoesOnWhenTheHostRemovesWhatIsBeingLoaded) {
  // After so many steps, the child of the root is thrown away.
  const std::pair<int, const char*> cases[] = {
      {2, "<b><c>1<d/></c><d/></b>"},
      {4, "<b><c>1<d/></c><d/></b>"},
      {2, "text"},
  };
  for (const auto& [steps, first] : cases) {
    for (const bool deleteAll : {false, true}) {
      std::istringstream stream(std::string("<a>") + first + "<z/>end</a>");
      HostDocument doc;
      doc.setPullMode(true);
      doc.load(stream);
      // Two steps reach the first child of the root; four go on inside b, so the loader is then
      // working below the node that is removed.
      for (int i = 0; i < steps; ++i) doc.loadNextNode();
      ZRNode* a = doc.getFirstChild();
      // The casts give both branches the same type. They also discard the removed node, so nothing
      // keeps it alive.
      deleteAll ? void(a->deleteAllChildNodes()) : void(a->removeChild(a->getFirstChild()));
      // The loader has to skip the rest of the removed element's input without building it in the
      // root, and then go on with z.
      EXPECT_EQ(a->getFirstChild()->getLocalName(), name("z"));
      // Only the root and z are left; b and what had been built inside it must be freed by now.
      EXPECT_EQ(HostElement::alive, 2);
      EXPECT_EQ(xmlOf(doc), "<a><z/>end</a>");
    }
  }
}

TEST(PullMode, AnElementTakenOutButKeptIsStillFilled) {
  std::istringstream stream("<a><b>1<c/></b>2</a>");
  ZRDocument doc;
  doc.setPullMode(true);
  doc.load(stream);
  ZRNode* a = doc.getFirstChild();
  const ZRPtr<ZRNode> b = a->removeChild(a->getFirstChild());
  // Reading b drives the loader, which keeps filling it outside the tree. The text after it still
  // goes to the root, as the next line shows.
  EXPECT_EQ(xmlOf(doc, b), "<b>1<c/></b>");
  EXPECT_EQ(xmlOf(doc), "<a>2</a>");
}

TEST(PullMode, StepsFromSeveralThreadsTakeTurns) {
  const std::string xml = "<a>" + repeated("<b>x</b>", 5000) + "</a>";
  std::istringstream stream(xml);
  ZRDocument doc;
  doc.setPullMode(true);
  doc.load(stream);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
      threads.emplace_back([&] {
        while (doc.loadNextNode()) {
        }
      });
  }
  EXPECT_TRUE(xmlOf(doc) == xml);
}

TEST(Loading, AfterAnErrorTheTreeStaysAndLeavesTheStreamAlone) {
  const std::string broken = "<a><b/>&undefined;" + repeated("<c/>", 100'000) + "</a>";
  const std::function<void(ZRDocument&)> loads[] = {
      [&](ZRDocument& doc) { doc.loadXml(utf16(broken)); },
      [&](ZRDocument& doc) { doc.load(*std::make_unique<std::istringstream>(broken)); },
  };
  for (const auto& load : loads) {
    ZRDocument doc;
    EXPECT_EQ(errorOf([&] { load(doc); }).getErrorCode(), ERR_XML_UNDEFINED_GENERAL_ENTITY);
    EXPECT_EQ(xmlOf(doc), "<a><b/></a>");
  }
}

/// Whether `root` or a node below it says it is loading. Reads without loading.
bool isAnyLoading(const ZRNode& root) {
  // A list of pending nodes takes the place of recursion, so a deep tree costs heap and not stack.
  std::vector<const ZRNode*> pending = {&root};
  while (!pending.empty()) {
    const ZRNode* node = pending.back();
    pending.pop_back();
    if (node->isLoading()) return true;
    for (const ZRNode* child = node->getFirstChildFast(); child;
         child = child->getNextSiblingFast())
      pending.push_back(child);
  }
  return false;
}

TEST(Loading, AnErrorEndsLoadingInEveryForm) {
  struct Case {
    const char* input;
    unsigned short code;
    const char* built;
  };
  // In the first case b is still open when the wrong end tag arrives, and it stays in the tree
  // with its text. In the second the host throws before appending, so the element is missing and d
  // is never reached.
  const Case cases[] = {
      {"<r><a>1</a><b>2</c><d/></r>", ERR_XML_END_TAG_MISMATCH, "<r><a>1</a><b>2</b></r>"},
      {"<r><a/><throwing><c/></throwing><d/></r>", ERR_INVALID_OPERATION, "<r><a/></r>"},
  };
  const test::TempDir directory;
  for (const auto& [input, code, built] : cases) {
    const UnicodeString file = utf16(directory.write("in.xml", input));
    std::istringstream stream;
    const std::function<void(ZRDocument&)> loads[] = {
        [&](ZRDocument& doc) { doc.load(file); },
        [&](ZRDocument& doc) {
          ZRUri uri(file);
          doc.load(uri);
        },
        [&](ZRDocument& doc) {
          // Gives the input to the parser directly; the load without arguments then uses what the
          // parser already has.
          doc.getParser()->setInput(file, u"", u"");
          doc.load();
        },
        [&](ZRDocument& doc) { doc.load(stream); },
        [&](ZRDocument& doc) { doc.loadXml(utf16(input)); },
    };
    for (const bool pull : {false, true}) {
      for (const auto& load : loads) {
        // A stream is used up by one load, so it is filled again for each run. The loaders capture
        // it by reference and see the new content.
        stream = std::istringstream(input);
        HostDocument doc;
        doc.setPullMode(pull);
        // Reading the whole tree raises the error in pull mode too; reading it again must not
        // go on past it.
        EXPECT_EQ(errorOf([&] { load(doc), doc.getLastChild(); }).getErrorCode(), code) << input;
        EXPECT_EQ(xmlOf(doc), built) << input << pull;
        EXPECT_FALSE(isAnyLoading(doc)) << input << pull;
        EXPECT_EQ(doc.getLastLoadingNode(), nullptr);
      }
    }
  }
  EXPECT_EQ(HostElement::alive, 0);
}

// Past the errors that a callback takes, the tree keeps what the top of the input held, as the
// host may show it, and the document saves all of it: one element with no text beside it loads
// again. Below an element, anything goes.
TEST(Loading, AfterForgivenErrorsTheTopKeepsItsContentAndSavesIt) {
  // The last field is what the same input gives when loaded into an element p. In the second case
  // the character references stand for "x" and a space: the space is lost at the top of the
  // document but kept inside p.
  const struct {
    const char* input;
    const char* atTop;
    bool loadsAgain;
    const char* intoElement;
  } cases[] = {
      {" x<r/>y", " x<r/>y", false, "<p> x<r/>y</p>"},
      {"&#120;<r/>&#32;", "x<r/>", false, "<p>x<r/> </p>"},
      {"<r/><s>t</s><u/>", "<r/><s>t</s><u/>", false, "<p><r/><s>t</s><u/></p>"},
      {"<r><1 a='v'>x</1><b/></r>", "<r>&gt;<b/></r>", true, "<p><r>&gt;<b/></r></p>"},
      {"<p:r q:a='v'/>", R"(<p:r q:a="v" xmlns:q="q" xmlns:p="p"/>)", true,
       R"(<p><p:r q:a="v" xmlns:q="q" xmlns:p="p"/></p>)"},
  };
  const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
  for (const auto& [input, atTop, loadsAgain, intoElement] : cases) {
    for (const bool pull : {false, true}) {
      ZRDocument doc;
      doc.setPullMode(pull);
      // A callback that does nothing accepts the errors, so loading goes on past them. It has to
      // be set before the load starts.
      doc.getParser()->setCallbackError([](const ZRError&, void*) {}, nullptr);
      std::istringstream stream(input);
      doc.load(stream);
      const std::string saved = utf8(doc.saveXml(&doc));
      EXPECT_EQ(saved, declaration + atTop) << input << pull;
      std::string top;
      for (ZRNode* child = doc.getFirstChild(); child; child = child->getNextSibling())
        top += xmlOf(doc, child);
      EXPECT_EQ(top, atTop) << input << pull;

      if (loadsAgain) {
        ZRDocument reloaded;
        // No callback is set on this document, so an error in the saved text would be thrown here.
        reloaded.loadXml(utf16(saved));
        EXPECT_EQ(utf8(reloaded.saveXml(&reloaded)), saved) << input << pull;
      }

      const ZRPtr<ZRElement> parent = doc.createElement(name("p"));
      stream = std::istringstream(input);
      doc.load(stream, parent);
      EXPECT_EQ(xmlOf(doc, parent), intoElement) << input << pull;
    }
  }
}

// The document and its DTD are known by the address that was read; an entity by the one it names.
TEST(Loading, ARedirectedDownloadIsKnownByTheAddressItWasReadFrom) {
  test::HttpServer server;
  // Each directory serves its own name as "part", so the text that an entity expands to tells
  // which address it was resolved against.
  for (const std::string dir : {"first", "final"}) server.serve("/" + dir + "/part", {dir});
  server.serve("/final/a.dtd", {"<!ENTITY fromDtd SYSTEM 'part'>"});
  server.serve("/final/p.ent", {"<!ENTITY fromEntity SYSTEM 'part'>"});
  server.serve("/final/doc", {.body = "<!DOCTYPE a SYSTEM '/first/a.dtd' ["
                                      "<!ENTITY % p SYSTEM '/first/p.ent'> %p;"
                                      "<!ENTITY fromDocument SYSTEM 'part'>]>"
                                      "<a>&fromDocument;&fromDtd;&fromEntity;<br></a>",
                              .headers = {{"Content-Type", "text/html"}}});
  for (const std::string name : {"a.dtd", "p.ent"})
    server.redirect("/first/" + name, "/final/" + name);
  server.redirect("/first/doc", "/final/doc");

  ZRUri uri(server.url("/first/doc"));
  ZRDocument doc;
  // The document was read from /final, so fromDocument gives "final". The DTD was also read from
  // /final, and fromDtd gives "final" too. The parameter entity p keeps the address it names,
  // under /first, so fromEntity gives "first". The URI object passed in is updated to the final
  // address.
  doc.load(uri);
  // The type that the final response gave chose HTML, which closes the "br".
  EXPECT_EQ(xmlOf(doc), R"(<a xmlns="http://www.w3.org/1999/xhtml">finalfinalfirst<br/></a>)");
  EXPECT_EQ(uri.toString(), server.url("/final/doc"));
  EXPECT_EQ(doc.getDocumentUri(), uri.toString());
}

TEST(PullMode, AClonedElementIsNotLoadingAndLeavesTheLoaderAlone) {
  std::istringstream stream("<a><b>1</b><c/></a>");
  ZRDocument doc;
  doc.setPullMode(true);
  doc.load(stream);
  ZRNode* a = doc.getFirstChild();
  const ZRPtr<ZRNode> shallow = a->cloneNode(false);
  EXPECT_FALSE(shallow->isLoading());
  // The clone must not inherit the loading state. If it did, asking for its child would drive the
  // loader of the original.
  EXPECT_EQ(shallow->getFirstChild(), nullptr);
  EXPECT_EQ(doc.getLastLoadingNode(), a) << "reading the clone loaded nothing";

  // A deep copy needs the whole subtree, so the rest of the original is loaded first.
  const ZRPtr<ZRNode> deep = a->cloneNode(true);
  EXPECT_FALSE(isAnyLoading(*deep));
  EXPECT_EQ(xmlOf(doc, deep), "<a><b>1</b><c/></a>");
}

// The parser's input is the new load's, whether or not it could be opened: the unfinished load
// before it ends where it is, and reading what it built drives no load.
TEST(PullMode, ANewLoadEndsTheUnfinishedOne) {
  const std::function<void(ZRDocument&, ZRNode*)> newLoads[] = {
      [](ZRDocument& doc, ZRNode*) {
        EXPECT_EQ(errorOf([&] { doc.load(u"/absent.xml"); }).getErrorCode(), ERR_CANNOT_OPEN_FILE);
      },
      [](ZRDocument& doc, ZRNode* other) { doc.loadXml(u"<x/>", other); },
  };
  for (const auto& newLoad : newLoads) {
    std::istringstream stream("<a><b>1</b><c/></a>");
    ZRDocument doc;
    doc.setPullMode(true);
    doc.load(stream);
    ZRNode* a = doc.getFirstChild();
    // This builds b but not yet its text. The load that ends here therefore leaves an empty b, and
    // the text and c never appear.
    ASSERT_EQ(a->getFirstChild()->getLocalName(), name("b"));
    const ZRPtr<ZRNode> other = doc.createElement(name("other"));
    newLoad(doc, other);
    EXPECT_FALSE(isAnyLoading(doc));
    EXPECT_EQ(xmlOf(doc), "<a><b/></a>");
    EXPECT_EQ(doc.getLastLoadingNode(), nullptr);
  }
}

// Loaded nodes share storage, which must last while any of them is held, and must go with them.
TEST(Loading, HeldNodesOutliveTheirDocumentWithTheirTexts) {
  const UnicodeString kLong = u" that is longer than a node keeps within itself: caf\u00e9 \u7d44";
  ZRPtr<ZRElement> element;
  ZRPtr<ZRAttr> attribute;
  ZRPtr<ZRNode> text, removed;
  {
    const ZRPtr<ZRDocument> doc = new ZRDocument;
    doc->loadXml(u"<r><a k='value" + kLong + u"'>text" + kLong + u"</a><b><c>kept" + kLong +
                 u"</c></b><d>dropped" + kLong + u"</d></r>");
    ZRElement* root = doc->getDocumentElement();
    element = root->getFirstChild();
    attribute = element->getAttributeNode(name("k"));
    text = element->getFirstChild();
    removed = root->removeChild(root->getChildNodeByName(name("b")));
    // The result is discarded, so d is freed while other nodes of the same load live on.
    root->removeChild(root->getLastChild());
  }
  EXPECT_EQ(attribute->getText(), u"value" + kLong);
  // Letting go of the element must not take its text along, because the text has a handle of its
  // own.
  element.reset();
  EXPECT_EQ(text->getText(), u"text" + kLong);
  EXPECT_EQ(removed->getFirstChild()->getFirstChild()->getText(), u"kept" + kLong);
}

// A loaded text lies in its node or in the load's blocks, in one byte a character or in two.
TEST(Loading, TextsKeepEveryLengthAndWidth) {
  // The first two characters fit in one byte, the last two do not, so the final character decides
  // the width of the whole text.
  for (const char16_t last : {u'e', u'\xFF', u'\x100', u'\x7D44'}) {
    for (const int length : {1, 11, 12, 22, 23, 256}) {
      // Repeats the filler length - 1 times and leaves room for one more. At length 1 there is no
      // filler, and the text is the final character alone.
      UnicodeString text(length, u'\xE9', length - 1);
      text.append(last);
      const ZRPtr<ZRDocument> doc = new ZRDocument;
      doc->loadXml(u"<r a='" + text + u"'>" + text + u"</r>");
      const ZRElement* root = doc->getDocumentElement();
      EXPECT_TRUE(root->getAttributeNode(name("a"))->getText() == text) << length;
      EXPECT_TRUE(root->getFirstChild()->getText() == text) << length;
    }
  }
}

TEST(Loading, HostNodesAmongLoadedOnesAreFreedWithTheDocument) {
  ZRPtr<ZRNode> text;
  {
    const ZRPtr<HostDocument> doc = new HostDocument;
    doc->loadXml(u"<r><upper width='3' k='v'>loaded text</upper><a>more</a></r>");
    // The three are r, upper and a.
    EXPECT_EQ(HostElement::alive, 3);
    text = doc->getDocumentElement()->getFirstChild()->getFirstChild();
    // Loading again frees the old tree and leaves the new root as the one live element. The held
    // text stays valid, as the last check shows after the document is gone too.
    doc->loadXml(u"<r>again</r>");
    EXPECT_EQ(HostElement::alive, 1);
  }
  EXPECT_EQ(HostElement::alive, 0);
  EXPECT_EQ(text->getText(), u"LOADED TEXT");
}

// After each edit a node has storage of its own, or the tree holds nodes from elsewhere, so that
// freeing the document must visit every node. LeakSanitizer tells if it does not.
TEST(Loading, EditedTreesAreStillFreedWhole) {
  const UnicodeString kLong = u"long enough to be stored apart from the node, and then some more";
  // Each edit runs on a fresh document. One of them only asks for the attribute map, which is
  // enough to be worth a case.
  const std::function<void(ZRDocument&, ZRElement&)> edits[] = {
      [](ZRDocument& doc, ZRElement& a) { a.appendChild(doc.createElement(name("made"))); },
      [&](ZRDocument&, ZRElement& a) { a.getFirstChild()->setText(kLong); },
      [&](ZRDocument&, ZRElement& a) { a.setAttribute(name("k"), ZRValue(kLong, UNIT_PT)); },
      [&](ZRDocument&, ZRElement& a) { a.setAttribute(name("k"), kLong); },
      [](ZRDocument&, ZRElement& a) { EXPECT_EQ(a.getAttributes()->getLength(), 1); },
      [](ZRDocument& doc, ZRElement& a) {
        doc.getDocumentElement()->appendChild(a.cloneNode(true));
      },
  };
  for (const auto& edit : edits) {
    const ZRPtr<ZRDocument> doc = new ZRDocument;
    doc->loadXml(u"<r><a k='v'>text</a></r>");
    // Declared after the document, so it is released first, and no outside handle to the tree is
    // left when the document is freed.
    const ZRPtr<ZRElement> a = doc->getDocumentElement()->getFirstChild();
    edit(*doc, *a);
  }
}

// Runs the action on a thread with a stack of 256 KiB and waits for it. The thread gets a pointer
// to the parameter, which stays valid because of the join.
void runOnSmallStack(std::function<void()> action) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  // Without captures the lambda converts to the plain function pointer that pthread_create needs;
  // the action travels through the argument.
  const auto run = [](void* argument) -> void* {
    (*static_cast<std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, &action), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Far more than the stack could hold at even three bytes a level.
constexpr int kMany = 100'000;
const std::string kRoot = R"(<r xml:base="http://h/" xmlns:p="N">)";
// One chain of 100,000 nested elements with a single text at the bottom.
const std::string kDeep =
    kRoot + repeated("<p:a>", kMany) + "x" + repeated("</p:a>", kMany) + "</r>";
// The opposite shape: 200,000 children side by side, elements and texts in turn.
const std::string kWide = kRoot + repeated("<p:a/>x", kMany) + "</r>";

TEST(Size, TakesNoStack) {
  runOnSmallStack([] {
    for (const std::string& xml : {kDeep, kWide}) {
      ZRDocument doc;
      doc.loadXml(utf16(xml));
      const ZRPtr<ZRNode> clone = doc.getDocumentElement()->cloneNode(true);
      EXPECT_TRUE(xmlOf(doc, clone) == xml);

      // Set on the clone's root and expected below from its last descendant, which has no line of
      // its own.
      clone->setSourceLineNumber(5);
      // In the deep tree this is the text at the bottom, so the lookups that follow have to climb
      // through all the levels to reach the declarations on the root.
      const ZRNode* last = clone->getDescendantNodes()->getLastNode();
      EXPECT_EQ(last->lookupNamespaceUri(name("p")), name("N"));
      EXPECT_EQ(last->lookupNamespaceUri(name("q")), EMPTY_NAME);
      EXPECT_EQ(last->lookupPrefix(name("M")), EMPTY_NAME);
      EXPECT_TRUE(last->isDefaultNamespace({}));
      EXPECT_EQ(last->getBaseUri(), u"http://h/");
      EXPECT_EQ(last->getSourceLineNumber(), 5);
      // The count includes all descendants: 100,001 in the deep tree and 200,000 in the wide one.
      EXPECT_GT(clone->deleteAllChildNodes(), kMany);
    }
  });
}

// A kept node makes the document take its loaded tree apart node by node.
TEST(Size, TakesNoStackToFreeALoadedTreeOfWhichANodeIsKept) {
  runOnSmallStack([] {
    ZRPtr<ZRNode> kept;
    {
      ZRDocument doc;
      doc.loadXml(utf16(kDeep));
      // Holds the innermost text, so the chain above it has to be released while this node
      // survives.
      kept = doc.getDocumentElement()->getDescendantNodes()->getLastNode();
    }
    EXPECT_EQ(kept->getText(), u"x");
  });
}

TEST(Size, TakesNoStackToPullSaveAndFreeAHostsNodes) {
  runOnSmallStack([] {
    std::istringstream stream(kDeep);
    HostDocument doc;
    doc.setPullMode(true);
    doc.load(stream);
    // Writing the tree also pulls it in to its end. The document is then destroyed at the end of
    // the lambda, so freeing the host's elements happens on the small stack too.
    EXPECT_TRUE(xmlOf(doc) == kDeep);
  });
}

}  // namespace
}  // namespace DAZodadeNS
