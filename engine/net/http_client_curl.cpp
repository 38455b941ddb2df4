// HttpClient's downloads on the desktop: libcurl's multi interface, one easy handle a request
// (libcurl itself is loaded with the first client: curl_library.cpp).
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/net/curl_library.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/transport.hpp"

namespace engine {

// Runs for each client that opens a backend. Only the first call does the work, and a concurrent
// caller waits in call_once until that is finished, so nobody gets past here with libcurl half set
// up.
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

// libcurl keeps this object's address (both callbacks' user pointer) and that of errorText, so the
// object must neither move nor die before its easy handle is out of use. The base class forbids
// copying, and a unique_ptr holds it.
struct CurlTransfer : HttpTransfer {
  CURL* easy = nullptr;
  // Tells Describe that the write error was OnBody's own refusal, since libcurl reports any short
  // write with the same code.
  bool oversize = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~CurlTransfer() override {
    if (easy) Curl().EasyCleanup(easy);  // already removed from the multi handle
  }

  // The size cap lives here, not in CURLOPT_MAXFILESIZE: libcurl 7.88 does not stop a chunked
  // body (no Content-Length) at that limit.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlTransfer*>(user);
    const std::size_t n = size * count;
    // Subtracting cannot wrap, because the body never grows past maxBytes; adding n to the size
    // could. With a cap of 262144 and 262000 bytes held, 144 more are accepted and 145 abort the
    // transfer.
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
    auto* t = static_cast<CurlTransfer*>(user);
    const std::size_t n = size * count;
    // libcurl passes one header line without a terminating zero, hence the length test before
    // memcmp. Clearing the body also makes the cap count afresh for each response.
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) t->body.clear();
    return n;
  }

  // Needs the easy handle still alive, as some cases query it. The text libcurl left in errorText
  // only helps to tell cases apart that share one code.
  std::string Describe(CURLcode code) const {
    const std::string_view detail(errorText);
    switch (code) {
      case CURLE_WRITE_ERROR:
        if (oversize) return TooLarge(limits.maxBytes);
        return "could not store the response";
      case CURLE_FILESIZE_EXCEEDED: return TooLarge(limits.maxBytes);
      case CURLE_OPERATION_TIMEDOUT:
        // The overall limit and the low-speed rule end in the same code; only the message differs.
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

// backend_ carries an untyped pointer because the browser's backend stores something else in it.
CURLM* AsMulti(void* p) { return static_cast<CURLM*>(p); }

}  // namespace

bool HttpClient::BackendDeferred() { return CurlLibrary::LoadedWhenNeeded(); }

bool HttpClient::BackendAvailableNow() { return CurlLibrary::AvailableWithoutWaiting(); }

void HttpClient::OpenBackend() {
  InitCurlOnce();
  backend_ = Curl().MultiInit();
}

void HttpClient::CloseBackend() { Curl().MultiCleanup(AsMulti(backend_)); }

// Nothing is sent here: the handle only joins the multi handle, and PollTransfers drives it.
// Joining is the last step, so after any failure the handle is in no multi handle and the
// transfer's destructor can clean it up.
std::unique_ptr<HttpTransfer> HttpClient::StartTransfer(const std::string& url, const HttpLimits& limits) {
  auto t = std::make_unique<CurlTransfer>();
  t->limits = limits;
  t->easy = Curl().EasyInit();
  bool ok = t->easy != nullptr;
  // After the first refusal the remaining options are skipped. The value goes on with its own
  // type, and libcurl reads numeric options as long, hence the L suffixes.
  auto set = [&](CURLoption option, auto value) {
    if (ok && Curl().EasySetopt(t->easy, option, value) != CURLE_OK) ok = false;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_PRIVATE, static_cast<void*>(t.get()));
  set(CURLOPT_ERRORBUFFER, t->errorText);
  if (ok) ok = Transport::Apply(t->easy, limits, caDirectory);
  set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
  if (ok && Curl().MultiAddHandle(AsMulti(backend_), t->easy) != CURLM_OK) ok = false;
  if (!ok) return nullptr;
  return t;
}

// Only detaches the handle; the destructor frees it and so has to run afterwards. The cast is
// unchecked: the transfer must come from StartTransfer.
void HttpClient::StopTransfer(HttpTransfer& transfer) {
  Curl().MultiRemoveHandle(AsMulti(backend_), static_cast<CurlTransfer&>(transfer).easy);
}

// MultiPerform does what it can without waiting for the network, so this has to be called
// repeatedly for downloads to advance.
void HttpClient::PollTransfers() {
  int running = 0;
  Curl().MultiPerform(AsMulti(backend_), &running);
  int left = 0;
  while (CURLMsg* message = Curl().MultiInfoRead(AsMulti(backend_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;  // read before the handle is removed
    for (std::size_t i = 0; i < active_.size(); ++i) {
      auto& t = static_cast<CurlTransfer&>(*active_[i]);
      if (t.easy != easy) continue;
      long status = 0;
      Curl().EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      // Copied so that the text handed to Finish does not depend on the transfer staying alive.
      const std::string details = t.errorText;
      // An HTTP error such as 404 is still CURLE_OK, as no option here makes libcurl fail on it:
      // the error text is then empty and the status tells. Without any response the status stays
      // 0.
      Finish(i, static_cast<int>(status), result == CURLE_OK ? std::string() : t.Describe(result), details.c_str());
      break;
    }
  }
}

}  // namespace engine
