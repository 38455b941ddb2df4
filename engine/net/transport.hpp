#pragma once
#include <string>

#include "engine/net/http_limits.hpp"

typedef void CURL;

namespace engine {

// The one place that says how any request of the game travels, whoever makes it (the web
// client on the frame thread, analytics delivery on its worker): plain http(s) only, for
// redirects too, at most `limits.maxRedirects` of them (0: none followed); TLS verified
// against the system's certificate folder; the time limits and the announced-size cap of
// `limits` (a caller's write callback caps bodies that do not announce their size); no
// signals; the lookup thread left to finish alone when a request is dropped; the user agent.
class Transport {
 public:
  // libcurl's process-wide set-up, once; safe from any thread.
  static void Initialise();
  // Applies the rules to an easy handle; false when libcurl refused one of them. A non-empty
  // `caDirectory` trusts that certificate folder instead of the system's (tests).
  static bool Apply(CURL* easy, const HttpLimits& limits, const std::string& caDirectory = {});

  // Who the requests say they come from; the game sets it once at start-up.
  static void SetUserAgent(std::string userAgent);
  static std::string UserAgent();
};

}  // namespace engine
