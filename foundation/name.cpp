#include "dazodade/foundation/name.h"

#include "dazodade/foundation/name_table.h"

#include "foundation/text.h"

namespace DAZodadeNS {

ZRName::ZRName(const UnicodeString& text) : number_(ZRNameTable::getSharedNameEnum(text)) {}

ZRName ZRName::generateID(const UnicodeString& prefix) {
  // The lock spans the interning too, or two threads could generate the same name.
  const ZRMutex guard(ZRNameTable::s_sharedNameTableLock);
  const int next = ZRNameTable::getSharedNameTable()->getNameLast() + 1;
  return u"-" + (prefix.isEmpty() ? UnicodeString(u"N") : prefix) + decimalText(next);
}

const UnicodeString& ZRName::toString() const {
  return ZRNameTable::getSharedNameString(number_);
}

UnicodeString operator+(const UnicodeString& text, ZRName name) {
  return text + name.toString();
}

}  // namespace DAZodadeNS
