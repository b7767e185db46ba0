/*
 * Checks that names and numbers map onto each other: built-in names keep fixed numbers up to 2307,
 * and new ones follow from 2308 in order of arrival. Global new and delete are replaced so that a
 * lookup can be shown to allocate nothing. New names live either in a shared, reference-counted
 * table or in one that the test owns. The test that expects exact shared numbers needs the shared
 * table to hold no new names when it starts.
 */
#include "dazodade/foundation/name.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "dazodade/foundation/name_list.h"
#include "dazodade/foundation/name_table.h"

#include "tests/support/support.h"

namespace {

// Counts what this thread allocates through new, so that a test can show a path allocates nothing.
thread_local long t_allocations = 0;

}  // namespace

// Serves array new as well, since the default operator new[] calls this one. A size of 0 becomes 1
// because malloc(0) may return null, which would be taken for exhaustion.
void* operator new(std::size_t size) {
  ++t_allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

// Compilers may call this sized form instead of the plain one, so it too must give malloc's memory
// back to free.
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}

namespace DAZodadeNS {
namespace {

UnicodeString newText(int index) {
  return test::utf16("new-" + std::to_string(index));
}

TEST(BuiltinNames, GoFromNumberToStringAndBack) {
  const std::pair<int, const char16_t*> listed[] = {
#define ZR_BUILTIN_NAME(number, enumerator, text) {enumerator, text},
#include "dazodade/foundation/builtin_names.def"
#undef ZR_BUILTIN_NAME
  };
  ASSERT_EQ(std::size(listed), 2307U);
  for (const auto& [number, text] : listed) {
    EXPECT_EQ(ZRName(ZRNameEnum(number)).toString(), text);
    // A text listed twice under different numbers would fail here, as it can give back only one of
    // them.
    EXPECT_EQ(ZRNameTable::getSharedNameEnum(text), number);
  }
}

// Every parse interns each name it meets, so finding a built-in one must cost no allocation.
TEST(BuiltinNames, AreFoundWithoutAllocating) {
  std::vector<std::u16string_view> texts;
  for (int number = 1; number <= LAST_BUILTIN_NAME; ++number) {
    const UnicodeString& text = ZRNameTable::getBuiltinNameString(ZRNameEnum(number));
    // The views outlive the loop variable, so they rely on the table's strings staying in place.
    texts.emplace_back(text.getBuffer(), text.length());
  }
  const UnicodeString longText(u"application/x-vnd.zr-barcode");

  // Until the second reading of the counter, misses are only added up; the assertions come later
  // because they might allocate.
  const long before = t_allocations;
  int misses =
      ZRNameTable::getSharedNameEnum(longText) == NAME_APPLICATION_X_VND_ZR_BARCODE ? 0 : 1;
  for (int number = 1; number <= LAST_BUILTIN_NAME; ++number)
    misses += ZRNameTable::intern(texts[number - 1]) != number;
  const long allocations = t_allocations - before;

  EXPECT_EQ(misses, 0);
  EXPECT_EQ(allocations, 0);
}

TEST(BuiltinNames, KeepTheNumbersThatHostsHaveStored) {
  const std::pair<const char16_t*, int> cases[] = {
      {u"", 0},         {u"ANSI_X3.4", 1},
      {u"Thai", 162},   {u"http://www.w3.org/2000/svg", 764},
      {u"xmlns", 1597}, {u"http://orrimet.example/names/CSS", 1909},
      {u"thai", 2118},  {u"xsl-relative-float", 2307},
      {u"XMLNS", 0},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(ZRNameTable::getBuiltinNameEnum(text), number);
}

TEST(SharedNames, AreNumberedInOrderAndDieWithTheLastReference) {
  ZRNameTable::addRefSharedNameTable();
  const ZRName first(u"first new"), second(u"second new");
  EXPECT_EQ(first, ZRNameEnum(2308));
  EXPECT_EQ(second, ZRNameEnum(2309));
  EXPECT_EQ(ZRName(u"first new"), first);
  // 2308 and 2309 are taken, so the generated text carries 2310, and 2311 below lies past the end.
  EXPECT_EQ(UnicodeString(u"x") + ZRName::generateID(u""), u"x-N2310");
  for (const int number : {-5, 2311}) EXPECT_EQ(ZRName(ZRNameEnum(number)).toString(), u"");

  // This drops the reference taken above. `second` still holds 2309, but that number no longer has
  // a text, and numbering starts again at 2308.
  ZRNameTable::releaseSharedNameTable();
  EXPECT_EQ(second.toString(), u"");
  EXPECT_EQ(ZRName(u"second new"), ZRNameEnum(2308));
  ZRNameTable::cleanup();
}

TEST(NameTable, NeverMovesAStringAndRefusesANumberThatAValueCannotHold) {
  ZRNameTable table;
  const UnicodeString* first = &table.getNameString(table.getNameEnum(u"first new"));
  char16_t units[] = u"??~";
  for (int next = table.getNameLast() + 1; next <= LAST_POSSIBLE_NAME; ++next) {
    // Spreads the number over two units, so that each number gets its own text: 2309 is 0x905 and
    // gives 0x100 and 0xA05. The second unit stays within 0x100 to 0x10FF, clear of zero and of
    // surrogates.
    units[0] = static_cast<char16_t>(0x100 + (next >> 12));
    units[1] = static_cast<char16_t>(0x100 + (next & 0xFFF));
    if (table.getNameEnum(UnicodeString(units, 3)) != next) FAIL() << next;
  }
  EXPECT_THROW(table.getNameEnum(u"one too many"), std::bad_alloc);
  // The refused text must not stay behind in the full table, while names already there can still
  // be found.
  EXPECT_EQ(table.lookupName(u"one too many"), EMPTY_NAME);
  EXPECT_EQ(table.getNameString(LAST_POSSIBLE_NAME), units);
  EXPECT_EQ(&table.getNameString(table.getNameEnum(u"first new")), first);
}

TEST(Threads, AgreeOnTheNumbersOfNewNamesAndGenerateDistinctOnes) {
  constexpr int kNames = 5000;
  const ZRSharedNameTableRef table;
  struct Result {
    std::vector<ZRName> interned, generated;
  } results[4];

  std::vector<std::jthread> threads;
  for (Result& result : results)
    threads.emplace_back([&result] {
      for (int i = 0; i < kNames; ++i) {
        EXPECT_EQ(result.interned.emplace_back(newText(i)).toString(), newText(i));
        result.generated.push_back(ZRName::generateID());
      }
    });
  // Destroying a jthread joins it, so the results are complete and no longer written to from here
  // on.
  threads.clear();

  std::set<ZRNameEnum> generated;
  for (const Result& result : results) {
    EXPECT_EQ(result.interned, results[0].interned);
    generated.insert(result.generated.begin(), result.generated.end());
  }
  EXPECT_EQ(generated.size(), std::size(results) * kNames);
}

TEST(NameList, ChecksItsBounds) {
  constexpr ZRNameEnum kItems[] = {NAME_TOP, NAME_LEFT, NAME_TOP, EMPTY_NAME, NAME_RIGHT};
  const ZRNameList list(kItems);
  EXPECT_EQ(list.getCount(), 3);
  EXPECT_EQ(list.indexOf(NAME_TOP), 0);
  EXPECT_EQ(list.indexOf(NAME_RIGHT), -1);
  // Index 4 does hold NAME_RIGHT in the array, but the list ended at EMPTY_NAME, index 3.
  EXPECT_TRUE(list.getItem(-1).isEmpty() && list.getItem(4).isEmpty());
  EXPECT_EQ(ZRNameList(nullptr, 3).getCount(), 0);

  ZRNameListInstance owned(2), copy(0);
  owned.setItem(NAME_TOP, 1);
  // Index 2 is out of range for two items, so this must change nothing.
  owned.setItem(NAME_LEFT, 2);
  copy = owned;
  owned.setItem(NAME_RIGHT, 1);
  EXPECT_TRUE(copy.hasItem(NAME_TOP));
  EXPECT_FALSE(copy.hasItem(NAME_LEFT));
  EXPECT_THROW(ZRNameListInstance(-1), std::bad_alloc);
}

}  // namespace
}  // namespace DAZodadeNS
