#pragma once
#include <cstddef>

namespace engine {

// Bounds of one request. None is ever "unlimited": whatever answers may be slow or hostile. The
// defaults suit a small file; a caller sets its own for anything else.
struct HttpLimits {
  long connectTimeoutMs = 3000;        // TCP + TLS handshake
  long totalTimeoutMs = 5000;          // whole request, redirects included
  long lowSpeedBytesPerSecond = 1024;  // slower than this for lowSpeedSeconds aborts; 0 turns it off
  long lowSpeedSeconds = 2;
  long maxRedirects = 3;              // http/https targets only
  std::size_t maxBytes = 256 * 1024;  // body of the final response
};

}  // namespace engine
