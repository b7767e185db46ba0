/*
 * Checks the node tree: editing, lifetime, relations between nodes, inherited properties, cloning,
 * text, and the iterators and lists that walk it. Trees are mostly built from detached nodes made
 * by the fixture's element() and text(), nested through their child lists, and attached to doc
 * where a test needs the document above them. Counted pointers held by a test keep its nodes alive
 * while they move in and out of parents, so reference counts are part of what is checked. Several
 * tests derive their own element classes to see that the tree calls a host's overrides and
 * destructors.
 */
#include "dazodade/xml/node.h"

#include <functional>
#include <vector>

#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;
using test::name;
using test::utf8;

using Node = test::TreeTest;

/// The children's names, which must read the same backwards.
std::string childrenOf(const ZRNode* parent) {
  std::string forwards, backwards;
  for (ZRNode* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
    EXPECT_EQ(child->getParentNode(), parent);
    forwards += utf8(child->getLocalName());
  }
  // Puts each name in front of those before it, so a, b, c is built as "c", "bc", "abc". It equals
  // the forward string only if both chains of sibling links agree.
  for (ZRNode* child = parent->getLastChild(); child; child = child->getPreviousSibling())
    backwards = utf8(child->getLocalName()) + backwards;
  EXPECT_EQ(forwards, backwards);
  return forwards;
}

TEST_F(Node, EditsKeepOrderAndCounts) {
  const auto a = element("a"), b = element("b"), c = element("c"), x = element("x");
  const auto p = element("p"), other = element("other");
  // Each edit starts from p holding abc and other holding x. A node that already has a place
  // leaves it first: replacing c by b turns abc into ab. Inserting a node before itself or
  // replacing it by itself changes nothing.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { p->insertBefore(x, a); }, "xabc"},
      {[&] { p->insertBefore(x, nullptr); }, "abcx"},
      {[&] { p->insertBefore(c, b); }, "acb"},
      {[&] { p->insertBefore(b, b); }, "abc"},
      {[&] { p->appendChild(a); }, "bca"},
      {[&] { p->appendChild(c); }, "abc"},
      {[&] { EXPECT_EQ(p->replaceChild(x, a), a); }, "xbc"},
      {[&] { p->replaceChild(b, c); }, "ab"},
      {[&] { p->replaceChild(b, a); }, "bc"},
      {[&] { p->replaceChild(a, a); }, "abc"},
      {[&] { p->removeChild(a), p->removeChild(c), p->replaceChild(x, b); }, "x"},
      {[&] { p->removeChild(b), p->removeChild(a), p->removeChild(c); }, ""},
  };
  for (const auto& [edit, expected] : cases) {
    // Restores the start for the next edit. The nodes outlive their removal because the test holds
    // them, and appending x to other takes it out of wherever the last edit left it.
    p->removeAllChildNodes();
    for (ZRNode* child : {a, b, c}) p->appendChild(child);
    other->appendChild(x);
    edit();
    EXPECT_EQ(childrenOf(p), expected);
    // x has one parent at a time: other is empty exactly when x has moved to p.
    EXPECT_NE(other->hasChildNodes(), x->getParentNode() == p);
    // One reference is the test's own and a second comes from the parent. The list holds raw
    // pointers, since counted ones would raise the numbers.
    for (ZRNode* node : {a.get(), b.get(), c.get(), x.get()})
      EXPECT_EQ(node->getRefCount(), node->getParentNode() ? 2 : 1) << expected;
  }
}

