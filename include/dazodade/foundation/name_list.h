#pragma once

#include <vector>

#include "dazodade/export.h"
#include "dazodade/foundation/name.h"

namespace DAZodadeNS {

/// A view of an array of names, which must outlive it.
class ZR_API ZRNameList {
public:
  constexpr ZRNameList() = default;
  constexpr ZRNameList(const ZRNameEnum* items, int count)
      : items_(items), count_(items ? count : 0) {}
  /// The items before the first EMPTY_NAME.
  constexpr ZRNameList(const ZRNameEnum* items) : items_(items) {
    while (items && items[count_] != EMPTY_NAME) ++count_;
  }

  constexpr int getCount() const { return count_; }
  /// The empty name for an index out of range.
  ZRName getItem(int index) const;
  /// The first position of `name`, or -1.
  int indexOf(ZRName name) const;
  bool hasItem(ZRName name) const { return indexOf(name) >= 0; }

private:
  const ZRNameEnum* items_ = nullptr;
  int count_ = 0;
};

/// A list of names of a fixed length that owns its items.
class ZR_API ZRNameListInstance {
public:
  /// `count` empty names. A negative count throws std::bad_alloc.
  explicit ZRNameListInstance(int count);

  /// An index out of range is ignored.
  void setItem(ZRName name, int index);
  bool hasItem(ZRName name) const { return ZRNameList(*this).hasItem(name); }

  /// The view is valid until this list is assigned to or destroyed.
  operator ZRNameList() const { return {items_.data(), static_cast<int>(items_.size())}; }

private:
  std::vector<ZRNameEnum> items_;
};

}  // namespace DAZodadeNS
