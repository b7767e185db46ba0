/*
 * Checks downloads through ZRUri against servers that run inside the test on the loopback address:
 * bodies and their endings, headers, error texts, proxies, time limits and redirections. Where the
 * outcome is a short text, fetch() folds the stream or its error into one string to compare.
 * HttpServer gives prepared answers, whereas SilentServer sends scripted bytes from its own thread
 * and then keeps the connection open, so that a time limit has to end the download. That limit,
 * the user agent and the proxy variables belong to the whole process, so the order of changes and
 * fetches matters.
 */
#include "platform/download.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "dazodade/io/uri.h"
#include "dazodade/xml/msxml_parser.h"

#include "tests/io/stream_checks.h"
#include "tests/support/http_server.h"

namespace DAZodadeNS {
namespace {

using namespace std::literals;
using namespace test;

// The body, or the error text.
std::string fetch(const ZRUri& uri, ZRUri::ContentInfo* info = nullptr, bool follow = false) {
  // Filled beforehand so that a success has to clear it: the check below wants either a stream and
  // an empty text, or no stream and a text.
  UnicodeString error = u"stale";
  const std::unique_ptr<std::istream> in(uri.getIStream(info, &error, follow));
  EXPECT_EQ(error.isEmpty(), in != nullptr);
  return in ? readAll(*in) : utf8(error);
}

// Shortens the wait for a silent server while it lives.
class ShortSilence {
public:
  // setSilenceLimit() returns the limit it replaces, which the destructor puts back. Create the
  // object before the download starts, and let nested ones end in reverse order.
  explicit ShortSilence(std::chrono::milliseconds limit = 50ms)
      : usual_(platform::Download::setSilenceLimit(limit)) {}
  ShortSilence(const ShortSilence&) = delete;
  ShortSilence& operator=(const ShortSilence&) = delete;
  ~ShortSilence() { platform::Download::setSilenceLimit(usual_); }

private:
  const std::chrono::milliseconds usual_;
};

// Answers every request with `start`, then `slow` a byte at a time with `pace` before each, then
// `rest`, and then says nothing more while it lives.
class SilentServer {
public:
  explicit SilentServer(std::string start, std::string slow = "", std::string rest = "",
                        std::chrono::milliseconds pace = {})
      : start_(std::move(start)), slow_(std::move(slow)), rest_(std::move(rest)), pace_(pace) {
    sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t size = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
    listen(listener_, 8);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    // Otherwise a proxy named by the environment would get the requests meant for this server.
    setenv("no_proxy", "127.0.0.1", 1);
    thread_ = std::thread([this] { serve(); });
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  ~SilentServer() {
    // Ends the wait in accept().
    shutdown(listener_, SHUT_RDWR);
    // Joined before the descriptors are closed, since serve() may still be using them. The
    // shutdown wakes accept() alone; a recv() waiting for the rest of a request ends when the
    // client closes its side.
    thread_.join();
    for (const int connection : connections_) close(connection);
    close(listener_);
  }

  UnicodeString url(const std::string& scheme = "http") const {
    return utf16(scheme + "://127.0.0.1:" + std::to_string(port_) + "/");
  }
  int connectionCount() const { return connectionCount_; }

private:
  void serve() {
    // Serves one connection at a time and leaves it open, as closing it would tell the client that
    // the answer is over. After the shutdown accept() returns a negative number, which ends the
    // loop.
    for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0;) {
      connections_.push_back(connection);
      ++connectionCount_;
      std::string request;
      char block[4096];
      // Reads up to the blank line that ends a request, however it is split. `count` starts at 1
      // just to enter the loop; 0 (closed by the client) or -1 (an error) leaves it.
      for (ssize_t count = 1; request.find("\r\n\r\n") == std::string::npos && count > 0;) {
        count = recv(connection, block, sizeof block, 0);
        request.append(block, std::max<ssize_t>(count, 0));
      }
      // With MSG_NOSIGNAL, sending to a client that has given up fails quietly instead of raising
      // SIGPIPE, which would end the test program.
      send(connection, start_.data(), start_.size(), MSG_NOSIGNAL);
      for (const char byte : slow_) {
        std::this_thread::sleep_for(pace_);
        send(connection, &byte, 1, MSG_NOSIGNAL);
      }
      send(connection, rest_.data(), rest_.size(), MSG_NOSIGNAL);
    }
  }

