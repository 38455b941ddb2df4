#pragma once
// The game scene on the headless platform as the loading scene leaves it (state, music player
// and focus service kept across loads, the embedded game data in force), for the benchmarks
// that measure its frames. The settings store lives in a folder of its own under the temp dir,
// or in memory only when the folder is empty.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "scenes/launch_services.hpp"
#include "scenes/launch_state.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/game_data.hpp"
#include "ui/autoplay_bot.hpp"

namespace bench {

// A temporary folder of this process's own: benchmarks run side by side (CTest runs them in
// parallel), and one must not remove another's settings file under it.
inline std::filesystem::path ProcessFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

class HeadlessGame {
 public:
  // `beforeGame` runs just before the game scene is built (the bot's settings, say).
  explicit HeadlessGame(const std::string& folder, const std::function<void()>& beforeGame = nullptr)
      : dir_(folder.empty() ? std::filesystem::path() : ProcessFolder(folder)) {
    game::ResetLaunchState();  // a benchmark body runs several times: each run is a fresh launch
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    engine_ = std::make_unique<engine::Engine>(platform_, dir_.empty() ? std::make_unique<engine::SettingsStore>()
                                                                       : std::make_unique<engine::SettingsStore>(dir_));
    game::RegisterScenes(engine_->scenes());
    engine::World& world = engine_->world();
    game::GlobalVars* g = nullptr;
    {
      engine::World::Batch batch(world);
      g = &world.CreateObject("GlobalVars").AddComponent<game::GlobalVars>();
    }
    game::CreateLaunchServices(world);
    game::GameData::Apply(game::GameData::Embedded(), *g);
    g->IsLoading = game::LoadingState::LoadingDataFinished;
    g->SetData();
    g->IsLoading = game::LoadingState::StartMenus;
    if (beforeGame) beforeGame();
    engine_->scenes().RequestLoad(game::kGameSceneName);
    engine_->RunFrame();
  }
  ~HeadlessGame() {
    engine_.reset();
    game::ResetLaunchState();  // a benchmark body runs several times: each run is a fresh launch
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessPlatform& platform() { return platform_; }
  // The settings store's folder (empty: in memory).
  const std::filesystem::path& folder() const { return dir_; }
  template <class T>
  T* Find() const {
    return engine_->world().FindObjectOfType<T>();
  }
  // Frames until `seconds` of game time have passed.
  void RunFor(double seconds) {
    const double until = engine_->time().unscaledTime + seconds;
    while (engine_->time().unscaledTime < until) Frame();
  }
  // One frame, with the headless platform's sound log (not the game's) cleared.
  void Frame() {
    engine_->RunFrame();
    platform_.recorder().ClearEvents();
  }

 private:
  std::filesystem::path dir_;
  engine::HeadlessPlatform platform_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
