#include "support/content_server.hpp"

#include <zlib.h>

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
  s.set_keep_alive_timeout(1);
  s.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
      auto it = routes_.find(request.path);
      if (it == routes_.end()) {
        response.status = 404;
        response.set_content("no such file", "text/plain");
        return;
      }
      route = it->second;
    }
    switch (route.mode) {
      case Mode::Body:
        // A slow server, in steps so that stopping the server is not held up.
        for (auto waited = std::chrono::milliseconds(0); waited < route.delay && !stopping_;
             waited += std::chrono::milliseconds(10))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.status = route.status;
        response.set_content(route.body, route.contentType);
        break;
      case Mode::Trickle:
        response.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
          for (int i = 0; i < 40 && !stopping_; ++i) {
            if (!sink.write("{", 1)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
          }
          sink.done();
          return true;
        });
        break;
      case Mode::ChunkedOverCap:
        response.set_chunked_content_provider("application/json",
                                              [total = route.chunkedBytes](std::size_t, httplib::DataSink& sink) {
                                                const std::string chunk(64 * 1024, ' ');
                                                for (std::size_t i = 0; i < total / chunk.size(); ++i)
                                                  if (!sink.write(chunk.data(), chunk.size())) return false;
                                                sink.done();
                                                return true;
                                              });
        break;
      case Mode::RedirectLoop: response.set_redirect(request.path); break;
      case Mode::RedirectToFile: response.set_redirect("file:///etc/passwd"); break;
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
  stopping_ = true;
  server_->stop();
  thread_.join();
}

void ContentServer::Set(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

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

namespace {

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void Be32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Be32(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  Be32(png, Crc32(typed));
}

}  // namespace

namespace {

// Filtered RGBA rows of one colour (filter byte 0 before each).
std::string OneColourRows(int width, int height, std::uint32_t rgba) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x)
      for (int shift = 24; shift >= 0; shift -= 8) raw += static_cast<char>((rgba >> shift) & 0xFF);
  }
  return raw;
}

std::string RgbaPng(int width, int height, const std::string& zlibData) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Be32(header, static_cast<std::uint32_t>(width));
  Be32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlibData);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace

std::string PngBytes(int width, int height, std::uint32_t rgba) {
  const std::string raw = OneColourRows(width, height, rgba);
  // zlib stream of stored blocks: no compression needed for test pictures.
  std::string z = "\x78\x01";
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>((n >> 8) & 0xFF);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  Be32(z, (b << 16) | a);
  return RgbaPng(width, height, z);
}

std::string CompressedPngBytes(int width, int height, std::size_t extraImageData, std::uint32_t rgba) {
  std::string raw = OneColourRows(width, height, rgba);
  raw.append(extraImageData, '\0');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  z.resize(size);
  return RgbaPng(width, height, z);
}

std::string GifBytes() {
  static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04,
                                       0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

std::string AdminJson(const ContentServer& server, int banners, const std::string& bannersToShow,
                      const std::string& maintenance, const std::string& lowestBuild) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < banners; ++i) {
    const std::string n = std::to_string(i);
    list.push_back({{"id", std::to_string(i + 1)},
                    {"bannerurl", "https://store.example/game" + n},
                    {"bannerTVurl", "https://tv.store.example/game" + n},
                    {"imageurl", server.Url("/banners/" + n + ".png")}});
  }
  nlohmann::json doc = {{"AdminFileVersion", "2"},
                        {"Features",
                         {{{"ServerMaintenance", maintenance},
                           {"ForcedUpdate", {{{"Flag", "on"}, {"Data", lowestBuild}}}},
                           {"DataAccess", {{{"Flag", "on"}, {"Data", server.Url("/")}}}},
                           {"Ads", {{{"Flag", "on"}, {"BannersToShow", bannersToShow}, {"Banners", list}}}}}}}};
  return doc.dump(2);
}

}  // namespace testing_support
