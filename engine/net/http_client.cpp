#include "engine/net/http_client.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/net/link_policy.hpp"

namespace engine {

namespace {

void TraceEnd(const std::string& url, int status, const std::string& error) {
  Trace::Emit("http", Trace::Fields{{"url", url}, {"status", status}, {"error", error}});
}

}  // namespace

HttpClient::HttpClient(std::size_t maxInFlight, std::size_t maxQueued)
    : maxInFlight_(maxInFlight == 0 ? 1 : maxInFlight), maxQueued_(maxQueued) {
  if (!BackendDeferred()) Ready();
}

// libcurl is loaded with the first client (the game's is made with the loading scene), not
// with the program; where the program has it loaded on a thread of its own (the game's
// window), with the first request that needs it, and the client opens once that is done.
bool HttpClient::Ready() {
  if (!backendTried_ && BackendAvailableNow()) {
    backendTried_ = true;
    OpenBackend();
    if (!backend_) Log::Error("HTTP client: the download backend could not be set up; every request will fail");
  }
  return backend_ != nullptr;
}

HttpClient::~HttpClient() {
  // Anyone still waiting hears that the request is over rather than waiting forever.
  for (auto& t : active_) {
    if (auto request = t->request.lock()) Complete(*request, 0, "cancelled", {});
    TraceEnd(t->url, 0, "cancelled");
    StopTransfer(*t);
  }
  active_.clear();
  for (auto& w : queue_) {
    if (auto request = w.request.lock()) Complete(*request, 0, "cancelled", {});
    TraceEnd(w.url, 0, "cancelled");
  }
  queue_.clear();
  if (backend_) CloseBackend();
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
  // What a name server would answer, without the round trip to it (and without waiting for the
  // backend): the default build's content server is such a name.
  if (NamesReservedInvalidHost(url)) return failNow("could not resolve host");
  // Until the backend is there, requests wait in the queue.
  const bool ready = Ready();
  if (!ready && backendTried_) return failNow("HTTP client not available");
  Waiting waiting{request, std::move(url), limits};
  if (ready && active_.size() < maxInFlight_) {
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
  std::unique_ptr<HttpTransfer> t = StartTransfer(waiting.url, waiting.limits);
  if (!t) {
    Complete(*request, 0, "could not start the request", {});
    LogFailure(waiting.url, "could not start the request");
    TraceEnd(waiting.url, 0, request->error);
    return false;
  }
  t->request = waiting.request;
  t->url = std::move(waiting.url);
  t->limits = waiting.limits;
  active_.push_back(std::move(t));
  return true;
}

void HttpClient::StartWaiting() {
  if (!Ready()) {
    if (!backendTried_) return;  // still loading
    for (auto& w : queue_) {
      if (auto request = w.request.lock()) Complete(*request, 0, "HTTP client not available", {});
      LogFailure(w.url, "HTTP client not available");
      TraceEnd(w.url, 0, "HTTP client not available");
    }
    queue_.clear();
    return;
  }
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
  StopTransfer(*active_[activeIndex]);
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(activeIndex));
}

void HttpClient::Finish(std::size_t activeIndex, int status, std::string error, const char* details) {
  HttpTransfer& t = *active_[activeIndex];
  if (error.empty() && (status < 200 || status > 299)) error = "HTTP " + std::to_string(status);
  if (!error.empty()) LogFailure(t.url, error, details);
  TraceEnd(t.url, status, error);
  if (auto request = t.request.lock()) Complete(*request, status, std::move(error), std::move(t.body));
  Drop(activeIndex);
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
  PollTransfers();
  StartWaiting();
}

}  // namespace engine
