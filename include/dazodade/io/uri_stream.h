// The download behind ZRUri::getIStream().

#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"
#include "dazodade/io/stream_base.h"

namespace DAZodadeNS {

namespace platform {
class Download;
}

/// The body of an HTTP or HTTPS resource, drawn from the connection as it is read. The constructor
/// follows up to nine redirections, never to another protocol, and waits for the headers. The
/// system's proxy settings apply, and certificates are verified.
class ZR_API ZRUriStreamBuf : public ZRInputStreamBuf {
public:
  struct RequestInfo {
    /// Empty selects the library's own.
    UnicodeString userAgent;
    /// These three are as in ZRUri::ContentInfo.
    int32_t connectTimeout = -1;
    int32_t connectRetries = -1;
    int32_t connectBackoff = -1;
    /// Only find out where the address leads. The buffer does not open.
    bool checkOnly = false;
  };

  ZRUriStreamBuf(const UnicodeString& url, const RequestInfo& request);
  /// Checks only.
  ZRUriStreamBuf(const UnicodeString& url, const UnicodeString& userAgent);
  ~ZRUriStreamBuf() override;

  /// Whether the status is one of success.
  bool is_open() const { return download_ != nullptr; }
  /// Why it did not open, or empty.
  const UnicodeString& getErrorText() const { return errorText_; }
  /// Of the last response, or 0.
  int getStatus() const { return status_; }
  /// Where the last redirection led; empty if there was none.
  const UnicodeString& getFinalUrl() const { return finalUrl_; }

  /// These four are as in ZRUri::ContentInfo.
  const UnicodeString& getContentType() const { return contentType_; }
  const UnicodeString& getCharset() const { return charset_; }
  const UnicodeString& getContentLanguage() const { return contentLanguage_; }
  int32_t getContentLength() const { return contentLength_; }

protected:
  size_t produce(char* target, size_t room) override;

private:
  void openUrl(const UnicodeString& url, const RequestInfo& request);
  bool followRedirections(platform::Download& download, const std::string& address);
  void readContentHeaders(const platform::Download& download);

  std::unique_ptr<platform::Download> download_;
  int status_ = 0;
  UnicodeString contentType_;
  UnicodeString charset_;
  UnicodeString contentLanguage_;
  int32_t contentLength_ = -1;
  UnicodeString errorText_;
  UnicodeString finalUrl_;
};

/// The stream over a ZRUriStreamBuf. One that did not open reads nothing, and getResponse() says
/// why; a connection that breaks off ends it with the bad flag set.
class ZR_API ZRUriStream : public ZRStreamOver<std::istream, ZRUriStreamBuf> {
public:
  ZRUriStream(const UnicodeString& url, const ZRUriStreamBuf::RequestInfo& request)
      : ZRStreamOver(url, request) {}
  ZRUriStream(const UnicodeString& url, const UnicodeString& userAgent)
      : ZRStreamOver(url, userAgent) {}

  bool is_open() const { return buf_.is_open(); }
  /// The buffer, which knows the headers and the error.
  const ZRUriStreamBuf& getResponse() const { return buf_; }
};

}  // namespace DAZodadeNS
