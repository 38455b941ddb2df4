// HttpClient's downloads in a browser: the page's own fetch(), started and read from the frame
// thread (the page's thread), with an AbortController so that a dropped request really stops.
// The limits are the desktop's: the total time, the low-speed rule, the announced-size cap and
// the body cap. Redirects are the browser's to follow (up to its own limit, http(s) only), or
// refused when a request allows none. What the browser refuses (no answer, a cross-origin
// answer without CORS headers, a mixed-content address) is one ordinary failure: the browser
// does not tell a page which it was.
#include <emscripten.h>

#include <string>

#include "engine/net/http_client.hpp"

// clang-format off
EM_JS(int, sg_http_start, (const char* url, double maxBytes, double totalMs, double lowSpeedBytes, double lowSpeedMs,
                           int followRedirects), {
  const http = Module.sgHttp || (Module.sgHttp = {next: 1, requests: new Map()});
  const id = http.next++;
  const controller = new AbortController();
  const r = {done: false, status: 0, error: "", body: null, controller: controller, timers: []};
  http.requests.set(id, r);
  const fail = (error) => {
    if (r.done) return;
    r.done = true;
    r.error = error;
    r.body = null;
    r.timers.forEach(clearTimeout);
    r.timers.forEach(clearInterval);
    controller.abort();
  };
  r.fail = fail;
  let received = 0;
  r.timers.push(setTimeout(() => fail("timeout"), totalMs));
  if (lowSpeedBytes > 0 && lowSpeedMs > 0) {
    let windowStart = 0;
    r.timers.push(setInterval(() => {
      if (received - windowStart < lowSpeedBytes * lowSpeedMs / 1000) fail("timeout (transfer too slow)");
      windowStart = received;
    }, lowSpeedMs));
  }
  const tooLarge = "response larger than " + maxBytes + " bytes";
  fetch(UTF8ToString(url), {method: "GET", redirect: followRedirects ? "follow" : "error", credentials: "omit",
                            signal: controller.signal})
    .then(async (response) => {
      r.status = response.status;
      const announced = Number(response.headers.get("Content-Length"));
      if (announced > maxBytes) return fail(tooLarge);
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const part = await reader.read();
        if (r.done) return;
        if (part.done) break;
        received += part.value.length;
        if (received > maxBytes) return fail(tooLarge);
        chunks.push(part.value);
      }
      const body = new Uint8Array(received);
      let at = 0;
      for (const c of chunks) {
        body.set(c, at);
        at += c.length;
      }
      r.timers.forEach(clearTimeout);
      r.timers.forEach(clearInterval);
      r.body = body;
      r.done = true;
    })
    .catch(() => fail(r.status ? "response cut short" : "no response (network error, or refused by the browser)"));
  return id;
});

EM_JS(int, sg_http_done, (int id), {
  const r = Module.sgHttp.requests.get(id);
  return r && r.done ? 1 : 0;
});

// The status, and the error text into `error` (empty on success); the body's size, or -1 on error.
EM_JS(double, sg_http_result, (int id, int* status, char* error, int errorSize), {
  const r = Module.sgHttp.requests.get(id);
  HEAP32[status >> 2] = r.status;
  stringToUTF8(r.error, error, errorSize);
  return r.error ? -1 : r.body.length;
});

EM_JS(void, sg_http_body, (int id, char* into), {
  HEAPU8.set(Module.sgHttp.requests.get(id).body, into);
});

EM_JS(void, sg_http_stop, (int id), {
  const r = Module.sgHttp.requests.get(id);
  if (!r) return;
  if (!r.done) r.fail("cancelled");
  Module.sgHttp.requests.delete(id);
});
// clang-format on

namespace engine {
namespace {

struct FetchTransfer : HttpTransfer {
  int id = 0;
};

}  // namespace

bool HttpClient::ResolvesInBackground() { return true; }

// The browser needs no set-up; the backend is there as long as the page is.
bool HttpClient::BackendDeferred() { return false; }

bool HttpClient::BackendAvailableNow() { return true; }

void HttpClient::OpenBackend() { backend_ = this; }

void HttpClient::CloseBackend() {}

std::unique_ptr<HttpTransfer> HttpClient::StartTransfer(const std::string& url, const HttpLimits& limits) {
  auto t = std::make_unique<FetchTransfer>();
  t->id = sg_http_start(url.c_str(), static_cast<double>(limits.maxBytes), static_cast<double>(limits.totalTimeoutMs),
                        static_cast<double>(limits.lowSpeedBytesPerSecond),
                        static_cast<double>(limits.lowSpeedSeconds) * 1000.0, limits.maxRedirects > 0 ? 1 : 0);
  return t;
}

void HttpClient::StopTransfer(HttpTransfer& transfer) { sg_http_stop(static_cast<FetchTransfer&>(transfer).id); }

void HttpClient::PollTransfers() {
  for (std::size_t i = active_.size(); i-- > 0;) {
    auto& t = static_cast<FetchTransfer&>(*active_[i]);
    if (!sg_http_done(t.id)) continue;
    int status = 0;
    char error[160] = {};
    const double size = sg_http_result(t.id, &status, error, sizeof error);
    if (size >= 0) {
      t.body.resize(static_cast<std::size_t>(size));
      if (!t.body.empty()) sg_http_body(t.id, t.body.data());
    }
    Finish(i, status, error, "");
  }
}

}  // namespace engine