TEST_F(Node, MisuseThrowsAndChangesNothing) {
  ZRDocument otherDocument;
  const auto foreign = otherDocument.createElement(name("f"));
  const auto a = element("a"), x = element("x"), p = element("p", {a});
  p->setAttribute(NAME_ID, 1);
  // An attribute is a node with an owner but not among its children, so it can be neither removed
  // nor moved as a child.
  ZRAttr* attribute = p->getAttributeNode(NAME_ID);
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { p->appendChild(nullptr); }, "newChild is null."},
      {[&] { p->replaceChild(x, nullptr); }, "oldChild is null."},
      {[&] { p->insertBefore(x, x); }, "refChild is not a child of this node."},
      {[&] { p->replaceChild(foreign, a); }, "newChild is created from a different document."},
      {[&] { p->removeChild(attribute); }, "oldChild is not a child of this node."},
      {[&] { x->appendChild(attribute); }, "oldChild is not a child of this node."},
      {[&] { p->setNodeValue(1); }, "Cannot set a value on node type: Element"},
  };
  // The cases share one tree, so p is compared after each of them: a misuse that changed something
  // must not go unnoticed until a later case.
  for (const auto& [misuse, message] : cases) {
    EXPECT_EQ(utf8(errorOf(misuse).getMessage()), std::string("SYSTEM ERROR: ") + message);
    EXPECT_EQ(test::xmlOf(doc, p), "<p id=\"1\"><a/></p>");
  }
}

TEST_F(Node, RemovingAllSparesHeldSubtreesAndDeletingAllDoesNot) {
  const auto held = element("held", {element("x")});
  const auto root = element("root", {element("a", {held}), text("t")});
  // Nothing but its parent holds a, so it goes away, while held is still referenced here and
  // becomes the root of its own subtree, with x in it.
  root->removeAllChildNodes();
  EXPECT_EQ(held->getParentNode(), nullptr);
  EXPECT_EQ(childrenOf(held), "x");

  root->appendChild(held);
  root->appendChild(element("b", {text("t")}));
  // Counts whole subtrees: held, x, b and the text in b make 4. Unlike the removal above, this
  // also empties held, though the test still refers to it.
  EXPECT_EQ(root->deleteAllChildNodes(), 4);
  EXPECT_EQ(childrenOf(root) + childrenOf(held), "");
  EXPECT_EQ(held->getRefCount(), 1);
}

TEST_F(Node, AHostDestructorStillSeesItsChildren) {
  struct Witness : Element {
    Witness(ZRDocument* owner, const char* tag, std::string& target)
        : Element(owner, {}, name(tag)), log(target) {}
    ~Witness() override {
      // The node is already cut off from parent and siblings at this point, while its own children
      // must still be attached for the log to name them.
      EXPECT_FALSE(getParentNode() || getNextSibling() || getPreviousSibling());
      log += utf8(getLocalName()) + "(" + childrenOf(this) + ")";
    }
    std::string& log;
  };
  std::string log;
  ZRNode* a = doc.appendChild(new Witness(&doc, "a", log));
  a->appendChild(new Witness(&doc, "b", log));
  a->appendChild(new Witness(&doc, "c", log))->appendChild(new Witness(&doc, "d", log));
  // Destroys the witnesses while log still exists. Left to the fixture's document, they would
  // outlive the string they write to.
  doc.removeAllChildNodes();
  // A parent goes before its children, and the children from the last to the first: a, then c with
  // its d, then b.
  EXPECT_EQ(log, "a(bc)c(d)d()b()");
}

