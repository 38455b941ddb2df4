#include "engine/net/http_client.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/net/curl_library.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/net/transport.hpp"

namespace engine {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Transport::Initialise();
    if (!HttpClient::ResolvesInBackground())
      Log::Warning("libcurl resolves host names synchronously: a slow DNS server will stall frames");
  });
}

bool HttpClient::ResolvesInBackground() {
  return (Curl().VersionInfo(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS) != 0;
}

namespace {
std::string TooLarge(std::size_t maxBytes) { return "response larger than " + std::to_string(maxBytes) + " bytes"; }
}  // namespace

struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::weak_ptr<HttpRequest> request;
  std::string url;
  HttpLimits limits;
  std::string body;
  bool oversize = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) Curl().EasyCleanup(easy);  // already removed from the multi handle
  }

  // The size cap lives here, not in CURLOPT_MAXFILESIZE: libcurl 7.88 does not stop a chunked
  // body (no Content-Length) at that limit.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > t->limits.maxBytes - t->body.size()) {
      t->oversize = true;
      return 0;  // anything but n aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
  }

  // Each response of a redirect chain starts with its status line; only the last one's body
  // is ours, so start over at each.
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) t->body.clear();
    return n;
  }

  std::string Describe(CURLcode code) const {
    const std::string_view detail(errorText);
    switch (code) {
      case CURLE_WRITE_ERROR:
        if (oversize) return TooLarge(limits.maxBytes);
        return "could not store the response";
      case CURLE_FILESIZE_EXCEEDED: return TooLarge(limits.maxBytes);
      case CURLE_OPERATION_TIMEDOUT:
        return detail.starts_with("Operation too slow") ? "timeout (transfer too slow)" : "timeout";
      case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        Curl().EasyGetinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
        return osErrno == ECONNREFUSED ? "connection refused" : "could not connect";
      }
      case CURLE_COULDNT_RESOLVE_HOST: return "could not resolve host";
      case CURLE_COULDNT_RESOLVE_PROXY: return "could not resolve proxy";
      case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
      // The first URL was checked before the transfer started, so this is a redirect's.
      case CURLE_UNSUPPORTED_PROTOCOL: return "redirect to a non-http(s) URL";
      case CURLE_URL_MALFORMAT: return "redirect to a malformed URL";
      case CURLE_GOT_NOTHING: return "empty reply from server";
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
        return detail.find("reset") != std::string_view::npos ? "connection reset" : "connection lost";
      case CURLE_PARTIAL_FILE: return "response cut short";
      case CURLE_PEER_FAILED_VERIFICATION: return "TLS certificate not trusted";
      case CURLE_SSL_CONNECT_ERROR: return "TLS handshake failed";
      case CURLE_WEIRD_SERVER_REPLY: return "bad reply from server";
      default: return std::string("download failed: ") + Curl().EasyStrerror(code);
    }
  }
};

namespace {

CURLM* AsMulti(void* p) { return static_cast<CURLM*>(p); }

void TraceEnd(const std::string& url, int status, const std::string& error) {
  Trace::Emit("http", Trace::Fields{{"url", url}, {"status", status}, {"error", error}});
}

}  // namespace

HttpClient::HttpClient(std::size_t maxInFlight, std::size_t maxQueued)
    : maxInFlight_(maxInFlight == 0 ? 1 : maxInFlight), maxQueued_(maxQueued) {}

// libcurl is loaded with the first request, not with the client: the client is made with the
// loading picture, and the first request goes out a frame later.
bool HttpClient::Ready() {
  if (!multiTried_) {
    multiTried_ = true;
    InitCurlOnce();
    multi_ = Curl().MultiInit();
    if (!multi_) Log::Error("HTTP client: libcurl multi handle could not be made; every request will fail");
  }
  return multi_ != nullptr;
}

HttpClient::~HttpClient() {
  // Anyone still waiting hears that the request is over rather than waiting forever.
  for (auto& t : active_) {
    if (auto request = t->request.lock()) Complete(*request, 0, "cancelled", {});
    TraceEnd(t->url, 0, "cancelled");
    Curl().MultiRemoveHandle(AsMulti(multi_), t->easy);
  }
  active_.clear();
  for (auto& w : queue_) {
    if (auto request = w.request.lock()) Complete(*request, 0, "cancelled", {});
    TraceEnd(w.url, 0, "cancelled");
  }
  queue_.clear();
  if (multi_) Curl().MultiCleanup(AsMulti(multi_));
}

