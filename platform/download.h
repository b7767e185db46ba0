// HTTP and HTTPS requests, over libcurl. The system's proxy settings apply, certificates are
// verified, and redirections are followed here rather than by libcurl, so that every reader of the
// web follows them by one rule and a caller learns each address it is led to.

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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
/// Once the server has taken the connection, a request ends when it has waited a while (the
/// silence limit) without a byte from it, in the TLS handshake too: before the headers open()
/// fails with a time-out, later read() reports a break.
class Download {
public:
  static constexpr std::chrono::milliseconds kSilenceLimit = std::chrono::seconds(30);
  /// Followed by openFollowingRedirections(); the one after them is not.
  static constexpr int kMostRedirections = 9;
  /// A longer header counts as absent, as it would for a reader with a buffer of 2 KiB.
  static constexpr size_t kLongestHeader = 2047;

  /// Hears the address a redirection leads to while the redirection is the response, before the
  /// address is opened.
  using RedirectionListener = std::function<void(const std::string& address)>;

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
  /// open(), then the same for the Location of each redirection (3xx), up to kMostRedirections of
  /// them. A relative Location is resolved against the address that gave it; an absolute one is
  /// taken as written, but escaped as it is sent where it is not UTF-8, and so told to the
  /// listener. Without an error, the response is the first that is no redirection, or the
  /// redirection that is not followed: the one past the limit, or one without a usable Location (an
  /// empty one too).
  std::optional<DownloadError> openFollowingRedirections(const std::string& url,
                                                         const RedirectionListener& onRedirection);

  int status() const;
  /// Without the white space around it. Empty if the response has no such header, or one longer
  /// than kLongestHeader.
  std::string header(const char* name) const;

  /// Waits for more of the body and returns its count: 0 at the end, nothing if it breaks off.
  std::optional<size_t> read(char* target, size_t room);

private:
  class Transfer;

  /// A relative `reference` resolved against the request's address (RFC 3986); empty on failure.
  std::string resolve(const std::string& reference) const;
  /// Where the response redirects to; empty if it gives no usable address.
  std::string location() const;

  DownloadSettings settings_;
  std::string url_;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace DAZodadeNS::platform
