#include "dazodade/foundation/object.h"

namespace DAZodadeNS {

ZRObjectBase::~ZRObjectBase() = default;

int ZRRCObject::release() const {
  const int count = --refCount_;
  if (count < 1) delete this;
  return count;
}

}  // namespace DAZodadeNS
