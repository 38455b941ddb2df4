#pragma once
#include <curl/curl.h>

namespace engine {

// libcurl, loaded by its first user rather than with the program: libcurl and the two dozen
// libraries it brings (TLS, Kerberos, LDAP, IDN, SSH, HTTP/2...) are not loaded and relocated
// before main, and a tool or test that makes no request never loads them. The OpenSSL build is preferred: it looks a
// server's issuer up in the hashed CA folder, one small file per handshake, where the GnuTLS build parses the whole CA
// bundle (~10 ms) in every handshake on the frame thread; the GnuTLS build is the fallback. Without either, every entry
// point fails as libcurl would without a network, and the game plays offline.
struct CurlLibrary {
  decltype(&::curl_global_init) GlobalInit = nullptr;
  decltype(&::curl_version_info) VersionInfo = nullptr;
  decltype(&::curl_easy_init) EasyInit = nullptr;
  decltype(&::curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&::curl_easy_reset) EasyReset = nullptr;
  decltype(&::curl_easy_setopt) EasySetopt = nullptr;
  decltype(&::curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&::curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&::curl_multi_init) MultiInit = nullptr;
  decltype(&::curl_multi_cleanup) MultiCleanup = nullptr;
  decltype(&::curl_multi_add_handle) MultiAddHandle = nullptr;
  decltype(&::curl_multi_remove_handle) MultiRemoveHandle = nullptr;
  decltype(&::curl_multi_perform) MultiPerform = nullptr;
  decltype(&::curl_multi_info_read) MultiInfoRead = nullptr;
  decltype(&::curl_multi_timeout) MultiTimeout = nullptr;
  decltype(&::curl_multi_poll) MultiPoll = nullptr;
  decltype(&::curl_multi_wakeup) MultiWakeup = nullptr;
  decltype(&::curl_slist_append) SlistAppend = nullptr;
  decltype(&::curl_slist_free_all) SlistFreeAll = nullptr;

  // The library's name as loaded ("" when none could be), and whether its TLS is GnuTLS.
  const char* name = "";
  bool gnutls = false;

  // Loaded and initialised (curl_global_init) on the first call from any thread and kept for
  // the process's life; never null.
  static const CurlLibrary& Get();
  // Whether it has been loaded yet.
  static bool Loaded();
  // For a program whose frame thread must not wait for the loading (the game's window): from
  // then on the library is loaded on a thread of its own when a user first asks for it with
  // AvailableWithoutWaiting(), and only then; a build whose requests all fail before they need
  // it (no content server) never loads it. Other programs and tests load it on the first
  // Get(), on the calling thread.
  static void LoadInBackgroundWhenNeeded();
  // In that mode and not loaded yet.
  static bool LoadedWhenNeeded();
  // True when Get() returns without waiting for the loading. Otherwise, in the mode above, it
  // starts the loading (once) and returns false: ask again later, e.g. on the next frame.
  static bool AvailableWithoutWaiting();
  // Called first thing in main, while the process has one thread. libcurl's RTMP and LDAP
  // libraries bring GnuTLS along, which sets itself up as it loads (its random pool, the
  // system's trust store through p11-kit), about a megabyte that plain HTTPS through OpenSSL
  // never uses; this asks GnuTLS to wait until someone calls on it (a GnuTLS build of libcurl
  // still does, from curl_global_init). Loading libcurl turns the request off again, so the
  // programs the game opens start as they would without it.
  static void HoldBackUnusedTls();
};

inline const CurlLibrary& Curl() { return CurlLibrary::Get(); }

}  // namespace engine
