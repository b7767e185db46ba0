#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/lock.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/object.h"

namespace DAZodadeNS {

/// A hash map from the text of a name to its number. The texts belong to whoever inserted them.
class ZR_API ZRNameMap {
public:
  /// With room for `expected` names before it has to grow.
  explicit ZRNameMap(size_t expected = 0);

  /// The number of `text`, or EMPTY_NAME.
  ZRNameEnum find(std::u16string_view text) const { return slots_[slotOf(text)].number; }

  /// `text` is not empty, is not in the map yet, and outlives it.
  void insert(std::u16string_view text, ZRNameEnum number);

private:
  struct Slot {
    const char16_t* text = nullptr;
    uint32_t length = 0;
    ZRNameEnum number = EMPTY_NAME;
  };

  size_t slotOf(std::u16string_view text) const;
  void grow();

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

/// Gives each string that is not a built-in name the next free number. ZRName uses the one shared
/// table, through the static functions, which any thread may call; a host may make others.
///
/// The shared table is made on first use and deleted when its last reference is released. That ends
/// every run-time name: their numbers give the empty string and will be given out again. Documents
/// and parsers hold a reference while they live, so **a host that keeps run-time names, or uses
/// them while other threads free documents, must hold one too.**
///
/// A string that the table returns never moves, and is valid for the life of the table.
class ZR_API ZRNameTable : public ZRRCObject {
public:
  ZR_DECLARE_TYPE(ZRNameTable, ZRRCObject, 0xdf2e12fa)

  ZRNameTable();
  ~ZRNameTable() override;

  /// The number of `text`, which is added if it is new. Throws std::bad_alloc when the numbers have
  /// run out. A built-in name costs no lock and no allocation.
  static ZRNameEnum getSharedNameEnum(const UnicodeString& text);
  /// As getSharedNameEnum(), for code units that are in no string.
  static ZRNameEnum intern(std::u16string_view text);
  /// Empty for a number that names nothing.
  static const UnicodeString& getSharedNameString(ZRNameEnum number);

  /// These two know the built-in names only, and answer with the empty name or string for others.
  static ZRNameEnum getBuiltinNameEnum(const UnicodeString& text);
  static const UnicodeString& getBuiltinNameString(ZRNameEnum number);

  /// The shared table, without a new reference.
  static ZRNameTable* getSharedNameTable();
  static ZRNameTable* addRefSharedNameTable();
  static void releaseSharedNameTable();

  /// Deletes the shared table whatever its count. A host calls this last, before it unloads the
  /// library, when no other thread uses names.
  static void cleanup();

  /// As getSharedNameEnum() and getSharedNameString(), for this table.
  ZRNameEnum getNameEnum(const UnicodeString& text);
  const UnicodeString& getNameString(ZRNameEnum number) const;
  /// The number of `text`, or EMPTY_NAME: it adds nothing. Not safe while another thread does.
  ZRNameEnum lookupName(const UnicodeString& text) const;
  /// The highest number given so far.
  int getNameLast() const { return last_.load(std::memory_order_acquire); }

  /// Indexed by number.
  static const std::array<UnicodeString, FIRST_RUNTIME_NAME> s_builtinNameStrings;
  static const ZRNameMap s_builtinStrNameMap;

private:
  friend class ZRName;

  // The strings lie in blocks that double in size, so that none ever moves and a reader needs no
  // lock.
  static constexpr size_t kFirstBlockSize = 1024;
  static constexpr size_t kBlockCount = 14;
  static_assert(kFirstBlockSize * ((1 << kBlockCount) - 1) > LAST_POSSIBLE_NAME);

  struct Place {
    size_t block;
    size_t index;
  };
  static Place placeOf(int number);

  ZRNameEnum getNonBuiltinNameEnumMutexed(std::u16string_view text);

  static std::atomic<ZRNameTable*> s_sharedNameTable;
  static ZRLock s_sharedNameTableLock;

  ZRNameMap nameMap_;
  std::array<std::unique_ptr<UnicodeString[]>, kBlockCount> names_;
  std::atomic<int> last_ = LAST_BUILTIN_NAME;
};

/// Holds a reference to the shared name table, and so keeps the run-time names, while it lives.
class ZRSharedNameTableRef {
public:
  ZRSharedNameTableRef() { ZRNameTable::addRefSharedNameTable(); }
  ZRSharedNameTableRef(const ZRSharedNameTableRef& /*other*/) : ZRSharedNameTableRef() {}
  ZRSharedNameTableRef& operator=(const ZRSharedNameTableRef&) = default;
  ~ZRSharedNameTableRef() { ZRNameTable::releaseSharedNameTable(); }
};

}  // namespace DAZodadeNS
