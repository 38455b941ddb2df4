#pragma once
#include <cstddef>

namespace engine {

// Bounds of one GET request. Every one of them is outside input's only way to hold up the
// loading screen or grow our memory, so none is ever "unlimited".
struct HttpLimits {
  long connectTimeoutMs = 3000;        // TCP + TLS handshake
  long totalTimeoutMs = 5000;          // whole request, redirects included
  long lowSpeedBytesPerSecond = 1024;  // slower than this for lowSpeedSeconds aborts; 0 turns it off
  long lowSpeedSeconds = 2;
  long maxRedirects = 3;               // http/https targets only
  std::size_t maxBytes = 256 * 1024;   // body of the final response

  // The server's JSON files (a few KiB): a stalled server costs at most 5 s per file, a
  // trickling one about 2 s.
  static constexpr HttpLimits ConfigFile() { return HttpLimits{}; }

  // Banner pictures (usually well under 200 KiB). They download in parallel, so a stalled
  // picture server costs the loading screen at most 6 s in all, not per picture.
  static constexpr HttpLimits Picture() {
    HttpLimits l;
    l.connectTimeoutMs = 3000;
    l.totalTimeoutMs = 6000;
    l.lowSpeedBytesPerSecond = 4096;
    l.lowSpeedSeconds = 3;
    l.maxRedirects = 3;
    l.maxBytes = 2 * 1024 * 1024;
    return l;
  }
};

}  // namespace engine
