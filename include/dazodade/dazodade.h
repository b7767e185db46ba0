// The whole interface of the library. Everything is in the namespace DAZodadeNS.

#pragma once

#include "dazodade/crypto/aes.h"
#include "dazodade/crypto/digest.h"
#include "dazodade/crypto/rc4.h"
#include "dazodade/foundation/char.h"
#include "dazodade/foundation/error.h"
#include "dazodade/foundation/lock.h"
#include "dazodade/foundation/message.h"
#include "dazodade/foundation/name.h"
#include "dazodade/foundation/name_list.h"
#include "dazodade/foundation/name_table.h"
#include "dazodade/foundation/object.h"
#include "dazodade/foundation/ptr.h"
#include "dazodade/foundation/string.h"
#include "dazodade/foundation/uuid.h"
#include "dazodade/io/uri.h"
#include "dazodade/values/length.h"
#include "dazodade/values/unit.h"
#include "dazodade/values/util.h"
#include "dazodade/values/value.h"
#include "dazodade/xml/namespaces.h"
