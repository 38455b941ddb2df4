#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

#include "support/test_pictures.hpp"

namespace testing_support {

// A stand-in for the content server on 127.0.0.1: the admin and game-data files and banner
// pictures at paths of the test's choosing, each with its own behaviour.
class ContentServer {
 public:
  enum class Mode {
    Body,            // status and body as given
    Trickle,         // one byte every quarter second, chunked
    ChunkedOverCap,  // chunkedBytes (320 KiB unless told) in 64 KiB chunks, no Content-Length
    RedirectLoop,    // redirects to itself
    RedirectToFile,  // redirects to file:///etc/passwd
    Stall,           // takes the request and never answers (until the server stops)
  };
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    Mode mode = Mode::Body;
    std::size_t chunkedBytes = 320 * 1024;  // ChunkedOverCap only
    std::chrono::milliseconds delay{0};     // Body only: waits this long before answering
    // Body only, after the delay: answers once this holds (asked every 10 ms on the server's
    // thread, so it must be safe to call there), or once holdAtMost has passed.
    std::function<bool()> holdUntil{};
    std::chrono::milliseconds holdAtMost{0};
  };

  ContentServer();
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  void Set(const std::string& path, Route route);
  void Set(const std::string& path, std::string body, std::string contentType = "text/plain") {
    Set(path, Route{200, std::move(body), std::move(contentType), Mode::Body});
  }
  int Hits(const std::string& path) const;

  int port() const { return port_; }
  // http://127.0.0.1:PORT followed by the path.
  std::string Url(const std::string& path) const;

  // Where the game asks for its files under a content base URL of Url(prefix).
  static std::string AdminPath(const std::string& prefix = "");
  static std::string DataPath(const std::string& prefix = "");

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

// The admin file with `banners` cross-promotion banners (links and pictures on `server`
// under /banners/N.png) and the given BannersToShow text.
std::string AdminJson(const ContentServer& server, int banners, const std::string& bannersToShow,
                      const std::string& maintenance = "off", const std::string& lowestBuild = "1110011");

}  // namespace testing_support
