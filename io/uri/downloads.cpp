// What all downloads of a process share: the user agent, and the redirections seen so far.

#include <map>
#include <optional>

#include "dazodade/foundation/lock.h"
#include "dazodade/io/uri_stream.h"

#include "foundation/text.h"
#include "io/uri/opening.h"
#include "io/uri/uri_text.h"

namespace DAZodadeNS {
namespace {

// An address maps to where it led, or to the empty string if it led nowhere else.
class Redirections {
public:
  static Redirections& shared() {
    static Redirections redirections;
    return redirections;
  }

  std::optional<UnicodeString> find(const UnicodeString& url) {
    const ZRMutex guard(lock_);
    const auto found = targets_.find(url);
    return found == targets_.end() ? std::nullopt : std::optional(found->second);
  }

  /// The first observation of an address stands.
  void recordRedirection(const UnicodeString& url, const UnicodeString& finalUrl) {
    const ZRMutex guard(lock_);
    targets_.try_emplace(url, finalUrl);
    if (!finalUrl.isEmpty()) targets_.try_emplace(finalUrl);
  }

private:
  ZRLock lock_;
  std::map<UnicodeString, UnicodeString> targets_;
};

UnicodeString copyOfUserAgent() {
  const ZRMutex guard;
  return ZRUri::getUserAgent();
}

}  // namespace

constinit std::unique_ptr<UnicodeString> ZRUri::s_userAgent;

void ZRUri::setUserAgent(const UnicodeString& agent) {
  const ZRMutex guard;
  s_userAgent = std::make_unique<UnicodeString>(agent);
}

const UnicodeString& ZRUri::getUserAgent() {
  const ZRMutex guard;
  if (!s_userAgent) return ZREmptyString::EMPTY_VALUE;
  return *s_userAgent;
}

void ZRUri::cleanup() {
  const ZRMutex guard;
  s_userAgent.reset();
}

bool ZRUri::checkRedirection() {
  if (!isHttpSchemeString(toView(text_))) return false;
  std::optional<UnicodeString> finalUrl = Redirections::shared().find(text_);
  if (!finalUrl) {
    finalUrl = ZRUriStreamBuf(text_, copyOfUserAgent()).getFinalUrl();
    Redirections::shared().recordRedirection(text_, *finalUrl);
  }
  if (finalUrl->isEmpty()) return false;
  text_ = *finalUrl;
  return true;
}

std::unique_ptr<std::istream> openDownload(const ZRUri& uri, ZRUri::ContentInfo* info,
                                           UnicodeString* errorText, UnicodeString& finalUrl) {
  ZRUriStreamBuf::RequestInfo request{copyOfUserAgent()};
  if (info) {
    request.connectTimeout = info->connectTimeout;
    request.connectRetries = info->connectRetries;
    request.connectBackoff = info->connectBackoff;
  }
  auto stream = std::make_unique<ZRUriStream>(uri.toString(), request);
  const ZRUriStreamBuf& response = stream->getResponse();
  if (errorText) *errorText = response.getErrorText();
  if (!response.is_open()) return nullptr;

  if (info) {
    info->contentType = response.getContentType();
    info->charset = response.getCharset();
    info->contentLanguage = response.getContentLanguage();
    info->contentLength = response.getContentLength();
  }
  finalUrl = response.getFinalUrl();
  Redirections::shared().recordRedirection(uri.toString(), finalUrl);
  return stream;
}

}  // namespace DAZodadeNS
