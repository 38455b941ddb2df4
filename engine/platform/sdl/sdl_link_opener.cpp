#include "engine/platform/sdl/sdl_link_opener.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/net/link_policy.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace engine {
namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The game's own spawn: xdg-open gets the URL and nothing else of the game's (SDL's opener
// forks with every descriptor open: sockets, the fonts, the settings file).
bool SpawnXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The browser must not inherit our sockets and database files.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  // xdg-open may stay until the browser has started; reap it off the frame thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}
#elif !defined(__EMSCRIPTEN__)
bool SpawnXdgOpen(const std::string&) { return false; }
#endif

}  // namespace

bool OpenLinkWithSdl(const std::string& url) {
  if (!IsSafeWebLink(url)) {
    Log::Warning("Refused to open a link that is not a plain http(s) URL: " + PrintableUrl(url));
    return false;
  }
#if defined(__EMSCRIPTEN__)
  // A new tab that cannot reach back into the game's page (noopener), told nothing of where
  // the player came from (noreferrer). With noopener the browser hands back no window, so
  // whether a pop-up blocker stopped it cannot be known here.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
  return true;
#else
  if (SpawnXdgOpen(url)) return true;
  // Where the game cannot start xdg-open itself, SDL's opener does what the platform offers.
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Could not open a link (xdg-open could not be started, and " + std::string(SDL_GetError()) +
               "): " + PrintableUrl(url));
  return false;
#endif
}

}  // namespace engine
