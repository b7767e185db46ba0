#pragma once

#include "platform/msxml/source.h"
#include "platform/msxml/tree.h"

namespace DAZodadeNS::platform {

/// Parses `source` with libxml2 into `tree`, or throws a LoadFailure. It prints nothing, and leaves
/// libxml2's settings as the host made them.
void readDocument(const Source& source, bool resolveExternals, DomTree& tree);

}  // namespace DAZodadeNS::platform
