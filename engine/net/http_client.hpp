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

// libcurl's multi interface driven from the frame loop: OnFrame() makes one non-blocking pass
// (perform + completions) and never waits. Name resolution runs on libcurl's resolver thread,
// so nothing here blocks the frame.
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

  // Whether libcurl looks host names up off the calling thread (its threaded resolver, the
  // Debian build's). Without it a lookup would block OnFrame.
  static bool ResolvesInBackground();

  std::size_t InFlight() const { return active_.size(); }
  std::size_t Queued() const { return queue_.size(); }

  // Folder of hashed CA certificates to trust instead of libcurl's own (tests use one of
  // their own making); empty means libcurl's.
  std::string caDirectory;
  // Base URL of a server that may well not answer (the build's own content server, on a
  // machine that is offline): a failed request to it is one short info line, unless the log is
  // verbose. Empty: every failure is a warning with its details.
  std::string quietServer;
  // Whether a failure of `url` is told in one short info line (see quietServer).
  bool QuietAbout(const std::string& url) const;

 private:
  struct Transfer;
  struct Waiting {
    std::weak_ptr<HttpRequest> request;
    std::string url;
    HttpLimits limits;
  };

  bool Ready();
  void StartWaiting();
  bool Start(Waiting waiting);
  void Finish(Transfer& transfer, int curlResult);
  void Drop(std::size_t activeIndex);
  void LogFailure(const std::string& url, const std::string& error, const char* details = "") const;
  static void Complete(HttpRequest& request, int status, std::string error, std::string body);

  void* multi_ = nullptr;  // CURLM*, kept out of this header; made with the first request
  bool multiTried_ = false;
  std::size_t maxInFlight_;
  std::size_t maxQueued_;
  std::vector<std::unique_ptr<Transfer>> active_;
  std::deque<Waiting> queue_;
};

// libcurl's process-wide set-up, done once. Thread-safe; every user of libcurl calls it before
// its first handle (libcurl 7.88 here reports itself thread-safe, but older ones were not).
void InitCurlOnce();

}  // namespace engine
