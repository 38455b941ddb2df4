#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/pending_work.hpp"
#include "engine/engine.hpp"
#include "engine/net/http_limits.hpp"
#include "engine/net/http_transfer.hpp"

namespace engine {

// One GET request. Filled in by HttpClient::OnFrame when it ends; a timed routine waits for it
// with `co_await *request;`. Dropping the last handle cancels the transfer.
class HttpRequest {
 public:
  explicit HttpRequest(std::string requestUrl) : url(std::move(requestUrl)) {}

  bool IsDone() const { return done_; }
  bool Succeeded() const { return done_ && error.empty(); }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }

  std::string url;
  int status = 0;     // last HTTP status received; 0 when no response came
  std::string error;  // empty on success
  std::string body;   // the response on success; always empty on error

 private:
  friend class HttpClient;
  bool done_ = false;
  PendingWork::Scope pending_;  // until it ends, or is dropped
};

// GET requests driven from the frame loop: OnFrame() makes one non-blocking pass (start what
// waits, collect what ended) and never waits. On the desktop the transfers run in libcurl's
// multi interface (name resolution on its resolver thread, so nothing blocks the frame); in
// the browser they are the browser's own fetches (http_client_fetch.cpp), whose ends arrive
// between frames.
class HttpClient : public FrameService {
 public:
  static constexpr std::size_t kDefaultMaxInFlight = 4;
  static constexpr std::size_t kDefaultMaxQueued = 64;

  explicit HttpClient(std::size_t maxInFlight = kDefaultMaxInFlight, std::size_t maxQueued = kDefaultMaxQueued);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts (or queues, beyond maxInFlight) a GET. A URL that is not plain http(s), or a full
  // queue, ends the request at once with an error.
  std::shared_ptr<HttpRequest> Get(std::string url, HttpLimits limits);

  void OnFrame() override;

  // Whether host names are looked up off the calling thread (libcurl's threaded resolver, the
  // Debian build's; always, in a browser). Without it a lookup would block OnFrame.
  static bool ResolvesInBackground();

  std::size_t InFlight() const { return active_.size(); }
  std::size_t Queued() const { return queue_.size(); }

  // Folder of hashed CA certificates to trust instead of libcurl's own (tests use one of
  // their own making); empty means libcurl's. The browser keeps its own trust.
  std::string caDirectory;
  // Base URL of a server that may well not answer (the build's own content server, on a
  // machine that is offline): a failed request to it is one short info line, unless the log is
  // verbose. Empty: every failure is a warning with its details.
  std::string quietServer;
  // Whether a failure of `url` is told in one short info line (see quietServer).
  bool QuietAbout(const std::string& url) const;

 private:
  struct Waiting {
    std::weak_ptr<HttpRequest> request;
    std::string url;
    HttpLimits limits;
  };

  // The backend is set up with the client; where its library is loaded in the background, on
  // the first frame after the loading the first request started. False until then and when it
  // could not be set up.
  bool Ready();
  void StartWaiting();
  bool Start(Waiting waiting);
  // The transfer at `activeIndex` ended: status 0 when no response came, `error` empty on
  // success, `details` what the backend adds for the log. Tells the request and drops it.
  void Finish(std::size_t activeIndex, int status, std::string error, const char* details);
  void Drop(std::size_t activeIndex);
  void LogFailure(const std::string& url, const std::string& error, const char* details = "") const;
  static void Complete(HttpRequest& request, int status, std::string error, std::string body);

  // The backend, one per build (http_client_curl.cpp, http_client_fetch.cpp).
  // BackendDeferred: its library is loaded off the frame thread, once a request needs it.
  // BackendAvailableNow: it can be opened without waiting (else it starts that loading).
  static bool BackendDeferred();
  static bool BackendAvailableNow();
  void OpenBackend();
  void CloseBackend();
  // Makes and starts a transfer; null when it could not start.
  std::unique_ptr<HttpTransfer> StartTransfer(const std::string& url, const HttpLimits& limits);
  // Lets go of a transfer's backend resources, ending it first if it still runs.
  void StopTransfer(HttpTransfer& transfer);
  // Hands each transfer that ended to Finish().
  void PollTransfers();

  void* backend_ = nullptr;  // libcurl's CURLM*, or the browser's, kept out of this header
  bool backendTried_ = false;
  std::size_t maxInFlight_;
  std::size_t maxQueued_;
  std::vector<std::unique_ptr<HttpTransfer>> active_;
  std::deque<Waiting> queue_;
};

// libcurl's process-wide set-up, done once (desktop). Thread-safe; every user of libcurl calls
// it before its first handle (libcurl 7.88 here reports itself thread-safe, but older ones
// were not).
void InitCurlOnce();

}  // namespace engine
