// A controller mapping file in the data folder: SDL takes the mappings of a good one; a missing
// one is nothing, and one that cannot be used (a folder, not text, far too large) is logged and
// left alone, never stopping the game.
#include "engine/platform/sdl/controller_mappings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

constexpr const char* kGuid = "03000000aa1100001f00000011010000";

struct Controllers {
  Controllers() { ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
  ~Controllers() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  bool ok = false;
};

bool Known() {
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(kGuid));
  const bool known = mapping != nullptr;
  SDL_free(mapping);
  return known;
}

TEST(ControllerMappings, AGoodFileIsTakenAndABadOneIsLoggedAndIgnored) {
  Controllers sdl;
  if (!sdl.ok) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
  testing_support::TempDir dir;
  const std::string line = std::string(kGuid) + ",Shapegate test pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n";
  struct Case {
    const char* name;
    std::string content;  // empty: nothing is written
    bool folder = false;
    std::uintmax_t size = 0;  // made this large, all zeros
    int result;
  } cases[] = {
      {"no file", "", false, 0, 0},
      {"nonsense lines", "hello\n,,,\nnot,a,mapping\n\xff\xfe\n", false, 0, 0},
      {"a folder", "", true, 0, -1},
      {"not text", std::string("abc\0def", 7), false, 0, -1},
      {"far too large", "", false, kMaxControllerMappingBytes + 1, -1},
      {"another platform only", std::string(kGuid) + ",Other,a:b0,platform:Windows,\n", false, 0, 0},
      {"a good mapping among comments", "# my pad\n" + line, false, 0, 1},
  };
  std::vector<std::string> warnings;
  Log::SetListener([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    warnings.clear();
    const auto file = dir.path() / ("case" + std::to_string(i++)) / "gamecontrollerdb.txt";
    std::filesystem::create_directories(file.parent_path());
    if (c.folder) std::filesystem::create_directories(file);
    if (!c.content.empty()) std::ofstream(file, std::ios::binary) << c.content;
    if (c.size) {
      std::ofstream(file, std::ios::binary).close();
      std::filesystem::resize_file(file, c.size);
    }
    EXPECT_EQ(LoadControllerMappings(file), c.result);
    EXPECT_EQ(warnings.size(), c.result < 0 ? 1u : 0u) << "one line when the file is refused";
    EXPECT_EQ(Known(), c.result > 0) << "SDL knows the pad only from the good file";
  }
  Log::SetListener(nullptr);
}

}  // namespace
}  // namespace engine
