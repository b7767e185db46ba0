#include "platform/download.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <string_view>
#include <thread>
#include <utility>

#include <curl/curl.h>
#include <strings.h>

#include "platform/process.h"

namespace DAZodadeNS::platform {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kLongestWait{1000};
constexpr int kFirstFinalStatus = 200;
constexpr int kStatusesPerClass = 100;
constexpr int kRedirectionClass = 3;
// "C:" begins a Windows path, not a URI.
constexpr size_t kShortestScheme = 2;

std::atomic<milliseconds::rep> silenceLimitMs = Download::kSilenceLimit.count();

// libcurl needs a long chain of libraries (TLS, Kerberos, LDAP, SSH, HTTP/2...) whose loading
// would slow the start of every host, and most hosts never download. So the first download loads
// it, and its functions are called through this table. libcurl then stays loaded: a transfer that
// a host ends after this table is gone still calls it.
class Curl {
public:
  Curl() = default;
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;
  ~Curl() {
    if (startResult == CURLE_OK) global_cleanup();
  }

private:
  // Any function's type; null if the function is missing.
  struct Symbol {
    void* address;
    template <class Function>
    operator Function*() const {
      return reinterpret_cast<Function*>(address);
    }
  };

  Symbol find(const char* name) {
    void* address = findSymbol(module_, name);
    isComplete_ = isComplete_ && address;
    return {address};
  }

  // First, as the functions below are found in it.
  void* module_ = loadModule("libcurl.so.4");
  bool isComplete_ = module_ != nullptr;

public:
  const decltype(&curl_global_init) global_init = find("curl_global_init");
  const decltype(&curl_global_cleanup) global_cleanup = find("curl_global_cleanup");
  const decltype(&curl_slist_append) slist_append = find("curl_slist_append");
  const decltype(&curl_slist_free_all) slist_free_all = find("curl_slist_free_all");
  const decltype(&curl_easy_init) easy_init = find("curl_easy_init");
  const decltype(&curl_easy_setopt) easy_setopt = find("curl_easy_setopt");
  const decltype(&curl_easy_getinfo) easy_getinfo = find("curl_easy_getinfo");
  const decltype(&curl_easy_header) easy_header = find("curl_easy_header");
  const decltype(&curl_easy_cleanup) easy_cleanup = find("curl_easy_cleanup");
  const decltype(&curl_multi_init) multi_init = find("curl_multi_init");
  const decltype(&curl_multi_add_handle) multi_add_handle = find("curl_multi_add_handle");
  const decltype(&curl_multi_remove_handle) multi_remove_handle = find("curl_multi_remove_handle");
  const decltype(&curl_multi_perform) multi_perform = find("curl_multi_perform");
  const decltype(&curl_multi_info_read) multi_info_read = find("curl_multi_info_read");
  const decltype(&curl_multi_poll) multi_poll = find("curl_multi_poll");
  const decltype(&curl_multi_cleanup) multi_cleanup = find("curl_multi_cleanup");
  const decltype(&curl_url) url = find("curl_url");
  const decltype(&curl_url_set) url_set = find("curl_url_set");
  const decltype(&curl_url_get) url_get = find("curl_url_get");
  const decltype(&curl_url_cleanup) url_cleanup = find("curl_url_cleanup");
  const decltype(&curl_free) free = find("curl_free");

  // Unless it is CURLE_OK, no other member may be called.
  const CURLcode startResult = isComplete_ ? global_init(CURL_GLOBAL_DEFAULT) : CURLE_FAILED_INIT;
};

// Loaded and started by the first download.
const Curl& curl() {
  static const Curl library;
  return library;
}

template <auto release>
struct Releaser {
  template <class Object>
  void operator()(Object* object) const {
    (curl().*release)(object);
  }
};

template <class Object, auto release>
using Handle = std::unique_ptr<Object, Releaser<release>>;

bool startsIgnoringCase(const std::string& text, std::string_view prefix) {
  return strncasecmp(text.c_str(), prefix.data(), prefix.size()) == 0;
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeCharacter(char c) {
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// RFC 3986 section 3.1.
bool hasScheme(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < kShortestScheme || !isAsciiLetter(text[0]))
    return false;
  return std::all_of(text.begin(), text.begin() + colon, isSchemeCharacter);
}

std::string escapeForWire(std::string_view url) {
  std::string escaped;
  for (const unsigned char byte : url) {
    char text[sizeof "%FF"];
    std::snprintf(text, sizeof text, byte > ' ' && byte <= '~' ? "%c" : "%%%02X", byte);
    escaped += text;
  }
  return escaped;
}

// RFC 3629, section 4: by its first byte, how many bytes follow it, and the range of the second,
// which rules out the overlong forms, the surrogates and what lies above U+10FFFF. Every other
// following byte lies in the usual range.
struct Utf8Lead {
  unsigned char first, last;
  size_t following;
  unsigned char lowestSecond, highestSecond;
};

constexpr unsigned char kLowestFollowing = 0x80, kHighestFollowing = 0xBF;

constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

bool isIn(unsigned char byte, unsigned char lowest, unsigned char highest) {
  return byte >= lowest && byte <= highest;
}

// The length of the well-formed sequence at the start of `text`, or 0.
size_t utf8SequenceLength(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < kLowestFollowing) return 1;
  const auto lead = std::ranges::find_if(
      kUtf8Leads, [&](const Utf8Lead& each) { return isIn(first, each.first, each.last); });
  if (lead == std::end(kUtf8Leads) || text.size() <= lead->following) return 0;
  const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (!isIn(byteAt(1), lead->lowestSecond, lead->highestSecond)) return 0;
  for (size_t i = 2; i <= lead->following; ++i)
    if (!isIn(byteAt(i), kLowestFollowing, kHighestFollowing)) return 0;
  return 1 + lead->following;
}

bool isUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

bool isConnectionFailure(CURLcode code) {
  return code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_RESOLVE_HOST ||
         code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT;
}

}  // namespace

