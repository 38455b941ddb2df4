#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_limits.hpp"

namespace game {

// How the analytics worker's posts travel, one at a time per lane: libcurl's multi interface
// on the desktop (delivery_poster_curl.cpp), the page's fetch() in a browser
// (delivery_poster_fetch.cpp). Everything but Wake runs on the worker thread.
class DeliveryPoster {
 public:
  struct Ended {
    std::size_t lane = 0;
    bool answered = false;  // a response came (any status); false: no answer (network, time-out)
    long status = 0;
    std::string reason;  // why there was no answer
  };

  DeliveryPoster();
  ~DeliveryPoster();
  DeliveryPoster(const DeliveryPoster&) = delete;
  DeliveryPoster& operator=(const DeliveryPoster&) = delete;

  // POSTs `body` for `lane`; its response is not read. False when the post could not start.
  bool Start(std::size_t lane, const std::string& url, const char* contentType, const std::string& body,
             const engine::HttpLimits& limits);
  // Stops the lane's post if it runs; it will not be collected.
  void Cancel(std::size_t lane);
  // The posts that ended since the last call.
  void Collect(std::vector<Ended>& ended);
  // Sleeps up to `ms`, less when a post needs attention or Wake was called (since the last
  // Wait, too: a wake is never lost).
  void Wait(long ms);
  // From any thread.
  void Wake();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
