// HTTP and HTTPS requests, over libcurl. The system's proxy settings apply, certificates are
// verified, and redirections are left to the caller.

#pragma once

#include <chrono>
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
///
/// Once connected, a request ends when it has waited a while (the silence limit) without a byte
/// from the server: before the headers open() fails with a time-out, later read() reports a break.
class Download {
public:
  static constexpr std::chrono::milliseconds kSilenceLimit = std::chrono::seconds(30);

  /// For the requests that start after it, in every thread; returns the limit it replaces. Meant
  /// for tests, which cannot wait for the usual one.
  static std::chrono::milliseconds setSilenceLimit(std::chrono::milliseconds limit);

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
