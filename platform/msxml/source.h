#pragma once

#include <string>

namespace DAZodadeNS::platform {

/// Thrown within a load for a document that cannot be had or is not well-formed.
struct LoadFailure {
  std::string reason;
  int line = 0;
  int column = 0;
};

struct Source {
  /// After any redirection, and escaped, so that libxml2 can resolve references against it.
  std::string uri;
  std::string bytes;
};

/// Reads a file:, http: or https: URI. One without a scheme is an escaped path.
Source fetchSource(const std::string& address);

}  // namespace DAZodadeNS::platform
