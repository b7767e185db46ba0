// HTTP and HTTPS requests, over libcurl. The system's proxy settings apply, certificates are
// verified, and redirections are left to the caller.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace DAZodadeNS::platform {

/// A negative limit leaves the default, which is not to try again.
struct DownloadSettings {
  std::string userAgent;
  int32_t connectTimeoutMs = -1;
  int32_t connectRetries = -1;
  int32_t connectBackoffMs = -1;
};

struct DownloadError {
  enum Stage { NO_INTERNET, NO_RESPONSE, NO_STATUS };

  Stage stage;
  /// libcurl's.
  int code;
};

/// One request at a time. The body is drawn from the connection only as it is read.
class Download {
public:
  explicit Download(DownloadSettings settings);
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;
  ~Download();

  /// The error that open() would give for an address that is not HTTP or HTTPS.
  static std::optional<DownloadError> checkScheme(const std::string& url);

  /// Abandons the previous request, sends one for `url` and waits for the headers. What may not
  /// stand in an address is escaped.
  std::optional<DownloadError> open(const std::string& url);

  int status() const;
  /// Empty if the response has no such header.
  std::string header(const char* name) const;
  /// A relative `reference` resolved against the request's address (RFC 3986); empty on failure.
  std::string resolve(const std::string& reference) const;

  /// Waits for more of the body and returns its count: 0 at the end, nothing if it breaks off.
  std::optional<size_t> read(char* target, size_t room);

private:
  class Transfer;

  DownloadSettings settings_;
  std::string url_;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace DAZodadeNS::platform
