// What a parser is given to work with: the way it opens resources, and what the host has set.

#pragma once

#include <bitset>

#include "dazodade/xml/parser.h"

#include "io/uri/opening.h"

namespace DAZodadeNS::markup {

/// Opens a resource, or gives a null stream if it does not open. The address that comes with the
/// stream is that of the URI, unless a download was redirected.
using Opener = OpenedResource (*)(const ZRUri& uri);

/// The usual Opener: openUri() with the platform's limits.
OpenedResource openResource(const ZRUri& uri);

/// What the host has set, and what outlasts an input.
struct Settings {
  Opener open;
  std::bitset<ZRXmlParser::NO_POSITION_DESCRIPTION + 1> features{};
  ZRXmlParser::ErrorCallback callback = nullptr;
  void* userData = nullptr;
  /// The errors of an external DTD are thrown, except for these.
  bool callbackTakesOnlyExpansionErrors = false;
};

}  // namespace DAZodadeNS::markup
