/*
 * Checks how an element's attributes are set, replaced, removed and looked up, and in what order
 * its map lists them. The helper flattens a map into one string of name=value pairs, so a single
 * comparison covers names, values and order. Edits within a test build on each other, so a later
 * expectation depends on the calls before it.
 */
#include "dazodade/xml/element.h"

#include <vector>

#include "tests/xml/tree_support.h"

namespace DAZodadeNS {
namespace {

using test::errorOf;
using test::name;
using test::utf8;

using Attributes = test::TreeTest;

// Walks the map forwards and checks at each node that the backward link leads to the node just
// visited. An empty map gives an empty string and must report no last node.
std::string listed(const ZRNamedNodeMap* map) {
  std::string list;
  ZRNode* previous = nullptr;
  for (ZRNode* node = map->getFirstNode(); node; node = map->getNextNode(node)) {
    // std::exchange returns the old value while storing the node, so the first node is compared
    // with null.
    EXPECT_EQ(map->getPreviousNode(node), std::exchange(previous, node));
    list += utf8(node->getNodeName()) + "=" + utf8(node->getText()) + " ";
  }
  EXPECT_EQ(map->getLastNode(), previous);
  return list;
}

TEST_F(Attributes, KeepTheirPlaceWhenSetAgain) {
  const ZRName n = name("urn:n"), x = name("x");
  const auto e = element("e");
  e->setAttribute(x, 1);
  e->setAttributeNS(n, name("q:x"), u"old");
  e->setAttribute(name("y"), u"text");
  // Namespace and local name match q:x, so that entry keeps second place and takes the new prefix
  // and value.
  e->setAttributeNS(n, name("p"), x, 2);
  e->setAttribute(x, u"new");
  EXPECT_EQ(listed(e->getAttributes()), "x=new p:x=2 y=text ");

  EXPECT_EQ(e->getAttribute(name("p:x")), ZRValue(2));
  EXPECT_FALSE(e->hasAttribute(name("q:x")) || e->hasAttribute(name("p-x")));
  EXPECT_TRUE(e->getAttribute(x).isUnknownString());
  std::vector<ZRValue> values;
  e->getAttributeLocal(x, &values);
  EXPECT_EQ(values, (std::vector<ZRValue>{u"new", 2}));

  e->removeAttribute(name("y"));
  // The empty namespace selects the plain x and must leave p:x alone.
  e->removeAttributeNS({}, x);
  e->removeAttribute(name("absent"));
  EXPECT_EQ(listed(e->getAttributes()), "p:x=2 ");
  e->removeAttributeNS(n, x);
  EXPECT_FALSE(e->hasAttributes());
}

TEST_F(Attributes, NodesReplaceTheirNamesakes) {
  const auto e = element("e");
  for (const char* each : {"a", "b", "c"}) e->setAttribute(name(each), 0);
  for (const char* each : {"c", "a", "d"}) {
    const auto fresh = doc.createAttribute(name(each));
    fresh->setValue(1);
    const ZRPtr<ZRAttr> old = e->setAttributeNodeNS(fresh);
    // The names c and a have namesakes to hand back; d is new and yields null.
    EXPECT_EQ(old.isNull(), *each == 'd');
    // A replaced attribute has lost its owner, and this handle is the last reference to it.
    EXPECT_TRUE(!old || (!old->getOwnerElement() && old->getRefCount() == 1));
    EXPECT_EQ(e->setAttributeNode(fresh), fresh);
    EXPECT_EQ(fresh->getOwnerElement(), e);
  }
  EXPECT_EQ(listed(e->getAttributes()), "a=1 b=0 c=1 d=1 ");
}

TEST_F(Attributes, AMapRefusesWhatItCannotOwn) {
  ZRDocument otherDocument;
  const auto e = element("e"), other = element("other");
  other->setAttribute(NAME_ID, 1);
  const std::pair<ZRPtr<ZRNode>, int> cases[] = {
      {{}, ERR_NULL_ARGUMENT},
      {otherDocument.createAttribute(NAME_ID), ERR_WRONG_DOCUMENT},
      {text("t"), ERR_NOT_AN_ATTRIBUTE},
      {other->getAttributeNode(NAME_ID), ERR_ATTRIBUTE_IN_USE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf([&] { e->getAttributes()->setNamedItem(c.first); }).getErrorCode(), c.second);
  EXPECT_FALSE(e->removeAttributeNode(other->getAttributeNode(NAME_ID)));
  EXPECT_TRUE(other->hasAttributes() && !e->hasAttributes());
}

TEST_F(Attributes, ReservedNamesGetTheirNamespaces) {
  const std::pair<const char*, ZRName> cases[] = {
      {"xmlns", NAME_NS_XMLNS}, {"xmlns:p", NAME_NS_XMLNS}, {"xml:lang", NAME_NS_XML}, {"p:a", {}}};
  for (const auto& [qualifiedName, ns] : cases) {
    // For p:a no declaration is consulted, so its namespace stays empty although it has a prefix.
    const ZRPtr<AttrNS> attribute = doc.createAttribute(name(qualifiedName));
    EXPECT_EQ(attribute->getNodeName(), name(qualifiedName));
    EXPECT_EQ(attribute->getNamespaceUri(), ns);
  }
}

TEST_F(Attributes, AHeldMapOutlivesItsElement) {
  auto e = element("e");
  e->setAttribute(NAME_ID, u"kept");
  const ZRPtr<ZRNamedNodeMap> map = e->getAttributes();
  e.reset();
  EXPECT_EQ(listed(map), "id=kept ");
}

TEST_F(Attributes, AVeryLongListIsBuiltQuicklyAndStillSearched) {
  constexpr int kCount = 100'000;
  const auto ns = [](int i) { return name(("urn:" + std::to_string(i)).c_str()); };
  const auto e = element("e");
  for (int i = 0; i < kCount; ++i) e->setAttributeEx(ns(i), name("p"), NAME_ID, u"old");
  // The entries share one qualified name and differ only in namespace. The unchanged length shows
  // that first and last were found and overwritten, not appended.
  for (const int i : {0, kCount - 1}) e->setAttributeEx(ns(i), name("p"), NAME_ID, u"new");
  EXPECT_EQ(e->getAttributes()->getLength(), kCount);

  e->setAttribute(name("late:x"), 1);
  // The prefix is declared after the attribute that uses it, and the lookup by namespace must
  // still find late:x.
  e->setAttribute(name("xmlns:late"), u"urn:late");
  EXPECT_TRUE(e->hasAttributeNS(name("urn:late"), name("x")));
}

}  // namespace
}  // namespace DAZodadeNS