// libcurl pushes what arrives. It is only run while nothing is waiting to be read, and one run
// takes a bounded amount from the connection.
//
// libcurl limits only the connection, with its TLS handshake, and that by minutes. So the silence
// of a server that has taken the connection is timed here, from the handshake on: the time runs
// from the connection, the last byte or the start of the current wait, whichever came last, and a
// reader that pauses does not make the server silent. libcurl reports the headers by whole lines,
// and chunk framing not at all, so any byte is heard as it makes the connection readable.
class Download::Transfer {
public:
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() { curl().multi_remove_handle(multi_.get(), easy_.get()); }

  bool start(const std::string& url, const DownloadSettings& settings) {
    CURL* easy = easy_.get();
    if (!easy || !multi_ || !headers_) return false;
    curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
    curl().easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
    curl().easy_setopt(easy, CURLOPT_PREREQDATA, this);
    if (settings.connectTimeoutMs >= 0)
      curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long{settings.connectTimeoutMs});
    return curl().multi_add_handle(multi_.get(), easy) == CURLM_OK;
  }

  std::optional<DownloadError> awaitHeaders() {
    runUntil([&] { return hasHeaders_; });
    if (hasHeaders_) return std::nullopt;
    if (result_ == CURLE_OK) return {{DownloadError::NO_STATUS, CURLE_WEIRD_SERVER_REPLY}};
    return {{DownloadError::NO_RESPONSE, *result_}};
  }

  // Only a connection that was never made is tried again: a silent server has had the request.
  bool failedToConnect() const { return !isConnected_ && result_ && isConnectionFailure(*result_); }

  int status() const {
    long status = 0;
    curl().easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
  }

  std::string header(const char* name) const {
    curl_header* found = nullptr;
    const CURLHcode result = curl().easy_header(easy_.get(), name, 0, CURLH_HEADER, -1, &found);
    // libcurl leaves the line's end in a value that is empty.
    return std::string(result == CURLHE_OK ? trimmed(found->value) : "");
  }

  std::optional<size_t> read(char* target, size_t room) {
    if (taken_ == body_.size()) {
      body_.clear();
      taken_ = 0;
      runUntil([&] { return !body_.empty(); });
      if (body_.empty() && result_ != CURLE_OK) return std::nullopt;
    }
    const size_t count = body_.copy(target, room, taken_);
    taken_ += count;
    return count;
  }

