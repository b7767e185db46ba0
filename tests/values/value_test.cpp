/*
 * Checks ZRValue, which pairs a type with a unit and can hold numbers, names, text, objects, lists
 * and compounds. The tests go from text output and predicates through lifetime, unit conversion,
 * arithmetic and ordering to the containers. listOf and compoundOf build the nested values, and
 * describe gives a text with the type in it, so that an integer is told from an equal real. Copies
 * of a value share its container, which the tests on cloning, self-assignment and deep nesting
 * build upon.
 */
#include "dazodade/values/value.h"

#include <climits>
#include <cmath>

#include "dazodade/values/parser.h"

#include "tests/values/values_support.h"

namespace DAZodadeNS {
namespace {

using test::describe;

ZRValue parsed(const char16_t* text) {
  return ZRParser::parse(text);
}

// Starts from an empty array rather than a null value: adding one item to a null value gives just
// that item, so a list of one would be no list.
ZRValue listOf(std::initializer_list<ZRValue> items) {
  ZRValue list = new ZRValueArray;
  for (const ZRValue& item : items) list.addItem(item);
  return list;
}

// The first member turns the null value into a compound. Without members the result stays null.
ZRValue compoundOf(std::initializer_list<ZRNamedValue> members) {
  ZRValue compound;
  for (const ZRNamedValue& member : members) compound.setNamedItem(member);
  return compound;
}

// A minimal reference-counted class, there to show that an object without a text of its own is
// written as its type name.
struct Thing : ZRRCObject {
  ZR_DECLARE_TYPE(Thing, ZRRCObject, 1)
};

// A list joins its items with blanks and leaves out empty ones. A compound drops null members,
// writes the unnamed one as "." and sorts by name. A literal is put in the quotes it does not
// contain; when it contains both kinds, the double ones are doubled.
TEST(Value, EachKindHasItsText) {
  const std::pair<ZRValue, UnicodeString> cases[] = {
      {ZRValue(), u"null"},
      {static_cast<ZRValueArray*>(nullptr), u"null"},
      {-7L, u"int:-7"},
      {ZRValue::fromInteger(12, UNIT_PT), u"int:12pt"},
      {ZRValue::fromInteger(0x1F600, UNIT_CHARACTER), u"char:\U0001F600"},
      {{0.00001f, UNIT_EM}, u"real:1e-005em"},
      {{12.5f, UNIT_PERCENTAGE}, u"real:12.5%"},
      {ZRLength(1, UNIT_IN), u"real:72pt"},
      {true, u"name:true"},
      {u"a \"b\"", u"text:a \"b\""},
      {{u"a\"b", UNIT_LITERAL}, u"text:'a\"b'"},
      {{u"a\"b'", UNIT_LITERAL}, u"text:\"a\"\"b'\""},
      {{u"a\"b", UNIT_URI}, u"text:url(\"a%22b\")"},
      {new Thing, u"##Thing"},
      {listOf({u"", NAME_BOLD, {u"x y", UNIT_LITERAL}, listOf({1, 2})}), u"bold \"x y\" 1 2"},
      {compoundOf({{listOf({1, 2}), NAME_LENGTH}, {NAME_LEFT, EMPTY_NAME}, {{}, NAME_TOP}}),
       u"{.: left; length: 1 2}"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(describe(value), expected);
  EXPECT_EQ(ZRValue(u"a\nb", UNIT_LITERAL).toCssText(), u"\"a\\A b\"");
  EXPECT_EQ(ZRName(ZRValue(u"left")), NAME_LEFT);
  EXPECT_EQ(parsed(u"LEFT").getLowerNameValue(), NAME_LEFT);
}

TEST(Value, PredicatesLookAtTypeAndUnit) {
  EXPECT_TRUE(ZRValue(u"").isEmpty() && ZRValue(EMPTY_NAME).isEmpty() && ZRValue().isEmpty());
  EXPECT_FALSE(ZRValue(0).isEmpty());
  EXPECT_TRUE(ZRValue(NAME_YES).isTrue() && ZRValue(NAME_NO).isFalse());
  EXPECT_FALSE(ZRValue(u"true").isTrue());
  EXPECT_TRUE(parsed(u"1twip").isAbsoluteLength() && parsed(u"1px").isRelativeLength());
  EXPECT_FALSE(parsed(u"1dpi").isAbsoluteLength() || ZRValue(u"1", UNIT_PT).isAbsoluteLength());

  // The type says compound but no container is behind it. The predicates must deny it, or callers
  // would go on to use an object that is not there, and copying it must work too.
  ZRValue hollow;
  hollow.setValueUnitType(VALUE_COMPOUND, UNIT_COLOR);
  EXPECT_FALSE(hollow.isCompound() || hollow.isColor() || hollow.isRCObject());
  EXPECT_EQ(ZRValue(hollow).toString(), u"");
}

TEST(Value, TextOutlivesTheValueItCameFrom) {
  // In a usual 64-bit build an ICU string keeps up to 27 characters inside the object and puts
  // longer ones on the heap, so 27 and 28 cover both kinds of storage.
  for (const size_t length : {0, 27, 28, 500}) {
    const std::u16string expected(length, u'x');
    ZRValue value = ZRValue::fromText(std::u16string(expected));
    ZRValue copy = value;
    value.clear();
    const UnicodeString text = copy.getStringValue();
    // The new content comes from the value that is being replaced, so its text must not be
    // released before it has been taken over.
    copy = copy.getStringValue();
    EXPECT_EQ(text, expected.c_str());
    EXPECT_EQ(copy, text);
  }
}

TEST(Value, OwnsATextThatWasOnlyAViewOfAnother) {
  UnicodeString source = u"abc";
  // tempSubString only points into the buffer of source. Had the value kept that view, the change
  // below would turn its "bc" into "xc".
  const ZRValue value = source.tempSubString(1);
  source.setCharAt(1, u'x');
  EXPECT_EQ(value.getStringValue(), u"bc");
}

TEST(Value, MayBeAssignedAMemberOfTheContainerItAloneHolds) {
  ZRValue value = compoundOf({{listOf({u"kept", 2}), NAME_TOP}});
  // This assignment drops the last hold on the map that contains the new value, so the list must
  // be held before the map is let go.
  value = ZRNamedValueMapIterator(value.getNamedValueMap()).next();
  EXPECT_EQ(value.toString(), u"kept 2");
}

// Conversion stays within lengths, angles, times and so on: 101.6q is 25.4mm and thus 1in. Pixels
// do not convert to points or back, and a plain number has no resolution; such cases give NaN.
TEST(Value, NumbersConvertWithinTheirKindOnly) {
  const float kNone = NAN;
  const struct {
    const char16_t* text;
    ZRUnitType unit;
    float expected;
  } cases[] = {
      {u"0.25", UNIT_PERCENTAGE, 25},
      {u"50%", UNIT_NUMBER, 0.5f},
      {u"100grad", UNIT_DEG, 90},
      {u"90deg", UNIT_GRAD, 100},
      {u"180deg", UNIT_RAD, 3.1415927f},
      {u"1500ms", UNIT_S, 1.5f},
      {u"2kHz", UNIT_HZ, 2000},
      {u"1in", UNIT_MM, 25.4f},
      {u"101.6q", UNIT_IN, 1},
      {u"72.2823jpt", UNIT_PC, 6},
      {u"1cc", UNIT_DD, 12},
      {u"20twip", UNIT_PT, 1},
      {u"3px", UNIT_PX, 3},
      {u"3px", UNIT_PT, kNone},
      {u"3pt", UNIT_PX, kNone},
      {u"3", UNIT_DPI, kNone},
      {u"auto", UNIT_NONE, kNone},
  };
  for (const auto& [text, unit, expected] : cases)
    EXPECT_EQ(ZRUtil::toString(parsed(text).getRealValue(unit)), ZRUtil::toString(expected))
        << UnicodeString(text);

  // Halves go up, so -2.5 becomes -2. Numbers that are too large are held at INT_MAX.
  const std::pair<float, int> roundings[] = {
      {2.5f, 3}, {-2.5f, -2}, {3e9f, INT_MAX}, {NAN, INT_MIN}};
  for (const auto& [real, expected] : roundings)
    EXPECT_EQ(ZRValue(real, UNIT_NUMBER).getIntegerValue(), expected);
}

// Each member added takes precedence over those before it: the optimum over the minimum, then the
// unnamed member, then the one named length. The last is a percentage, which gives no length, so
// the result is auto.
TEST(Value, CompoundGivesItsPreferredLength) {
  ZRValue range = compoundOf({{ZRLength(1), NAME_MINIMUM}, {ZRLength(2), NAME_OPTIMUM}});
  EXPECT_EQ(range.getLengthValue(), 2);
  range.setNamedItem(EMPTY_NAME, ZRLength(3));
  EXPECT_EQ(range.getLengthValue(), 3);
  range.setNamedItem(NAME_LENGTH, parsed(u"10%"));
  EXPECT_TRUE(ZRLength(range).isAuto());
}

// Products of lengths keep their power: 4 square points times 2pt, divided by the same area, is
// 2pt again. A fourth power, or a number divided by a length, gives null. Adding different units
// of a kind moves to a common one, so 1s + 500ms is 1500ms. Integer overflow wraps round, and
// INT_MIN % -1, which would overflow in plain C++, gives 0.
TEST(Value, ArithmeticFollowsTheUnits) {
  const ZRValue twoPoints = ZRValue::fromInteger(2, UNIT_PT);
  const ZRValue area = twoPoints * twoPoints;
  const std::pair<ZRValue, UnicodeString> cases[] = {
      {twoPoints + twoPoints, u"int:4pt"},
      {parsed(u"1cm") + parsed(u"1cm"), u"real:2cm"},
      {parsed(u"1in") - twoPoints, u"real:70pt"},
      {parsed(u"1s") + parsed(u"500ms"), u"real:1500ms"},
      {parsed(u"96dpi") + 4, u"real:100"},
      {twoPoints + 3, u"null"},
      {twoPoints * u"x", u"null"},
      {parsed(u"50%") * parsed(u"10em"), u"real:5em"},
      {area * twoPoints / area, u"real:2pt"},
      {twoPoints * area / twoPoints / twoPoints, u"real:2pt"},
      {area * area, u"null"},
      {parsed(u"1in") / twoPoints, u"real:36"},
      {ZRValue(10) / twoPoints, u"null"},
      {ZRValue(-7) % 3, u"int:-1"},
      {parsed(u"7.5") % 2, u"real:1.5"},
      {ZRValue(7) % 0, u"null"},
      {ZRValue(INT_MIN) % -1, u"int:0"},
      {ZRValue(INT_MAX) + 1, u"int:-2147483648"},
      {ZRValue(INT_MIN).abs(), u"int:-2147483648"},
      {parsed(u"-3em").abs(), u"real:3em"},
      {parsed(u"-2.5").round(), u"real:-2"},
      {parsed(u"-2.5").floor(), u"real:-3"},
      {parsed(u"2.1").ceiling(), u"real:3"},
      {twoPoints.floor(), u"null"},
  };
  for (const auto& [result, expected] : cases) EXPECT_EQ(describe(result), expected);
}

TEST(Value, ComparisonOrdersValuesOfAnyKind) {
  const ZRValue ascending[] = {
      {},        -1,   parsed(u"2.5"), 3,         parsed(u"9px"), parsed(u"1pt"), parsed(u"1in"),
      NAME_AUTO, u"b", u"c",           listOf({})};
  // All elements are in one array, so comparing their addresses gives the expected order of each
  // pair, including an element with itself.
  for (const ZRValue& a : ascending) {
    for (const ZRValue& b : ascending) {
      EXPECT_EQ(a < b, &a < &b) << a.toString() << " " << b.toString();
      EXPECT_EQ(a == b, &a == &b) << a.toString() << " " << b.toString();
    }
  }
  EXPECT_EQ(parsed(u"1in"), ZRValue::fromInteger(72, UNIT_PT));
  EXPECT_EQ(parsed(u"0mm"), ZRValue(0, UNIT_PT));
  EXPECT_EQ(ZRValue(NAME_AUTO), ZRValue(u"auto"));
  EXPECT_EQ(ZRValue(ZRColor(0.5f)), ZRValue(ZRColor(0.5f)));
  EXPECT_NE(ZRValue(u"a"), ZRValue(u"a", UNIT_LITERAL));
  // Lists made separately differ even when their items are equal.
  EXPECT_NE(listOf({1}), listOf({1}));
}

TEST(Containers, PlainValueGrowsIntoOneAndKeepsItsName) {
  ZRNamedValue member({}, NAME_TOP);
  // Only the value is taken from the other named value; member keeps the name top, as the last
  // check on it shows.
  member.setValue(ZRNamedValue(1, NAME_LEFT));
  EXPECT_EQ(member.getArrayCount(), 1);
  EXPECT_EQ(member.getNthItem(0), 1);
  EXPECT_TRUE(member.getNthItem(1).isNull());
  member += 1;
  // The argument is the object being changed: its 2 has to be read before it becomes a list, which
  // gives "2 2".
  member.addItem(member);
  EXPECT_TRUE(member.getNthItem(-1).isNull() && member.getNthItem(2).isNull());
  // Naming an item in a list makes a compound of it, with the old list as the unnamed member.
  member.setNamedItem(NAME_WIDTH, 3);
  EXPECT_EQ(member.toString(), u"{.: 2 2; width: 3}");
  EXPECT_EQ(member.getName(), NAME_TOP);

  ZRValue single;
  single.addItem(5);
  EXPECT_EQ(describe(single), u"int:5");
}

TEST(Containers, CopiesShareAndClonesDoNot) {
  const ZRValue inner = compoundOf({{1, NAME_TOP}});
  const ZRValue list = listOf({inner});
  const ZRPtr<ZRValueArray> clone = list.getValueArray()->clone();
  // The temporary copy shares the array, so list grows as well although it is const. The clone was
  // made before and keeps its single item.
  ZRValue(list).addItem(2);
  EXPECT_EQ(list.getArrayCount(), 2);
  EXPECT_EQ(clone->getCount(), 1);
  // The clone is shallow: its item is still the same inner compound.
  EXPECT_EQ(clone->item(0), inner);

  inner.getNamedValueMap()->clone()->removeNamedItem(NAME_TOP);
  EXPECT_EQ(inner.toString(), u"{top: 1}");
}

TEST(Containers, MembersAreUniqueAndInTheOrderOfTheirNames) {
  // Setting top a second time replaces its value and adds no member.
  const ZRValue compound = compoundOf({{1, NAME_TOP}, {2, NAME_LEFT}, {parsed(u"1in"), NAME_TOP}});
  ZRNamedValueMap* map = compound.getNamedValueMap();
  EXPECT_EQ(map->item(1).getName(), NAME_TOP);
  EXPECT_TRUE(map->item(2).isNull());

  ZRNamedValueMapIterator members(map);
  members.setToEnd();
  EXPECT_EQ(members.previous().getName(), NAME_TOP);
  EXPECT_EQ(members.previous().getName(), NAME_LEFT);
  EXPECT_FALSE(members.hasPrevious());

  // With a value given, a member is removed only if it equals that value. left holds 2, not 3, and
  // stays; top holds 1in, which equals 72pt, and goes.
  map->removeNamedItem(NAME_LEFT, 3);
  map->removeNamedItem(NAME_TOP, ZRLength(72));
  EXPECT_EQ(compound.toString(), u"{left: 2}");
}

TEST(Containers, IteratorOverNoMapWalksNothing) {
  ZRNamedValueMapIterator members(ZRValue(1).getNamedValueMap());
  members.setToEnd();
  EXPECT_FALSE(members.hasPrevious());
  members.setToStart();
  EXPECT_FALSE(members.hasNext());
}

// Writing, searching and destroying must work without one nested call per level, since 200,000
// levels would overflow the stack.
TEST(Containers, NestingCostsNoStack) {
  constexpr int kDepth = 200'000;
  const ZRValue shared = listOf({listOf({1})});
  ZRValue list = shared;
  ZRValue compound = ZRLength(3);
  for (int i = 0; i < kDepth; ++i) {
    list = listOf({list});
    compound = compoundOf({{compound, EMPTY_NAME}});
  }
  EXPECT_EQ(list.toString(), u"1");
  // Each level adds the five characters of "{.: " and "}" around the innermost "3pt".
  EXPECT_EQ(compound.toString().length(), kDepth * 5 + 3);
  EXPECT_EQ(compound.getLengthValue(), 3);
  // Releasing the nested lists has to stop at shared, which is still held here.
  list.clear();
  EXPECT_EQ(shared.toString(), u"1");
}

}  // namespace
}  // namespace DAZodadeNS