void HttpClient::Complete(HttpRequest& request, int status, std::string error, std::string body) {
  request.status = status;
  request.error = std::move(error);
  request.body = request.error.empty() ? std::move(body) : std::string();
  request.done_ = true;
  request.pending_.End();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, HttpLimits limits) {
  auto request = std::make_shared<HttpRequest>(url);
  auto failNow = [&](const char* error) {
    Complete(*request, 0, error, {});
    LogFailure(url, error);
    TraceEnd(url, 0, request->error);
    return request;
  };
  if (!IsSafeWebLink(url)) return failNow("not an http(s) URL");
  if (!Ready()) return failNow("HTTP client not available");
  Waiting waiting{request, std::move(url), limits};
  if (active_.size() < maxInFlight_) {
    Start(std::move(waiting));
  } else if (queue_.size() < maxQueued_) {
    queue_.push_back(std::move(waiting));
  } else {
    url = std::move(waiting.url);
    return failNow("too many requests waiting");
  }
  return request;
}

bool HttpClient::Start(Waiting waiting) {
  auto request = waiting.request.lock();
  if (!request) {
    TraceEnd(waiting.url, 0, "cancelled");
    return false;
  }
  auto t = std::make_unique<Transfer>();
  t->request = waiting.request;
  t->url = std::move(waiting.url);
  t->limits = waiting.limits;
  t->easy = Curl().EasyInit();

  bool ok = t->easy != nullptr;
  auto set = [&](CURLoption option, auto value) {
    if (ok && Curl().EasySetopt(t->easy, option, value) != CURLE_OK) ok = false;
  };
  const HttpLimits& l = t->limits;
  set(CURLOPT_URL, t->url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
  set(CURLOPT_ERRORBUFFER, t->errorText);
  if (ok) ok = Transport::Apply(t->easy, l, caDirectory);
  set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
  if (ok && Curl().MultiAddHandle(AsMulti(multi_), t->easy) != CURLM_OK) ok = false;
  if (!ok) {
    Complete(*request, 0, "could not start the request", {});
    LogFailure(t->url, "could not start the request");
    TraceEnd(t->url, 0, request->error);
    return false;
  }
  active_.push_back(std::move(t));
  return true;
}

void HttpClient::StartWaiting() {
  while (active_.size() < maxInFlight_ && !queue_.empty()) {
    Waiting next = std::move(queue_.front());
    queue_.pop_front();
    Start(std::move(next));
  }
}

bool HttpClient::QuietAbout(const std::string& url) const {
  return !Log::Verbose() && !quietServer.empty() && url.size() > quietServer.size() && url.starts_with(quietServer) &&
         url[quietServer.size()] == '/';
}

void HttpClient::LogFailure(const std::string& url, const std::string& error, const char* details) const {
  if (QuietAbout(url)) {
    const std::string file = url.substr(url.find_last_of('/') + 1);
    Log::Notice(PrintableUrl(file) + " not fetched from " + PrintableUrl(quietServer) + " (" + error + ")");
    return;
  }
  std::string line = "HTTP GET " + PrintableUrl(url) + " failed: " + error;
  if (details[0] != '\0') line += std::string(" (") + details + ")";
  Log::Warning(line);
}

void HttpClient::Drop(std::size_t activeIndex) {
  Curl().MultiRemoveHandle(AsMulti(multi_), active_[activeIndex]->easy);
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(activeIndex));
}

void HttpClient::Finish(Transfer& t, int curlResult) {
  const auto code = static_cast<CURLcode>(curlResult);
  long status = 0;
  Curl().EasyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  if (code != CURLE_OK)
    error = t.Describe(code);
  else if (status < 200 || status > 299)
    error = "HTTP " + std::to_string(status);

  if (!error.empty()) LogFailure(t.url, error, t.errorText);
  TraceEnd(t.url, static_cast<int>(status), error);
  if (auto request = t.request.lock())
    Complete(*request, static_cast<int>(status), std::move(error), std::move(t.body));
}

void HttpClient::OnFrame() {
  if (active_.empty() && queue_.empty()) return;

  // Handles the game dropped: nobody wants these any more.
  for (std::size_t i = active_.size(); i-- > 0;) {
    if (!active_[i]->request.expired()) continue;
    TraceEnd(active_[i]->url, 0, "cancelled");
    Drop(i);
  }
  std::erase_if(queue_, [](const Waiting& w) {
    if (!w.request.expired()) return false;
    TraceEnd(w.url, 0, "cancelled");
    return true;
  });
  StartWaiting();
  if (active_.empty()) return;

  int running = 0;
  Curl().MultiPerform(AsMulti(multi_), &running);
  int left = 0;
  while (CURLMsg* message = Curl().MultiInfoRead(AsMulti(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;  // read before the handle is removed
    for (std::size_t i = 0; i < active_.size(); ++i) {
      if (active_[i]->easy != easy) continue;
      Finish(*active_[i], result);
      Drop(i);
      break;
    }
  }
  StartWaiting();
}

}  // namespace engine
