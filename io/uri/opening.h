// The ways of ZRUri::getIStream(), one for each kind of URI. Each gives null if the resource does
// not open, and may throw.

#pragma once

#include <istream>
#include <memory>

#include "dazodade/io/uri.h"

namespace DAZodadeNS {

/// If the download was redirected, `finalUrl` is the address that was read.
std::unique_ptr<std::istream> openDownload(const ZRUri& uri, ZRUri::ContentInfo* info,
                                           UnicodeString* errorText, UnicodeString& finalUrl);

/// Says of the content that nothing is known but its type. `info` may be null.
void resetContentInfo(ZRUri::ContentInfo* info, const UnicodeString& contentType);

}  // namespace DAZodadeNS
