/*
 * Runs a real HTTP or HTTPS server on loopback for tests of downloads. The constructor binds a
 * port, starts a listening thread and waits until it runs. From then on each request is logged and
 * looked up under a mutex, and send turns the stored response into one that may be slow, chunked
 * or cut short. The destructor stops the server before it joins the thread.
 */
#include "tests/support/http_server.h"

#include <cstdlib>
#include <mutex>
#include <thread>

#include <httplib.h>
#include <openssl/x509.h>

// The server library is not built for ThreadSanitizer, which cannot see its own ordering of its
// worker threads and so reports races between them. What the tests check is the client side.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so\n";
}

namespace DAZodadeNS::test {
namespace {

constexpr char kHost[] = "127.0.0.1";

// The certificate is current and names the right host: only its issuer is wrong.
std::unique_ptr<httplib::Server> makeSelfSignedServer() {
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
  // This points into the certificate, so adding the entry changes the subject in place, and there
  // is nothing to free.
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
  // Using the subject as issuer makes the certificate self-signed.
  X509_set_issuer_name(certificate.get(), name);
  // Valid from an hour ago to an hour from now, counted from the construction of the server.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
  X509_set_pubkey(certificate.get(), key.get());
  // The signature covers the fields set above, so it has to come last.
  X509_sign(certificate.get(), key.get(), EVP_sha256());
  return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

void send(const HttpServer::Response& response, httplib::Response& out) {
  out.status = response.status;
  // Captures a copy because the server calls this after send has returned and the mutex is free.
  // The delay therefore holds up neither other requests nor serve().
  const auto writeBody = [response](httplib::DataSink& sink) {
    std::this_thread::sleep_for(response.delay);
    // With a step of 3, a body of 8 bytes goes out as 3, 3 and 2. An empty body never enters the
    // loop, so a step of 0 cannot make it spin.
    const size_t step = response.step ? response.step : response.body.size();
    for (size_t done = 0; done < response.body.size(); done += step)
      if (!sink.write(response.body.data() + done, std::min(step, response.body.size() - done)))
        return false;
    return true;
  };
  const size_t length = std::max(response.claimedLength, response.body.size());
  if (response.chunked) {
    out.set_chunked_content_provider("text/plain", [=](size_t, httplib::DataSink& sink) {
      if (!writeBody(sink)) return false;
      sink.done();
      return true;
    });
  } else if (length > 0) {
    // With a body of 5 bytes and a claimed length of 9, the first call sends 5. The server then
    // asks again from offset 5, and the false it gets closes the connection early.
    out.set_content_provider(length, "text/plain",
                             [=](size_t offset, size_t, httplib::DataSink& sink) {
                               return offset == 0 && writeBody(sink);
                             });
  }
  for (const auto& [name, value] : response.headers) {
    // set_header adds to what is there, so without this the default Content-Type would go out
    // beside the given one.
    out.headers.erase(name);
    out.set_header(name, value);
  }
}

}  // namespace

// The mutex guards responses and requests, which the server's workers share with the test. The
// origin is set before the thread starts and does not change afterwards, so url() reads it without
// a lock.
struct HttpServer::State {
  void answer(const httplib::Request& request, httplib::Response& out) {
    const std::lock_guard guard(mutex);
    requests.push_back({request.target, request.get_header_value("User-Agent")});
    // The path comes without the query, whereas the logged target keeps it.
    const auto found = responses.find(request.path);
    send(found == responses.end() ? Response{.status = 404} : found->second, out);
  }

  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  std::string origin;
  std::mutex mutex;
  std::map<std::string, Response> responses;
  std::vector<Request> requests;
};

HttpServer::HttpServer(Protocol protocol) : state_(std::make_unique<State>()) {
  // Affects the whole process and replaces any earlier value.
  setenv("no_proxy", kHost, 1);
  auto& server = state_->server;
  server = protocol == HTTP ? std::make_unique<httplib::Server>() : makeSelfSignedServer();
  server->set_keep_alive_max_count(1);
  // Small pieces of a body must not wait to be sent together.
  server->set_tcp_nodelay(true);
  server->set_pre_routing_handler([this](const auto& request, auto& out) {
    state_->answer(request, out);
    return httplib::Server::HandlerResponse::Handled;
  });
  // The port is known only once bound, and the origin needs it. If this fails, no thread has
  // started yet, so throwing leaves none to join.
  const int port = server->bind_to_any_port(kHost);
  if (port < 0) throw std::runtime_error("cannot listen on loopback");
  state_->origin =
      (protocol == HTTP ? "http://" : "https://") + (kHost + (':' + std::to_string(port)));
  state_->thread = std::thread([this] { state_->server->listen_after_bind(); });
  // A server that is not running yet would ignore stop().
  while (!server->is_running()) std::this_thread::yield();
}

HttpServer::~HttpServer() {
  // Makes listen_after_bind return; without it the join would wait forever.
  state_->server->stop();
  state_->thread.join();
}

UnicodeString HttpServer::serve(const std::string& path, Response response) {
  const std::lock_guard guard(state_->mutex);
  // Replaces an earlier response for the same path, so a test can change an answer between
  // requests.
  state_->responses[path] = std::move(response);
  return url(path);
}

UnicodeString HttpServer::redirect(const std::string& path, const std::string& location) {
  return serve(path, {.status = 302, .headers = {{"Location", location}}});
}

UnicodeString HttpServer::url(const std::string& path) const {
  return UnicodeString::fromUTF8(state_->origin + path);
}

std::vector<HttpServer::Request> HttpServer::requests() const {
  const std::lock_guard guard(state_->mutex);
  return state_->requests;
}

}  // namespace DAZodadeNS::test