  const std::string start_;
  const std::string slow_;
  const std::string rest_;
  const std::chrono::milliseconds pace_;
  const int listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int port_ = 0;
  std::vector<int> connections_;
  // Atomic because a test reads it while the server thread is running.
  std::atomic<int> connectionCount_ = 0;
  std::thread thread_;
};

TEST(Download, DeliversTheBodyAndTellsWhenItBreaksOff) {
  const std::string bytes = randomBytes(300'000);
  // Each row gives the answer, how the stream must end and the length reported, -1 for a chunked
  // answer. The last one claims 4294967297 bytes, too many for an int: cut to 32 bits that would
  // be 1, exactly the size of "a", and the broken answer would pass for a complete one.
  const std::tuple<HttpServer::Response, Ending, int> cases[] = {
      {{.body = bytes}, GOOD, 300'000},
      {{.body = "late", .chunked = true, .delay = 20ms}, GOOD, -1},
      {{.body = bytes.substr(0, 3000), .step = 1}, GOOD, 3000},
      {{.body = bytes.substr(0, 3000), .chunked = true, .step = 1}, GOOD, -1},
      {{.body = ""}, GOOD, 0},
      {{.body = bytes, .claimedLength = 300'001}, BAD, 300'001},
      {{.body = "a", .claimedLength = (1ULL << 32) + 1}, BAD, -1},
  };
  HttpServer server;
  for (const auto& [response, ending, length] : cases) {
    const ZRUri uri(server.serve("/a", response));
    ZRUri::ContentInfo info;
    expectContent(response.body, ending, [&] { return uri.getIStream(&info, nullptr, false); });
    EXPECT_EQ(info.contentLength, length);
  }
}

TEST(Download, ReportsTheContentHeaders) {
  // Quotes around the charset and the blank after the type are dropped. A type of 2048 characters
  // is reported as empty, yet the language sent with it still arrives.
  const std::tuple<std::string, UnicodeString, UnicodeString> cases[] = {
      {"text/html ; charset=\"Shift_JIS\"; a=b", u"text/html", u"Shift_JIS"},
      {"text/xml;Charset=utf-8", u"text/xml", u""},
      {std::string(2048, 'x'), u"", u""},
  };
  HttpServer server;
  for (const auto& [header, type, charset] : cases) {
    ZRUri::ContentInfo info;
    const HttpServer::Headers headers{{"Content-Type", header}, {"content-language", "ja"}};
    fetch(ZRUri(server.serve("/a", {.body = "x", .headers = headers})), &info);
    EXPECT_EQ(info.contentType, type);
    EXPECT_EQ(info.charset, charset);
    EXPECT_EQ(info.contentLanguage, u"ja");
  }
}

TEST(Download, EscapesTheAddressAndNamesItsAgent) {
  HttpServer server;
  // The blank, the é and the line break are escaped, but the %41 already there must not become
  // %2541. Left as it is, the \r\n would end the request line early.
  fetch(ZRUri(server.url("/a b/é%41?q=\r\n1")));
  ZRUri::setUserAgent(u"Host/1");
  fetch(ZRUri(server.url("/")));
  ZRUri::cleanup();
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/a%20b/%C3%A9%41?q=%0D%0A1");
  EXPECT_EQ(requests[0].userAgent, "Orrimet Common Library for Windows (x64) (1,0,0,0)");
  EXPECT_EQ(requests[1].userAgent, "Host/1");
}

TEST(Download, FailsWithAText) {
  HttpServer server;
  HttpServer impostor(HttpServer::SELF_SIGNED_HTTPS);
  const std::pair<UnicodeString, std::string> cases[] = {
      {server.url("/missing"), "HTTP status is 404"},
      {server.serve("/nowhere", {.status = 301}), "HTTP status is 301"},
      {server.redirect("/local", "file:///etc/passwd"), "Cannot open URL: 0001"},
      {u"mailto:a@" + server.url("/").tempSubString(7), "Cannot open URL: 0001"},
      {impostor.serve("/", {.body = "secret"}), "Cannot open URL: 003C"},
  };
  for (const auto& [url, expected] : cases) {
    ZRUri uri(url);
    EXPECT_EQ(fetch(uri, nullptr, true), expected);
    EXPECT_FALSE(uri.checkRedirection());
    EXPECT_EQ(uri.toString(), url);
  }
}

TEST(Download, GoesThroughTheProxyOfTheEnvironment) {
  HttpServer proxy;
  const char* usual = std::getenv("http_proxy");
  const std::string saved = usual ? usual : "";
  setenv("http_proxy", utf8(proxy.url("")).c_str(), 1);
  // Names under .invalid never resolve, so the request can arrive only through the proxy, which is
  // sent the full address as target.
  fetch(ZRUri(u"http://proxied.invalid/a"));
  // Restored before the ASSERT below, which would leave the test at once. `saved` is a copy
  // because setenv() may invalidate what getenv() returned.
  usual ? setenv("http_proxy", saved.c_str(), 1) : unsetenv("http_proxy");
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "http://proxied.invalid/a");
}

// The host's signal dispositions are its own: downloads neither set SIGPIPE aside nor time out by
// an alarm.
TEST(Download, InstallsNoSignalHandler) {
  // Given no new action, sigaction() only reads. For a signal it refuses, the zeroed structure
  // gives a null pointer both times, so the comparison still holds.
  const auto handlers = [] {
    std::vector<void*> all;
    for (int signal = 1; signal < NSIG; ++signal) {
      struct sigaction action {};
      sigaction(signal, nullptr, &action);
      all.push_back(reinterpret_cast<void*>(action.sa_handler));
    }
    return all;
  };
  HttpServer server;
  HttpServer impostor(HttpServer::SELF_SIGNED_HTTPS);
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  ZRUri::ContentInfo info;
  info.connectTimeout = 5000;
  // Taken once both servers are up, so that whatever starting them does to the signals is not
  // counted.
  const auto before = handlers();
  for (const UnicodeString& url : {server.url("/"), impostor.url("/")}) {
    UnicodeString byName(url);
    byName.findAndReplace(u"127.0.0.1", u"localhost");
    fetch(ZRUri(byName), &info);
    ZRUri(byName).checkRedirection();
  }
  EXPECT_TRUE(handlers() == before);
}

TEST(Download, EndsWhenTheServerFallsSilent) {
  const ShortSilence silence;
  ZRUri::ContentInfo info;
  // Waiting for an answer is not connecting: it is not tried again.
  info.connectRetries = 2;
  // First no answer at all, then headers that never end. Neither gets as far as a stream, so the
  // error text comes back, and not before the 50 ms are over.
  for (const std::string start : {"", "HTTP/1.1 200 OK\r\n"}) {
    const SilentServer server(start);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(ZRUri(server.url()), &info), "Cannot open URL: 001C") << start;
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 2s);
    EXPECT_EQ(server.connectionCount(), 1);
  }
  // Here the headers are complete, so a stream opens and delivers "abc"; the silence in place of
  // the other seven bytes makes it end bad.
  const SilentServer server("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
  expectContent("abc", BAD,
                [&] { return ZRUri(server.url()).getIStream(nullptr, nullptr, false); });
}

// Any byte breaks the silence, whether or not it completes a line of the headers or a chunk.
TEST(Download, HearsEveryByteThatComes) {
  // Bytes come 100 ms apart, within the limit, but the slow parts take longer than 300 ms in all:
  // 17 bytes need 1.7 s, 10 need 1 s and 5 need 0.5 s. A limit counted from the start of the
  // answer would fail here.
  const ShortSilence silence(300ms);
  const struct {
    std::string start, slow, rest;
  } cases[] = {
      {"", "HTTP/1.1 200 OK\r\n", "Content-Length: 2\r\n\r\nok"},
      {"HTTP/1.1 200 OK\r\nContent-Type: ", "text/plain", "\r\nContent-Length: 2\r\n\r\nok"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "00002", "\r\nok\r\n0\r\n\r\n"},
  };
  for (const auto& [start, slow, rest] : cases) {
    const SilentServer server(start, slow, rest, 100ms);
    EXPECT_EQ(fetch(ZRUri(server.url())), "ok") << slow;
  }
}

// It takes connections and never says a word, so no TLS handshake comes to an end: the silence
// counts from the connection.
TEST(Download, EndsATlsHandshakeWithASilentPeer) {
  const ShortSilence silence;
  ZRUri::ContentInfo info;
  // Longer than the 2 s allowed below, so it must be the silence limit that ends the handshake.
  info.connectTimeout = 5000;
  const SilentServer server("");
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(ZRUri(server.url("https")), &info), "Cannot open URL: 001C");
  const auto waited = std::chrono::steady_clock::now() - began;
  EXPECT_GE(waited, 50ms);
  EXPECT_LT(waited, 2s);
}

// The MSXML-backed parser fetches what a document refers to as it fetches the document.
TEST(Download, EndsTheDtdOfADocumentWhenItsServerFallsSilent) {
  const ShortSilence silence;
  const SilentServer silent("HTTP/1.1 200 OK\r\n");
  HttpServer server;
  const UnicodeString url =
      server.serve("/a.xml", {"<!DOCTYPE a SYSTEM '" + utf8(silent.url()) + "a.dtd'><a>&e;</a>"});
  const ZRPtr<ZRMSXmlParser> parser = new ZRMSXmlParser;
  const auto began = std::chrono::steady_clock::now();
  // The failed download reaches the caller as a parse error that carries the cause in its message.
  const ZRError error = errorOf([&] { parser->setInput(url, u"", u""); });
  EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
  EXPECT_EQ(error.getErrorCode(), ERR_MSXML_PARSE);
  EXPECT_NE(utf8(error.getMessage()).find("Cannot download"), std::string::npos);
}

TEST(Download, ObeysTheConnectionLimits) {
  // The connection time-out, far shorter than the silence limit, ends each try. It takes
  // connections and never says a word, so no TLS handshake comes to an end.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
  // Nobody calls accept(): the system completes the TCP connections and queues them, which leaves
  // the client waiting in the handshake.
  listen(listener, 8);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  setenv("no_proxy", "127.0.0.1", 1);

  ZRUri::ContentInfo info;
  // Two retries make three tries: 3 x 100 ms of connecting and 2 x 150 ms of pauses come to 600
  // ms. The bound of 550 ms leaves some room, but one pause fewer, 450 ms, would miss it.
  info.connectTimeout = 100;
  info.connectRetries = 2;
  info.connectBackoff = 150;
  const ZRUri uri(utf16("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port))));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(uri, &info), "Cannot open URL: 001C");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 550ms);
  close(listener);
}

TEST(Redirections, NineAreFollowedEachFromItsOwnAddress) {
  HttpServer server;
  std::string path = "/";
  // Ten redirections, each leading one level deeper. "x/../d d/" sent from "/d d/" means "/d d/d
  // d/"; resolved against the starting address "/" it would lead to "/d d/" again and never
  // arrive.
  for (int i = 0; i < 10; ++i, path += "d d/") server.redirect(path, "x/../d d/");
  server.serve(path, {.body = "arrived"});
  // From "/" there are ten to follow, so the tenth 302 is reported as the failure. From "/d d/"
  // nine are left.
  EXPECT_EQ(fetch(ZRUri(server.url("/"))), "HTTP status is 302");

  const ZRUri uri(server.url("/d d/"));
  // Redirections are followed either way; the last argument decides whether the final address is
  // written back. That happens although `uri` is const, and the address comes back escaped.
  EXPECT_EQ(fetch(uri, nullptr, false), "arrived");
  EXPECT_EQ(uri.toString(), server.url("/d d/"));
  EXPECT_EQ(fetch(uri, nullptr, true), "arrived");
  EXPECT_EQ(uri.toString(), server.url("/" + repeated("d%20d/"s, 10)));
}

TEST(Redirections, AreAskedForOnce) {
  HttpServer server;
  const UnicodeString start = server.redirect("/asked/once", "/gone");
  // An object asks the server once and answers false from then on, while a new one asks again. Two
  // requests in all also mean that "/gone" itself is not fetched.
  for (int i = 0; i < 2; ++i) {
    ZRUri uri(start);
    EXPECT_TRUE(uri.checkRedirection());
    EXPECT_FALSE(uri.checkRedirection());
    EXPECT_EQ(uri.toString(), server.url("/gone"));
  }
  EXPECT_EQ(server.requests().size(), 2u);
}

// An empty Location is none. One that is not UTF-8 is written back as it was fetched, so that
// what resolves against the address finds what the server meant; one in UTF-8 stays as it is.
TEST(Redirections, WriteBackTheAddressFetched) {
  HttpServer server;
  const std::string root = utf8(server.url("/"));
  server.serve("/\xE9t\xE9", {.body = "latin"});
  server.serve("/\xC3\xA9", {.body = "utf-8"});
  server.serve("/\xF4\x8F\xBF\xBF", {.body = "last"});
  server.serve("/\xC3\xA9 A\xE9", {.body = "mixed"});
  server.serve("/\xED\xA0\x80", {.body = "surrogate"});
  server.serve("/\xC0\xAF", {.body = "overlong"});
  // Each row gives the Location, the body it must lead to and the address afterwards. A single
  // byte that is not UTF-8 puts the whole address into escaped form: in the mixed row é becomes
  // %C3%A9 and the blank %20, while %41 stays. U+10FFFF is the last valid character, but an
  // encoded surrogate and an overlong form do not count as UTF-8.
  const std::tuple<std::string, std::string, UnicodeString> cases[] = {
      {root + "\xE9t\xE9", "latin", server.url("/") + u"%E9t%E9"},
      {root + "\xC3\xA9", "utf-8", server.url("/") + u"\u00E9"},
      {root + "\xF4\x8F\xBF\xBF", "last", server.url("/") + u"\U0010FFFF"},
      {root + "\xC3\xA9 %41\xE9", "mixed", server.url("/") + u"%C3%A9%20%41%E9"},
      {root + "\xED\xA0\x80", "surrogate", server.url("/") + u"%ED%A0%80"},
      {root + "\xC0\xAF", "overlong", server.url("/") + u"%C0%AF"},
      {"", "HTTP status is 302", server.url("/from")},
      {" \t", "HTTP status is 302", server.url("/from")},
  };
  for (const auto& [location, body, address] : cases) {
    ZRUri uri(server.redirect("/from", location));
    EXPECT_EQ(fetch(uri, nullptr, true), body) << location;
    EXPECT_EQ(uri.toString(), address) << location;
  }
}

}  // namespace
}  // namespace DAZodadeNS
