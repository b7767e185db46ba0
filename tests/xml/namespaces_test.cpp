/*
 * Checks how ZRNamespaceManager answers for prefixes and namespaces as scopes open and close, and
 * when the map of a scope is edited directly. The parameterized tests put 0 or 40 scopes without
 * declarations between a binding and the question. Depth 0, with no scope pushed, has a map as
 * well.
 */
#include "dazodade/xml/namespaces.h"

#include "tests/support/support.h"

namespace DAZodadeNS {
namespace {

constexpr ZRName kSvg = NAME_NS_SVG;
constexpr ZRName kFo = NAME_NS_XSL_FO;

// Far from the innermost scope, other code answers; it must give the same.
class NamespaceScopes : public testing::TestWithParam<int> {
protected:
  void descend() {
    for (int i = 0; i < GetParam(); ++i) scopes_.pushScope();
  }
  void ascend() {
    for (int i = 0; i < GetParam(); ++i) scopes_.popScope();
  }

  ZRNamespaceManager scopes_;
};

INSTANTIATE_TEST_SUITE_P(Distance, NamespaceScopes, testing::Values(0, 40));

TEST_P(NamespaceScopes, AnElementBindsItsOwnPrefix) {
  scopes_.pushScope();
  scopes_.setScopeElement(NAME_P, NAME_A, kSvg);
  descend();
  EXPECT_EQ(scopes_.lookupNamespaceUri(NAME_P), kSvg);
  EXPECT_EQ(scopes_.lookupPrefix(kSvg), NAME_P);
  EXPECT_EQ(scopes_.lookupNamespaceUri(NAME_XML), NAME_NS_XML);
  EXPECT_TRUE(scopes_.isElementOpen(NAME_P, NAME_A));
  EXPECT_FALSE(scopes_.isElementOpen(EMPTY_NAME, NAME_A));
  // The element already binds p to this namespace, so declaring it again is redundant and the
  // scope gets no map.
  scopes_.declarePrefix(NAME_P, kSvg);
  EXPECT_EQ(scopes_.getScopeMap(scopes_.getDepth()), nullptr);

  while (scopes_.popScope()) continue;
  EXPECT_EQ(scopes_.getDepth(), 0);
  // New scopes at the depths just left must not show anything of the old ones.
  descend();
  EXPECT_EQ(scopes_.lookupNamespaceUri(NAME_P), EMPTY_NAME);
  EXPECT_FALSE(scopes_.isElementOpen(NAME_P, NAME_A));
}

TEST_P(NamespaceScopes, OnlyTheDefaultNamespaceCanBeUndeclared) {
  // The inner scope declares both with an empty namespace, which takes back the default one but
  // leaves p bound to the outer kFo.
  for (const ZRName ns : {kFo, ZRName()}) {
    scopes_.pushScope();
    scopes_.declarePrefix(EMPTY_NAME, ns);
    scopes_.declarePrefix(NAME_P, ns);
  }
  descend();
  EXPECT_EQ(scopes_.getDefaultNamespace(), EMPTY_NAME);
  EXPECT_EQ(scopes_.lookupNamespaceUri(EMPTY_NAME), EMPTY_NAME);
  EXPECT_EQ(scopes_.lookupNamespaceUri(NAME_P), kFo);
  ascend();
  scopes_.popScope();
  descend();
  EXPECT_EQ(scopes_.getDefaultNamespace(), kFo);
  EXPECT_EQ(scopes_.lookupPrefix(kFo), NAME_P);

  scopes_.getScopeMap(1)->setNamespace(NAME_P, kSvg);
  EXPECT_EQ(scopes_.lookupNamespaceUri(NAME_P), kSvg);
  // The default namespace is still kFo, but its prefix is the empty name, the same answer as for
  // no prefix at all.
  EXPECT_EQ(scopes_.lookupPrefix(kFo), EMPTY_NAME);
}

TEST(NamespaceScopes, HearOfADefaultNamespaceSetThroughTheMapOfAScope) {
  ZRNamespaceManager scopes;
  scopes.pushScope();
  scopes.declarePrefix(NAME_P, kFo);
  // Goes past declarePrefix(), yet the manager's default namespace has to follow, and to go again
  // with the scope.
  scopes.getScopeMap(1)->setNamespace(EMPTY_NAME, kSvg);
  scopes.pushScope();
  EXPECT_EQ(scopes.getDefaultNamespace(), kSvg);
  scopes.popScope();
  scopes.popScope();
  EXPECT_EQ(scopes.getDefaultNamespace(), EMPTY_NAME);
  scopes.getScopeMap(0)->setNamespace(EMPTY_NAME, kFo);
  EXPECT_EQ(scopes.getDefaultNamespace(), kFo);
}

TEST(NamespaceMap, IsOrderedByPrefixAndOutlivesItsScope) {
  ZRPtr<ZRNamespaceMap> map;
  {
    ZRNamespaceManager scopes;
    EXPECT_EQ(scopes.getScopeMap(-1), nullptr);
    EXPECT_EQ(scopes.getScopeMap(1), nullptr);
    // The counted pointer keeps the map alive when the manager is destroyed at the end of this
    // block.
    map = scopes.getScopeMap(0);
  }
  map->setNamespace(EMPTY_NAME, kFo);
  // An index out of range gives the empty name, just as the default prefix at 0 does. The
  // namespace checked below shows that entry 0 is real.
  const std::pair<int, ZRName> cases[] = {
      {2, NAME_XMLNS}, {0, EMPTY_NAME}, {1, NAME_XML}, {3, EMPTY_NAME}, {-1, EMPTY_NAME},
  };
  for (const auto& [index, prefix] : cases) EXPECT_EQ(map->getPrefixAt(index), prefix) << index;
  EXPECT_EQ(map->getNamespaceAt(0), kFo);
}

}  // namespace
}  // namespace DAZodadeNS
