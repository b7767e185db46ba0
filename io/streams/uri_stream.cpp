#include "dazodade/io/uri_stream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "dazodade/foundation/char.h"

#include "foundation/text.h"
#include "platform/download.h"

namespace DAZodadeNS {
namespace {

using platform::Download;
using platform::DownloadError;

constexpr size_t kPutBackSize = 16;
constexpr size_t kBlockSize = 8192;
constexpr char kDefaultUserAgent[] = "Orrimet Common Library for Windows (x64) (1,0,0,0)";

constexpr int kStatusesPerClass = 100;
enum StatusClass { SUCCESS = 2, REDIRECTION = 3 };

// By DownloadError::Stage.
constexpr const char* kErrorTexts[] = {
    "Cannot access the Internet: ", "Cannot open URL: ", "Cannot get HTTP status: "};

UnicodeString describe(const DownloadError& error) {
  char code[sizeof "FFFFFFFF"];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(error.code));
  return fromUtf8(std::string(kErrorTexts[error.stage]) + code);
}

UnicodeString describeStatus(int status) {
  return u"HTTP status is " + decimalText(status);
}

UnicodeString charsetOf(std::u16string_view parameters) {
  constexpr std::u16string_view kKey = u"charset=";
  const size_t key = parameters.find(kKey);
  if (key == std::u16string_view::npos) return {};
  std::u16string_view value = parameters.substr(key + kKey.size());
  if (value.starts_with(u'"')) value.remove_prefix(1);
  return toUnicodeString({value.begin(), std::ranges::find_if_not(value, ZRChar::isNameChar)});
}

int32_t toLength(const std::string& text) {
  int32_t length = -1;
  std::from_chars(text.data(), text.data() + text.size(), length);
  return std::max(length, -1);
}

}  // namespace

ZRUriStreamBuf::ZRUriStreamBuf(const UnicodeString& url, const RequestInfo& request)
    : ZRInputStreamBuf(kPutBackSize, kBlockSize) {
  openUrl(url, request);
}

ZRUriStreamBuf::ZRUriStreamBuf(const UnicodeString& url, const UnicodeString& userAgent)
    : ZRUriStreamBuf(url, RequestInfo{.userAgent = userAgent, .checkOnly = true}) {}

ZRUriStreamBuf::~ZRUriStreamBuf() = default;

size_t ZRUriStreamBuf::produce(char* target, size_t room) {
  if (!is_open()) return 0;
  const std::optional<size_t> count = download_->read(target, room);
  if (!count) setBroken();
  return count.value_or(0);
}

void ZRUriStreamBuf::openUrl(const UnicodeString& url, const RequestInfo& request) {
  auto download = std::make_unique<Download>(platform::DownloadSettings{
      request.userAgent.isEmpty() ? kDefaultUserAgent : toUtf8(request.userAgent),
      request.connectTimeout, request.connectRetries, request.connectBackoff});
  if (!followRedirections(*download, toUtf8(url)) || request.checkOnly) return;
  if (status_ / kStatusesPerClass != SUCCESS) {
    errorText_ = describeStatus(status_);
    return;
  }
  readContentHeaders(*download);
  download_ = std::move(download);
}

bool ZRUriStreamBuf::followRedirections(Download& download, const std::string& address) {
  const std::optional<DownloadError> error =
      download.openFollowingRedirections(address, [&](const std::string& next) {
        status_ = download.status();
        // The final address becomes a document's base, so a server must not make it a local file.
        if (!Download::checkScheme(next)) finalUrl_ = fromUtf8(next);
      });
  if (error) {
    errorText_ = describe(*error);
    return false;
  }
  status_ = download.status();
  if (status_ / kStatusesPerClass != REDIRECTION) return true;
  errorText_ = describeStatus(status_);
  return false;
}

void ZRUriStreamBuf::readContentHeaders(const Download& download) {
  contentType_ = fromUtf8(download.header("Content-Type"));
  if (const int32_t semicolon = contentType_.indexOf(u';'); semicolon >= 0) {
    charset_ = charsetOf(toView(contentType_).substr(semicolon));
    contentType_.truncate(semicolon);
    contentType_.trim();
  }
  contentLanguage_ = fromUtf8(download.header("Content-Language"));
  contentLength_ = toLength(download.header("Content-Length"));
}

}  // namespace DAZodadeNS
