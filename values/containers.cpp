// Arrays and compounds, and the operations of ZRValue on them.

#include <iterator>

#include "dazodade/values/value.h"

namespace DAZodadeNS {

// Destroys the containers inside a container one after the other. Left to the destructors, each
// level of nesting would take a level of the stack.
class NestedContainers {
public:
  // Works through a list instead of recursion. An array nested 100,000 deep puts one child on the
  // list, and each release swaps that child for the next one, so neither the list nor the stack
  // grows with the depth.
  template <class Container>
  static void destroyIn(Container& outermost) {
    NestedContainers nested;
    nested.takeFrom(outermost);
    while (!nested.pending_.empty()) nested.releaseLast();
  }

private:
  void take(ZRValue& value) {
    if (value.isArray() || value.isCompound()) pending_.push_back(std::move(value));
  }
  void takeFrom(ZRValueArray& array) {
    for (ZRValue& item : array.items_) take(item);
  }
  void takeFrom(ZRNamedValueMap& map) {
    for (auto& [name, member] : map.members_) take(member);
  }

  // Moves the last container out and pops its slot before taking its children, because takeFrom()
  // appends to the same list. When `last` goes out of scope its own destructor comes back to
  // destroyIn(), but its children are on the list by then.
  void releaseLast() {
    const ZRValue last = std::move(pending_.back());
    pending_.pop_back();
    // `last` holds one reference itself, so a count above 1 means that the container has another
    // owner. Its content must then stay as it is, and only this reference is dropped.
    if (last.getRCObject()->getRefCount() > 1) return;
    if (last.isArray())
      takeFrom(*last.getValueArray());
    else
      takeFrom(*last.getNamedValueMap());
  }

  std::vector<ZRValue> pending_;
};

ZRValueArray::~ZRValueArray() {
  NestedContainers::destroyIn(*this);
}

// Copies the items one by one as ZRValues; clone() is not called on containers inside.
ZRPtr<ZRValueArray> ZRValueArray::clone() const {
  ZRPtr<ZRValueArray> copy = new ZRValueArray;
  copy->items_ = items_;
  return copy;
}

ZRNamedValueMap::~ZRNamedValueMap() {
  NestedContainers::destroyIn(*this);
}

// The index counts in the iteration order of `members_`, not in the order of insertion calls. An
// index out of range gives a default ZRNamedValue.
ZRNamedValue ZRNamedValueMap::item(int index) const {
  if (index < 0 || index >= getCount()) return {};
  return std::next(members_.begin(), index)->second;
}

ZRNamedValue ZRNamedValueMap::getNamedItem(ZRName name) const {
  const auto found = members_.find(name);
  return found == members_.end() ? ZRNamedValue() : found->second;
}

// Replaces a member that already has this name. The stored value carries the name too, so it keeps
// it when handed out alone.
void ZRNamedValueMap::setNamedItem(ZRName name, ZRValue value) {
  members_.insert_or_assign(name, ZRNamedValue(std::move(value), name));
}

void ZRNamedValueMap::removeNamedItem(ZRName name) {
  members_.erase(name);
}

void ZRNamedValueMap::removeNamedItem(ZRName name, const ZRValue& value) {
  const auto found = members_.find(name);
  if (found != members_.end() && found->second == value) members_.erase(found);
}

ZRPtr<ZRNamedValueMap> ZRNamedValueMap::clone() const {
  ZRPtr<ZRNamedValueMap> copy = new ZRNamedValueMap;
  copy->members_ = members_;
  return copy;
}

// Null becomes an empty array, and another value becomes the first item of a new one. The old
// value must go into the array before replaceContent() overwrites it.
void ZRValue::makeArray() {
  if (isArray()) return;
  ZRValue array = new ZRValueArray;
  if (!isNull()) array.getValueArray()->addItem(*this);
  replaceContent(std::move(array));
}

// The first item is stored bare, and the array appears only with the second: null plus 5 is 5, and
// 5 plus 7 is [5, 7]. An array added to null becomes the value itself, so later items join that
// array.
void ZRValue::addItem(ZRValue item) {
  if (isNull()) {
    *this = std::move(item);
    return;
  }
  makeArray();
  getValueArray()->addItem(std::move(item));
}

// Together with getNthItem(), lets callers loop over any value: null counts as no items, and a
// value that is not an array counts as a list of one.
int ZRValue::getArrayCount() const {
  if (isArray()) return getValueArray()->getCount();
  return isNull() ? 0 : 1;
}

ZRValue ZRValue::getNthItem(int index) const {
  if (isArray()) return getValueArray()->getNthItem(index);
  return index == 0 ? *this : NULL_VALUE;
}

// A value that was not null stays reachable under EMPTY_NAME, the same name under which
// getNamedItem() finds a value that is not a compound.
void ZRValue::makeCompound() {
  if (isCompound()) return;
  ZRValue compound = new ZRNamedValueMap;
  if (!isNull()) compound.getNamedValueMap()->setNamedItem(EMPTY_NAME, *this);
  replaceContent(std::move(compound));
}

ZRValue ZRValue::getNamedItem(ZRName name) const {
  if (isCompound()) return getNamedValueMap()->getNamedItem(name);
  return name.isEmpty() ? *this : NULL_VALUE;
}

void ZRValue::setNamedItem(ZRName name, ZRValue value) {
  makeCompound();
  getNamedValueMap()->setNamedItem(name, std::move(value));
}

void ZRValue::setNamedItem(const ZRNamedValue& member) {
  setNamedItem(member.getName(), member);
}

// Unlike setNamedItem(), this does not turn the value into a compound; a value that is none stays
// unchanged.
void ZRValue::removeNamedItem(ZRName name) {
  if (isCompound()) getNamedValueMap()->removeNamedItem(name);
}

}  // namespace DAZodadeNS
