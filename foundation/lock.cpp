#include "dazodade/foundation/lock.h"

namespace DAZodadeNS {

constinit ZRLock ZRMutex::s_defaultLock;

}  // namespace DAZodadeNS
