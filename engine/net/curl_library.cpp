#include "engine/net/curl_library.hpp"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::atomic<bool> g_loaded{false};
// Set by a program whose frame thread must not wait for the loading (the game's window).
std::atomic<bool> g_inBackground{false};
// Get() has returned on the loader thread.
std::atomic<bool> g_loadedInBackground{false};
std::once_flag g_loaderStarted;
std::jthread g_loader;  // joined at exit, should the loading still run then
bool g_heldBackTls = false;
constexpr const char* kNoImplicitTls = "GNUTLS_NO_IMPLICIT_INIT";

template <typename Function>
bool Find(void* library, const char* name, Function& to) {
  to = reinterpret_cast<Function>(dlsym(library, name));
  return to != nullptr;
}

bool FindAll(void* library, CurlLibrary& c) {
  return Find(library, "curl_global_init", c.GlobalInit) && Find(library, "curl_version_info", c.VersionInfo) &&
         Find(library, "curl_easy_init", c.EasyInit) && Find(library, "curl_easy_cleanup", c.EasyCleanup) &&
         Find(library, "curl_easy_reset", c.EasyReset) && Find(library, "curl_easy_setopt", c.EasySetopt) &&
         Find(library, "curl_easy_getinfo", c.EasyGetinfo) && Find(library, "curl_easy_strerror", c.EasyStrerror) &&
         Find(library, "curl_multi_init", c.MultiInit) && Find(library, "curl_multi_cleanup", c.MultiCleanup) &&
         Find(library, "curl_multi_add_handle", c.MultiAddHandle) &&
         Find(library, "curl_multi_remove_handle", c.MultiRemoveHandle) &&
         Find(library, "curl_multi_perform", c.MultiPerform) &&
         Find(library, "curl_multi_info_read", c.MultiInfoRead) &&
         Find(library, "curl_multi_timeout", c.MultiTimeout) && Find(library, "curl_multi_poll", c.MultiPoll) &&
         Find(library, "curl_multi_wakeup", c.MultiWakeup) && Find(library, "curl_slist_append", c.SlistAppend) &&
         Find(library, "curl_slist_free_all", c.SlistFreeAll);
}

// Without libcurl: no handle is ever made, so callers fail every request; a wait still waits.
namespace offline {
CURLcode GlobalInit(long) { return CURLE_FAILED_INIT; }
curl_version_info_data* VersionInfo(CURLversion) {
  static curl_version_info_data none{};
  return &none;
}
CURL* EasyInit() { return nullptr; }
void EasyCleanup(CURL*) {}
void EasyReset(CURL*) {}
CURLcode EasySetopt(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode EasyGetinfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }
const char* EasyStrerror(CURLcode) { return "no network library (libcurl) could be loaded"; }
CURLM* MultiInit() { return nullptr; }
CURLMcode MultiCleanup(CURLM*) { return CURLM_BAD_HANDLE; }
CURLMcode MultiAddHandle(CURLM*, CURL*) { return CURLM_BAD_HANDLE; }
CURLMcode MultiRemoveHandle(CURLM*, CURL*) { return CURLM_BAD_HANDLE; }
CURLMcode MultiPerform(CURLM*, int* running) {
  if (running) *running = 0;
  return CURLM_BAD_HANDLE;
}
CURLMsg* MultiInfoRead(CURLM*, int* left) {
  if (left) *left = 0;
  return nullptr;
}
CURLMcode MultiTimeout(CURLM*, long* ms) {
  if (ms) *ms = -1;
  return CURLM_BAD_HANDLE;
}
CURLMcode MultiPoll(CURLM*, curl_waitfd*, unsigned int, int timeoutMs, int* ready) {
  if (ready) *ready = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0));
  return CURLM_BAD_HANDLE;
}
CURLMcode MultiWakeup(CURLM*) { return CURLM_BAD_HANDLE; }
curl_slist* SlistAppend(curl_slist*, const char*) { return nullptr; }
void SlistFreeAll(curl_slist*) {}
}  // namespace offline

void Offline(CurlLibrary& c) {
  c.GlobalInit = offline::GlobalInit;
  c.VersionInfo = offline::VersionInfo;
  c.EasyInit = offline::EasyInit;
  c.EasyCleanup = offline::EasyCleanup;
  c.EasyReset = offline::EasyReset;
  c.EasySetopt = offline::EasySetopt;
  c.EasyGetinfo = offline::EasyGetinfo;
  c.EasyStrerror = offline::EasyStrerror;
  c.MultiInit = offline::MultiInit;
  c.MultiCleanup = offline::MultiCleanup;
  c.MultiAddHandle = offline::MultiAddHandle;
  c.MultiRemoveHandle = offline::MultiRemoveHandle;
  c.MultiPerform = offline::MultiPerform;
  c.MultiInfoRead = offline::MultiInfoRead;
  c.MultiTimeout = offline::MultiTimeout;
  c.MultiPoll = offline::MultiPoll;
  c.MultiWakeup = offline::MultiWakeup;
  c.SlistAppend = offline::SlistAppend;
  c.SlistFreeAll = offline::SlistFreeAll;
}

CurlLibrary Load() {
  CurlLibrary c;
  for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"}) {
    // The library stays loaded: its functions are in use until the process ends.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) continue;
    if (FindAll(library, c)) {
      c.name = name;
      break;
    }
    dlclose(library);
  }
  // Replaced rather than removed: another thread may read the environment meanwhile, and a
  // replaced value is one pointer store, where removing moves the entries after it. Any value
  // but 1 means the default.
  if (g_heldBackTls) setenv(kNoImplicitTls, "0", 1);
  if (!*c.name) {
    Log::Error("No network library (libcurl) could be loaded; the game plays offline");
    Offline(c);
    return c;
  }
  // Never cleaned up: another thread (analytics delivery) may still use libcurl at exit.
  if (c.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl could not be initialised");
  const curl_version_info_data* info = c.VersionInfo(CURLVERSION_NOW);
  c.gnutls = info && info->ssl_version && std::strncmp(info->ssl_version, "GnuTLS", 6) == 0;
  g_loaded = true;
  return c;
}

}  // namespace

const CurlLibrary& CurlLibrary::Get() {
  static const CurlLibrary loaded = Load();
  return loaded;
}

bool CurlLibrary::Loaded() { return g_loaded; }

void CurlLibrary::LoadInBackgroundWhenNeeded() { g_inBackground = true; }

bool CurlLibrary::LoadedWhenNeeded() { return g_inBackground && !g_loadedInBackground; }

bool CurlLibrary::AvailableWithoutWaiting() {
  if (!g_inBackground) return true;  // Get() loads it on the calling thread
  if (g_loadedInBackground) return true;
  std::call_once(g_loaderStarted, [] {
    g_loader = std::jthread([] {
      Get();
      g_loadedInBackground = true;
    });
  });
  return false;
}

void CurlLibrary::HoldBackUnusedTls() {
  if (g_loaded || std::getenv(kNoImplicitTls)) return;  // the player's own setting stands
  g_heldBackTls = setenv(kNoImplicitTls, "1", 0) == 0;
}

}  // namespace engine
