#pragma once

#include "dazodade/platform/msxml.h"

namespace DAZodadeNS::platform {

/// The free-threaded DOM document of each version. Here they are all the same.
inline constexpr ClassId kDomDocument60 = {"{88D96A06-F192-11D4-A65F-0040963251E5}"};
inline constexpr ClassId kDomDocument50 = {"{88D969E6-F192-11D4-A65F-0040963251E5}"};
inline constexpr ClassId kDomDocument40 = {"{88D969C1-F192-11D4-A65F-0040963251E5}"};
inline constexpr ClassId kDomDocument30 = {"{F5078F33-C551-11D3-89B9-0000F81FE221}"};

/// An empty document with one reference, which is the caller's; null for an unknown class.
IXMLDOMDocument2* createDomDocument(const ClassId& id);

}  // namespace DAZodadeNS::platform
