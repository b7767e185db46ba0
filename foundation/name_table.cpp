#include "dazodade/foundation/name_table.h"

#include <bit>
#include <new>

#include "foundation/text.h"

namespace DAZodadeNS {
namespace {

// One text, rather than an array of pointers that the dynamic loader would have to relocate.
constexpr char16_t kBuiltinTexts[] =
#define ZR_BUILTIN_NAME(number, enumerator, text) text u"\0"
#include "dazodade/foundation/builtin_names.def"
#undef ZR_BUILTIN_NAME
    ;

auto makeBuiltinNameStrings() {
  std::array<UnicodeString, FIRST_RUNTIME_NAME> strings;
  const char16_t* text = kBuiltinTexts;
  for (int number = 1; number <= LAST_BUILTIN_NAME; ++number) {
    // A read-only alias of the literal: loading the library allocates no string.
    strings[number].setTo(/*isTerminated=*/true, text, -1);
    text += strings[number].length() + 1;
  }
  return strings;
}

ZRNameMap initBuiltinNameMap() {
  ZRNameMap map(LAST_BUILTIN_NAME);
  for (int number = 1; number <= LAST_BUILTIN_NAME; ++number)
    map.insert(toView(ZRNameTable::s_builtinNameStrings[number]), ZRNameEnum(number));
  return map;
}

}  // namespace

const std::array<UnicodeString, FIRST_RUNTIME_NAME> ZRNameTable::s_builtinNameStrings =
    makeBuiltinNameStrings();
const ZRNameMap ZRNameTable::s_builtinStrNameMap = initBuiltinNameMap();
constinit std::atomic<ZRNameTable*> ZRNameTable::s_sharedNameTable = nullptr;
constinit ZRLock ZRNameTable::s_sharedNameTableLock;

ZRNameTable::ZRNameTable() = default;

ZRNameTable::~ZRNameTable() {
  ZRNameTable* self = this;
  s_sharedNameTable.compare_exchange_strong(self, nullptr);
}

ZRNameEnum ZRNameTable::getSharedNameEnum(const UnicodeString& text) {
  return intern(toView(text));
}

ZRNameEnum ZRNameTable::intern(std::u16string_view text) {
  if (text.empty()) return EMPTY_NAME;
  if (const ZRNameEnum builtin = s_builtinStrNameMap.find(text)) return builtin;
  const ZRMutex guard(s_sharedNameTableLock);
  return getSharedNameTable()->getNonBuiltinNameEnumMutexed(text);
}

const UnicodeString& ZRNameTable::getSharedNameString(ZRNameEnum number) {
  if (number >= FIRST_RUNTIME_NAME)
    if (const ZRNameTable* table = s_sharedNameTable) return table->getNameString(number);
  return getBuiltinNameString(number);
}

ZRNameEnum ZRNameTable::getBuiltinNameEnum(const UnicodeString& text) {
  return s_builtinStrNameMap.find(toView(text));
}

const UnicodeString& ZRNameTable::getBuiltinNameString(ZRNameEnum number) {
  return s_builtinNameStrings[ZRName(number).isBuiltin() ? number : EMPTY_NAME];
}

ZRNameTable* ZRNameTable::getSharedNameTable() {
  if (ZRNameTable* table = s_sharedNameTable) return table;
  const ZRMutex guard(s_sharedNameTableLock);
  if (!s_sharedNameTable) s_sharedNameTable = new ZRNameTable;
  return s_sharedNameTable;
}

ZRNameTable* ZRNameTable::addRefSharedNameTable() {
  const ZRMutex guard(s_sharedNameTableLock);
  ZRNameTable* table = getSharedNameTable();
  table->addRef();
  return table;
}

void ZRNameTable::releaseSharedNameTable() {
  const ZRMutex guard(s_sharedNameTableLock);
  if (const ZRNameTable* table = s_sharedNameTable) table->release();
}

void ZRNameTable::cleanup() {
  const ZRMutex guard;
  delete s_sharedNameTable.load();
}

ZRNameEnum ZRNameTable::getNameEnum(const UnicodeString& text) {
  if (text.isEmpty()) return EMPTY_NAME;
  if (const ZRNameEnum builtin = getBuiltinNameEnum(text)) return builtin;
  const ZRMutex guard(s_sharedNameTableLock);
  return getNonBuiltinNameEnumMutexed(toView(text));
}

const UnicodeString& ZRNameTable::getNameString(ZRNameEnum number) const {
  if (number < FIRST_RUNTIME_NAME || number > getNameLast()) return getBuiltinNameString(number);
  const auto [block, index] = placeOf(number);
  return names_[block][index];
}

ZRNameEnum ZRNameTable::lookupName(const UnicodeString& text) const {
  const ZRNameEnum builtin = getBuiltinNameEnum(text);
  return builtin ? builtin : nameMap_.find(toView(text));
}

ZRNameTable::Place ZRNameTable::placeOf(int number) {
  const size_t position = number - FIRST_RUNTIME_NAME + kFirstBlockSize;
  return {static_cast<size_t>(std::bit_width(position / kFirstBlockSize) - 1),
          position - std::bit_floor(position)};
}

ZRNameEnum ZRNameTable::getNonBuiltinNameEnumMutexed(std::u16string_view text) {
  if (const ZRNameEnum known = nameMap_.find(text)) return known;
  if (getNameLast() == LAST_POSSIBLE_NAME) throw std::bad_alloc();

  const auto number = ZRNameEnum(getNameLast() + 1);
  const auto [block, index] = placeOf(number);
  if (!names_[block]) names_[block] = std::make_unique<UnicodeString[]>(kFirstBlockSize << block);
  UnicodeString& stored = names_[block][index] = toUnicodeString(text);
  if (stored.isBogus()) throw std::bad_alloc();
  nameMap_.insert(toView(stored), number);
  // Readers take no lock: this store is what shows them the new string.
  last_.store(number, std::memory_order_release);
  return number;
}

}  // namespace DAZodadeNS
