// A web server on the loopback interface. Link the target test_http_server.

#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dazodade/foundation/string.h"

namespace DAZodadeNS::test {

/// Listens on a free port while it lives, and answers 404 to what it has not been told to serve. It
/// exempts loopback from the proxy settings of the process.
class HttpServer {
public:
  using Headers = std::multimap<std::string, std::string>;

  enum Protocol { HTTP, SELF_SIGNED_HTTPS };

  struct Response {
    std::string body{};
    int status = 200;
    Headers headers{};
    /// If this is more than the body has, the connection is closed after the body.
    size_t claimedLength = 0;
    /// Sends the body in chunks and without a length.
    bool chunked = false;
    /// Between the headers and the body.
    std::chrono::milliseconds delay{};
    /// If not 0, the body goes out in pieces of this many bytes, each sent at once.
    size_t step = 0;
  };

  struct Request {
    /// As it came over the wire.
    std::string target;
    std::string userAgent;
  };

  explicit HttpServer(Protocol protocol = HTTP);
  ~HttpServer();

  /// Each returns the URL of `path`, which is not escaped and has no query.
  UnicodeString serve(const std::string& path, Response response);
  UnicodeString redirect(const std::string& path, const std::string& location);
  UnicodeString url(const std::string& path) const;

  std::vector<Request> requests() const;

private:
  struct State;

  std::unique_ptr<State> state_;
};

}  // namespace DAZodadeNS::test
