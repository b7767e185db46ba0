#include "dazodade/foundation/name_list.h"

#include <iterator>
#include <new>

namespace DAZodadeNS {

ZRName ZRNameList::getItem(int index) const {
  return index >= 0 && index < count_ ? items_[index] : EMPTY_NAME;
}

int ZRNameList::indexOf(ZRName name) const {
  for (int index = 0; index < count_; ++index)
    if (name == items_[index]) return index;
  return -1;
}

ZRNameListInstance::ZRNameListInstance(int count) {
  if (count < 0) throw std::bad_alloc();
  items_.resize(count, EMPTY_NAME);
}

void ZRNameListInstance::setItem(ZRName name, int index) {
  if (index >= 0 && index < std::ssize(items_)) items_[index] = name;
}

}  // namespace DAZodadeNS
