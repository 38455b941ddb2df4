#include "engine/platform/sdl/sdl_link_opener.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/log.hpp"
#include "engine/net/link_policy.hpp"

extern char** environ;

namespace engine {
namespace {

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

}  // namespace

bool OpenLinkWithSdl(const std::string& url) {
  if (!IsSafeWebLink(url)) {
    Log::Warning("Refused to open a link that is not a plain http(s) URL: " + PrintableUrl(url));
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  const std::string sdlError = SDL_GetError();
  if (SpawnXdgOpen(url)) return true;
  Log::Warning("Could not open a link (" + sdlError + ", and xdg-open could not be started): " + PrintableUrl(url));
  return false;
}

}  // namespace engine