TEST_F(Node, AnswersAboutRelatives) {
  const auto c = element("c", {text("2")}), d = element("d");
  const auto b = element("b", {text("1"), c}), e = element("e", {d}), a = element("a", {b, e});
  doc.appendChild(a);
  // Marks b as a node that getParentNodeUncomplemental() passes over, so from c it answers a.
  b->setFlag(ZRNode::FLAG_COMPLEMENTAL, true);
  c->setAttribute(NAME_ID, 1);

  EXPECT_TRUE(c->isPrecedingOf(d) && d->isFollowingOf(c) && c->isDescendantOf(a));
  // An ancestor neither precedes nor is followed by its descendants, although its start tag comes
  // first.
  EXPECT_FALSE(d->isPrecedingOf(c) || b->isPrecedingOf(c) || c->isFollowingOf(b));
  EXPECT_TRUE(c->getAttributeNode(NAME_ID)->isPrecedingOf(d));
  EXPECT_EQ(c->getCommonAncestorOrSelf(b), b);
  // The node itself does not count as its ancestor, so c compared with c gives the parent b.
  EXPECT_EQ(c->getCommonAncestor(c), b);
  EXPECT_EQ(c->getCommonAncestor(d), a);
  EXPECT_EQ(c->getParentNodeUncomplemental(), a);
  EXPECT_EQ(c->getAncestorByName(name("c")), nullptr);
  EXPECT_EQ(c->getAncestorByTypeID(ZRDocument::getStaticTypeID()), &doc);
  EXPECT_EQ(b->getChildNodeByNameNS({}, name("c")), c);
  // The root element has depth 0, as the document is not counted: a 0, b 1, c 2.
  EXPECT_EQ(c->getNodeDepth(), 2);
  EXPECT_EQ(c->countPrecedingSiblings(), 1);
  EXPECT_EQ(a->getInnerText(), u"12");
}

TEST_F(Node, LooksUpNamespacesThroughElementsOnly) {
  const ZRName n = name("urn:n"), m = name("urn:m"), p = name("p");
  const auto leaf = text("t");
  const auto inner = element("p:inner", {leaf}), outer = element("outer", {inner});
  doc.appendChild(outer);
  outer->setAttribute(NAME_XMLNS, u"urn:m");
  outer->setAttribute(name("xmlns:p"), u"urn:n");
  inner->setAttribute(name("p:x"), 1);

  EXPECT_EQ(inner->getNamespaceUri(), n);
  EXPECT_EQ(inner->getAttributeNS(n, name("x")), ZRValue(1));
  EXPECT_EQ(leaf->lookupNamespaceUri({}), m);
  // The document has no declarations of its own and answers for its root element.
  EXPECT_EQ(doc.lookupPrefix(n), p);
  EXPECT_TRUE(leaf->isDefaultNamespace(m));
  EXPECT_FALSE(leaf->isDefaultNamespace(n));

  inner->setAttribute(name("xmlns:p"), u"urn:other");
  EXPECT_EQ(leaf->lookupPrefix(n), EMPTY_NAME) << "the prefix is bound anew";
  // The fragment stays in the tree as a node. It is no element, so the climb from leaf ends there
  // and never reaches the declaration of p on outer.
  outer->appendChild(doc.createDocumentFragment())->appendChild(leaf);
  EXPECT_EQ(leaf->lookupNamespaceUri(p), EMPTY_NAME);
}

TEST_F(Node, AHostElementWithItsOwnTypeResolvesItsPrefix) {
  struct Typed : Element {
    // The class has a type number of its own, yet has to be taken for an element when its prefix p
    // is resolved through root.
    ZR_DECLARE_TYPE(Typed, Element, 0x1234)
    using Element::Element;
  };
  const auto root = element("root");
  root->setAttribute(name("xmlns:p"), u"urn:n");
  EXPECT_EQ(root->appendChild(new Typed(&doc, name("p"), name("a")))->getNamespaceUri(),
            name("urn:n"));
}

TEST_F(Node, TheClimbCallsAHostOverride) {
  struct Host : Element {
    using Element::Element;
    ZRName lookupNamespaceUri(ZRName /*prefix*/) const override { return NAME_NS_SVG; }
    UnicodeString getBaseUri() const override { return u"http://host/"; }
    int getSourceLineNumber() const override { return 7; }
    ZRPtr<ZRNode> cloneNode(bool /*deep*/) const override {
      return getOwnerDocument()->createTextNode(u"cloned");
    }
  };
  const ZRPtr<ZRNode> host = new Host(&doc, {}, name("h"));
  const auto leaf = text("t");
  // A plain element lies between leaf and host, so each question has to climb two levels and reach
  // the override by a virtual call.
  host->appendChild(element("a", {element("b"), leaf}));
  EXPECT_EQ(leaf->lookupNamespaceUri(name("p")), NAME_NS_SVG);
  EXPECT_EQ(leaf->getBaseUri(), u"http://host/");
  EXPECT_EQ(leaf->getSourceLineNumber(), 7);
  // The clone starts two levels above host. Its text is "cloned" only if the override is called
  // there, as host itself holds "t".
  EXPECT_EQ(element("r", {element("s", {host})})->cloneNode(true)->getInnerText(), u"cloned");
}

