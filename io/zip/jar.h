#pragma once

#include <istream>
#include <memory>
#include <string_view>

#include "dazodade/io/uri.h"

namespace DAZodadeNS {

/// Opens "jar:archive!/entry", where each further "!/" enters an archive inside the one before.
/// Null if any of them is missing.
std::unique_ptr<std::istream> openJarUri(std::u16string_view uri, ZRUri::ContentInfo* info,
                                         UnicodeString* errorText);

}  // namespace DAZodadeNS
