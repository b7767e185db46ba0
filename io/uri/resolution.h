#pragma once

#include <string>
#include <string_view>

#include "io/uri/uri_text.h"

namespace DAZodadeNS {

/// `base` is normalised already. A reference that cannot be resolved comes back as it is.
std::u16string resolveUriReference(std::u16string_view base, std::u16string_view reference,
                                   UriTextKind kind);

}  // namespace DAZodadeNS