TEST_F(Node, InheritsBaseAndPosition) {
  doc.setBaseUri(u"file:///a/b.xml");
  const auto first = text("1"), last = text("2");
  const auto inner = element("inner"), outer = element("outer", {first, inner, element("x"), last});
  doc.appendChild(outer);
  outer->setAttribute(name("xml:base"), u"sub/");
  inner->setAttribute(name("xml:base"), u"deeper/c.xml");
  EXPECT_EQ(inner->getBaseUri(), u"file:///a/sub/deeper/c.xml");
  outer->setAttribute(name("xml:base"), u"http://h/x/");
  EXPECT_EQ(last->getBaseUri(), u"http://h/x/");

  outer->setSourceLineNumber(3);
  inner->setSourceLineNumber(12);
  // With no position of its own, a node takes that of the nearest earlier sibling that has one, or
  // else the parent's. Nothing precedes first, so it gets 3; last passes over x and gets 12 from
  // inner.
  EXPECT_EQ(first->getSourceLineNumber(), 3);
  EXPECT_EQ(last->getSourceLineNumber(), 12);
  EXPECT_EQ(last->getSourceColumnNumber(), -1);
}

TEST_F(Node, HostNodesWithoutAPositionSaySoWithoutExponentialSearch) {
  struct Host : Element {
    using Element::Element;
  };
  ZRNode* node = &doc;
  // Each level holds an earlier sibling and the node that carries the next level, none with a
  // position. If both sibling and parent were asked, and the sibling asked the parent again, the
  // calls would double per level, up to 2^100.
  for (int level = 0; level < 100; ++level) {
    node->appendChild(new Host(&doc, {}, name("h")));
    node = node->appendChild(new Host(&doc, {}, name("h")));
  }
  EXPECT_EQ(node->getSourceLineNumber(), -1);
}

TEST_F(Node, CloneCopiesAttributesFlagsAndLevelsButNoPosition) {
  const auto leaf = text("t");
  const auto original =
      element("p:a", {element("b", {leaf}), doc.createProcessingInstruction(u"pi")});
  original->setAttribute(name("xmlns:p"), u"urn:n");
  original->setAttribute(NAME_WIDTH, ZRValue(2.0F, UNIT_PT));
  original->setFlag(0x100, true);
  original->setSourceLineNumber(3);
  // Sets the state that isBidiDone() reports, so that the clone can be seen to carry it on a
  // nested text.
  leaf->bidiDone(0);

  const ZRPtr<ElementNS> clone = original->cloneNode(true);
  EXPECT_EQ(test::xmlOf(doc, clone), R"(<p:a width="2pt" xmlns:p="urn:n"><b>t</b>pi</p:a>)");
  EXPECT_TRUE(clone->getFlag(0x100));
  EXPECT_TRUE(clone->getFirstChild()->getFirstChild()->isBidiDone());
  EXPECT_EQ(clone->getSourceLineNumber(), -1);
  EXPECT_FALSE(original->cloneNode(false)->hasChildNodes());

  // A fragment left as a node inside the tree makes a deep clone throw.
  original->getFirstChild()->appendChild(doc.createDocumentFragment());
  EXPECT_EQ(errorOf([&] { original->cloneNode(true); }).getErrorCode(), ERR_NULL_ARGUMENT);
}