private:
  // After the connection (with its proxy tunnel and TLS) is made, before the request is sent.
  static int onConnected(void* context, char* /*remoteIp*/, char* /*localIp*/, int /*remotePort*/,
                         int /*localPort*/) {
    auto& self = *static_cast<Transfer*>(context);
    self.isConnected_ = true;
    self.lastHeard_ = Clock::now();
    return CURL_PREREQFUNC_OK;
  }

  static size_t onHeader(char* data, size_t /*one*/, size_t size, void* context) {
    auto& self = *static_cast<Transfer*>(context);
    self.lastHeard_ = Clock::now();
    const std::string_view line(data, size);
    if ((line == "\r\n" || line == "\n") && self.status() >= kFirstFinalStatus)
      self.hasHeaders_ = true;
    return size;
  }

  static size_t onBody(char* data, size_t /*one*/, size_t size, void* context) {
    auto& self = *static_cast<Transfer*>(context);
    self.lastHeard_ = Clock::now();
    try {
      self.body_.append(data, size);
      return size;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }

  // Or until the transfer has ended.
  template <class Condition>
  void runUntil(Condition isMet) {
    lastHeard_ = Clock::now();
    while (!result_) {
      int count = 0;
      if (curl().multi_perform(multi_.get(), &count) != CURLM_OK) result_ = CURLE_RECV_ERROR;
      if (const CURLMsg* message = curl().multi_info_read(multi_.get(), &count))
        result_ = message->data.result;
      if (result_ || isMet()) return;
      noticeConnection();
      const milliseconds wait = longestWait();
      int events = 0;
      if (wait <= milliseconds::zero()) {
        result_ = CURLE_OPERATION_TIMEDOUT;
      } else if (curl().multi_poll(multi_.get(), nullptr, 0, static_cast<int>(wait.count()),
                                   &events) != CURLM_OK) {
        result_ = CURLE_RECV_ERROR;
      } else if (events > 0) {
        lastHeard_ = Clock::now();
      }
    }
  }

  // libcurl tells the port it connected to once the server (or the proxy) has taken the
  // connection.
  void noticeConnection() {
    if (isReached_) return;
    long port = 0;
    curl().easy_getinfo(easy_.get(), CURLINFO_PRIMARY_PORT, &port);
    if (port <= 0) return;
    isReached_ = true;
    lastHeard_ = Clock::now();
  }

  // Until the server has been silent for too long; none before it has taken the connection.
  milliseconds longestWait() const {
    if (!isReached_ && !isConnected_) return kLongestWait;
    return std::min(std::chrono::ceil<milliseconds>(lastHeard_ + silenceLimit_ - Clock::now()),
                    kLongestWait);
  }

  const milliseconds silenceLimit_{silenceLimitMs.load()};
  // Taken by the server, and then made, with its TLS handshake.
  bool isReached_ = false;
  bool isConnected_ = false;
  Clock::time_point lastHeard_;
  bool hasHeaders_ = false;
  std::string body_;
  size_t taken_ = 0;
  std::optional<CURLcode> result_;
  Handle<curl_slist, &Curl::slist_free_all> headers_{curl().slist_append(nullptr, "Accept:*/*")};
  Handle<CURLM, &Curl::multi_cleanup> multi_{curl().multi_init()};
  Handle<CURL, &Curl::easy_cleanup> easy_{curl().easy_init()};
};

std::chrono::milliseconds Download::setSilenceLimit(std::chrono::milliseconds limit) {
  return milliseconds(silenceLimitMs.exchange(limit.count()));
}

Download::Download(DownloadSettings settings) : settings_(std::move(settings)) {}

Download::~Download() = default;

// libcurl would guess that "mailto:someone@host" is HTTP with a user and a password.
std::optional<DownloadError> Download::checkScheme(const std::string& url) {
  if (startsIgnoringCase(url, "http:/") || startsIgnoringCase(url, "https:/")) return std::nullopt;
  return {{DownloadError::NO_RESPONSE, CURLE_UNSUPPORTED_PROTOCOL}};
}

std::optional<DownloadError> Download::open(const std::string& url) {
  if (const auto error = checkScheme(url)) return error;
  if (const CURLcode code = curl().startResult) return {{DownloadError::NO_INTERNET, code}};
  url_ = escapeForWire(url);
  for (int32_t retries = 0;; ++retries) {
    transfer_ = std::make_unique<Transfer>();
    if (!transfer_->start(url_, settings_))
      return {{DownloadError::NO_INTERNET, CURLE_FAILED_INIT}};
    const std::optional<DownloadError> error = transfer_->awaitHeaders();
    if (!error || retries >= settings_.connectRetries || !transfer_->failedToConnect())
      return error;
    std::this_thread::sleep_for(milliseconds(settings_.connectBackoffMs));
  }
}

std::optional<DownloadError> Download::openFollowingRedirections(
    const std::string& url, const RedirectionListener& onRedirection) {
  std::string address = url;
  for (int redirections = 0;; ++redirections) {
    if (const auto error = open(address)) return error;
    if (status() / kStatusesPerClass != kRedirectionClass || redirections == kMostRedirections)
      return std::nullopt;
    address = location();
    if (address.empty()) return std::nullopt;
    // Text that is not UTF-8 cannot be handed on as it is: the address is told as it is fetched.
    if (!isUtf8(address)) address = escapeForWire(address);
    onRedirection(address);
  }
}

int Download::status() const {
  return transfer_->status();
}

std::string Download::header(const char* name) const {
  std::string value = transfer_->header(name);
  if (value.size() > kLongestHeader) value.clear();
  return value;
}

std::string Download::resolve(const std::string& reference) const {
  // Without an address libcurl may not have been loaded.
  if (url_.empty()) return "";
  const Handle<CURLU, &Curl::url_cleanup> url(curl().url());
  char* text = nullptr;
  if (curl().url_set(url.get(), CURLUPART_URL, url_.c_str(), 0) == CURLUE_OK &&
      curl().url_set(url.get(), CURLUPART_URL, escapeForWire(reference).c_str(), 0) == CURLUE_OK)
    curl().url_get(url.get(), CURLUPART_URL, &text, 0);
  const Handle<char, &Curl::free> owner(text);
  return text ? text : "";
}

std::string Download::location() const {
  const std::string location = header("Location");
  return location.empty() || hasScheme(location) ? location : resolve(location);
}

std::optional<size_t> Download::read(char* target, size_t room) {
  return transfer_->read(target, room);
}

}  // namespace DAZodadeNS::platform
