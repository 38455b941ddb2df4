// How the desktop's requests travel: the rules of Transport applied to libcurl's handles.
#include <filesystem>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/net/curl_library.hpp"
#include "engine/net/transport.hpp"

namespace engine {
namespace {

// Debian's hashed CA folder, found once by Initialise.
std::string& SystemCaDirectory() {
  static std::string folder;
  return folder;
}

}  // namespace

void Transport::Initialise() {
  static std::once_flag once;
  std::call_once(once, [] {
    const CurlLibrary& curl = Curl();  // loads and initialises libcurl
    // Debian's libcurl names both a CA bundle file and a hashed CA folder. With both, the
    // OpenSSL build of libcurl 7.88 reparses the whole bundle (220 KB, ~25 ms) inside every
    // TLS handshake; the folder alone is looked up lazily, one small file per handshake. The
    // GnuTLS build reads every file of a folder instead, so it keeps its bundle.
    if (curl.gnutls) return;
    if (CURL* probe = curl.EasyInit()) {
      char* folder = nullptr;
      std::error_code ec;
      if (curl.EasyGetinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder && *folder &&
          std::filesystem::is_directory(folder, ec))
        SystemCaDirectory() = folder;
      curl.EasyCleanup(probe);
    }
  });
}

bool Transport::Apply(CURL* easy, const HttpLimits& l, const std::string& caOverride) {
  Initialise();
  const std::string userAgent = UserAgent();
  // Written once, inside Initialise's call_once, before any reader gets here.
  const std::string& caDirectory = caOverride.empty() ? SystemCaDirectory() : caOverride;
  bool ok = easy != nullptr;
  auto set = [&](CURLoption option, auto value) {
    if (ok && Curl().EasySetopt(easy, option, value) != CURLE_OK) ok = false;
  };
  set(CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a resolver timeout in a game
  // A request that times out or is dropped while its name lookup still runs would otherwise
  // join the resolver thread, blocking its caller until getaddrinfo gives up (seconds on a
  // phone with broken DNS).
  set(CURLOPT_QUICK_EXIT, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, l.maxRedirects > 0 ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, l.maxRedirects);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caDirectory.empty()) {
    // CURLOPT_* copy their strings, so the locals may go.
    set(CURLOPT_CAPATH, caDirectory.c_str());
    set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  }
  set(CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
  set(CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
  set(CURLOPT_LOW_SPEED_TIME, l.lowSpeedBytesPerSecond > 0 ? l.lowSpeedSeconds : 0L);
  // Early refusal when the server announces the size.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
  set(CURLOPT_USERAGENT, userAgent.c_str());
  return ok;
}

}  // namespace engine