TEST_F(Node, TextKeepsEveryLengthAndWidth) {
  const auto node = text("");
  // A null must not end the text, FF is the last value that fits one byte and 100 the first that
  // does not, and D800 is half a surrogate pair that has to survive unchanged.
  for (const char16_t last : {u'\0', u'\xFF', u'\x100', u'\xD800'}) {
    for (const int length : {1, 11, 12, 22, 23, 255, 256}) {
      // The text is length - 1 times é and then the last character. As the node is reused, a text
      // of 1 also has to replace one of 256 fully.
      UnicodeString data(length, u'é', length - 1);
      node->setData(data.append(last));
      EXPECT_TRUE(node->getText() == data) << length;
      EXPECT_EQ(node->getLength(), length);
    }
  }
  node->setNodeValue(ZRValue(12.0F, UNIT_PT));
  EXPECT_EQ(node->getData(), u"12pt");
}

// Calls step until it returns null. Texts are written as "t", elements by their local name.
std::string visits(const std::function<ZRNode*()>& step) {
  std::string names;
  while (const ZRNode* node = step()) names += node->isText() ? "t" : utf8(node->getLocalName());
  return names;
}

TEST_F(Node, TreeIteratorWalksEachOrderBothWays) {
  const auto root = element("a", {element("b"), element("c", {text("t")}), text("t")});
  // Root gets a parent and a later sibling, so that a walk that leaves the subtree shows up as
  // extra names.
  const auto beyond = element("beyond", {root, element("z")});
  const std::pair<ZRTreeIterator::TraversalOrder, std::string> cases[] = {
      {ZRTreeIterator::PRE_ORDER, "abctt"},
      {ZRTreeIterator::POST_ORDER, "btcta"},
      {ZRTreeIterator::PRE_POST_ORDER, "abbctcta"},
  };
  for (const auto& [order, expected] : cases) {
    ZRTreeIterator walk(root, nullptr, false, order);
    // Asks before each step whether there is a node, and holds the answer against the step itself,
    // up to the final null.
    const auto foretold = [&](auto has, auto step) {
      return visits([&] {
        const bool promised = (walk.*has)();
        ZRNode* node = (walk.*step)();
        EXPECT_EQ(node != nullptr, promised);
        return node;
      });
    };
    EXPECT_EQ(foretold(&ZRTreeIterator::hasNextNode, &ZRTreeIterator::nextNode), expected);
    // Goes on from where the forward walk ended, so it has to come second. It must give the same
    // visits in reverse.
    EXPECT_EQ(foretold(&ZRTreeIterator::hasPreviousNode, &ZRTreeIterator::previousNode),
              std::string(expected.rbegin(), expected.rend()));
  }
}

TEST_F(Node, ListsFilterAndStayLive) {
  const auto root = element("a", {element("b", {text("t"), element("p:b")}), element("c")});
  const auto beyond = element("beyond", {element("y"), root, element("z")});
  root->setAttribute(name("xmlns:p"), u"urn:n");
  const std::pair<ZRPtr<ZRNodeList>, std::string> cases[] = {
      {root->getChildNodes(), "bct"},
      {root->getDescendantNodes(), "btbct"},
      {root->getElementsByTagName(name("*")), "bbc"},
      {root->getElementsByTagName(name("b")), "bb"},
      {root->getElementsByTagNameNS(name("urn:n"), name("*")), "b"},
      {root->getElementsByTagNameNS(name("*"), name("a")), ""},
  };
  // The lists were made before this text was added, yet "bct" and "btbct" count it: they look at
  // the tree when asked.
  root->appendChild(text("t"));
  for (const auto& [list, expected] : cases) {
    ZRNodeIterator each = list->getIterator();
    EXPECT_EQ(visits([&] { return each.nextNode(); }), expected);
    EXPECT_EQ(visits([&] { return each.previousNode(); }),
              std::string(expected.rbegin(), expected.rend()));
    // For the empty list this asks for item -1, so both sides have to be null.
    EXPECT_EQ(list->item(list->getLength() - 1), list->getLastNode());
    EXPECT_EQ(list->item(-1), nullptr);
  }
}

}  // namespace
}  // namespace DAZodadeNS
