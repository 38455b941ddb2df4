/*
 * Answers GET requests from a table of routes on a server thread, each route choosing a plain body
 * or one of several awkward behaviours such as stalling, trickling or redirecting in a loop. Tests
 * fill the table with Set() and read the request counts with Hits(); a mutex guards both maps. The
 * waits tied to stopping_ run in short steps, so the destructor can raise that flag first and then
 * stop and join the server. The functions at the end build the paths and the admin document that
 * tests serve.
 */
#include "support/content_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace testing_support {

ContentServer::ContentServer() : server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  // Lets go of idle connections after a second, so they do not hold up the server's end for long.
  s.set_keep_alive_timeout(1);
  s.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      // Counted before the lookup, so requests for unknown paths show up in Hits() as well.
      ++hits_[request.path];
      auto it = routes_.find(request.path);
      if (it == routes_.end()) {
        response.status = 404;
        response.set_content("no such file", "text/plain");
        return;
      }
      // Copied so that the lock can be dropped before the answer, which may take long. Set(),
      // Hits() and other requests go on meanwhile, and a change made by Set() applies from the
      // next request.
      route = it->second;
    }
    switch (route.mode) {
      case Mode::Body:
        // A slow server, in steps so that stopping the server is not held up.
        for (auto waited = std::chrono::milliseconds(0); waited < route.delay && !stopping_;
             waited += std::chrono::milliseconds(10))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Comes after the fixed delay. The condition is asked about every 10 ms on the server's
        // thread, and holdAtMost bounds the wait if it does not come true.
        if (route.holdUntil)
          for (auto waited = std::chrono::milliseconds(0);
               waited < route.holdAtMost && !stopping_ && !route.holdUntil(); waited += std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.status = route.status;
        response.set_content(route.body, route.contentType);
        break;
      case Mode::Trickle:
        response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
          // At most 40 pieces, 250 ms apart: about ten seconds for 40 bytes, so data keeps coming
          // although the body is slow to finish.
          for (int i = 0; i < 40 && !stopping_; ++i) {
            if (!sink.write("{", 1)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
          }
          sink.done();
          return true;
        });
        break;
      case Mode::ChunkedOverCap:
        // A chunked answer has no Content-Length, so the client learns the size only while
        // reading.
        response.set_chunked_content_provider("application/json",
                                              [total = route.chunkedBytes](std::size_t, httplib::DataSink& sink) {
                                                const std::string chunk(64 * 1024, ' ');
                                                // Sends whole 64 KiB chunks and drops the remainder:
                                                // a total of 200,000 gives 3 chunks, or 196,608
                                                // bytes.
                                                for (std::size_t i = 0; i < total / chunk.size(); ++i)
                                                  if (!sink.write(chunk.data(), chunk.size())) return false;
                                                sink.done();
                                                return true;
                                              });
        break;
      // Points back at the path just requested, so a client that follows gets the same answer
      // again.
      case Mode::RedirectLoop: response.set_redirect(request.path); break;
      case Mode::RedirectToFile: response.set_redirect("file:///etc/passwd"); break;
      // Holds the request until the destructor sets stopping_.
      case Mode::Stall:
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        break;
    }
  });
  port_ = s.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free port for the content server");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ContentServer::~ContentServer() {
  // Must come before stop(): the handlers' loops watch this flag, and a stalled one would
  // otherwise not return, leaving join() waiting.
  stopping_ = true;
  server_->stop();
  thread_.join();
}

void ContentServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

// A path that was not requested gives 0 and is not added to the map.
int ContentServer::Hits(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

std::string ContentServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string ContentServer::AdminPath(const std::string& prefix) {
  return prefix + "/android/datafiles/googleplay/plimbyroad/release/plimbyadmin.txt";
}

std::string ContentServer::DataPath(const std::string& prefix) {
  return prefix + "/android/datafiles/googleplay/plimbyroad/release/gamedata04202018.txt";
}

// Builds the admin document with the given number of banners, whose image addresses point back at
// this server. Numbers and switches are written as strings.
std::string AdminJson(const ContentServer& server, int banners, const std::string& bannersToShow,
                      const std::string& maintenance, const std::string& lowestBuild) {
  // An explicit array, so that zero banners gives [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < banners; ++i) {
    const std::string n = std::to_string(i);
    // Ids count from 1 but the addresses from 0: the first banner has id "1" and the image
    // /banners/0.png.
    list.push_back({{"id", std::to_string(i + 1)},
                    {"bannerurl", "https://store.example/game" + n},
                    {"bannerTVurl", "https://tv.store.example/game" + n},
                    {"imageurl", server.Url("/banners/" + n + ".png")}});
  }
  // The extra pair of braces makes Features, and each section such as Ads, an array holding one
  // object. Taking a pair away would change the shape of the document.
  nlohmann::json doc = {{"AdminFileVersion", "2"},
                        {"Features",
                         {{{"ServerMaintenance", maintenance},
                           {"ForcedUpdate", {{{"Flag", "on"}, {"Data", lowestBuild}}}},
                           {"DataAccess", {{{"Flag", "on"}, {"Data", server.Url("/")}}}},
                           {"Ads", {{{"Flag", "on"}, {"BannersToShow", bannersToShow}, {"Banners", list}}}}}}}};
  return doc.dump(2);
}

}  // namespace testing_support
