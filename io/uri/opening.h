// The ways of ZRUri::getIStream(), one for each kind of URI. Each gives null if the resource does
// not open, and may throw.

#pragma once

#include <istream>
#include <memory>

#include "dazodade/io/uri.h"

namespace DAZodadeNS {

/// A resource as opening gives it.
struct OpenedResource {
  /// Null if the resource did not open.
  std::unique_ptr<std::istream> stream;
  /// Where the bytes come from: the URI that was opened, or the address that a redirected download
  /// was read from.
  ZRUri address;
  /// Begins as the request that opening was given, and holds what the source said of the content.
  ZRUri::ContentInfo info;
};

/// Opens `uri` as ZRUri::getIStream() does, but leaves it as it is: the address that was read comes
/// with the stream. `request` gives the limits of a download and may be null; so may `errorText`.
/// Throws nothing.
OpenedResource openUri(const ZRUri& uri, const ZRUri::ContentInfo* request,
                       UnicodeString* errorText);

/// If the download was redirected, `finalUrl` is the address that was read.
std::unique_ptr<std::istream> openDownload(const ZRUri& uri, ZRUri::ContentInfo* info,
                                           UnicodeString* errorText, UnicodeString& finalUrl);

/// Says of the content that nothing is known but its type. `info` may be null.
void resetContentInfo(ZRUri::ContentInfo* info, const UnicodeString& contentType);

}  // namespace DAZodadeNS
