// The real game in a real SDL window (offscreen when there is no display): a player who
// switches to another window or minimises the game mid-run comes back to the pause screen
// with the music paused, and the run waits for them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/global_vars.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/input_touch.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "gameplay/presentation/color_manager.hpp"
#include "gameplay/presentation/highlight_manager.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/launch_state.hpp"
#include "scenes/scene_catalog.hpp"
#include "support/loaded_state.hpp"
#include "support/temp_dir.hpp"
#include "ui/menu_driver.hpp"

namespace {

class WindowedGame {
 public:
  WindowedGame() {
    // What earlier games in this process left behind.
    game::ResetLaunchState();
    game::InputTouch::OnTouchedDown.Clear();
    game::InputTouch::OnTouchedUp.Clear();
    game::HighlightManager::ResetStatics();
    game::ColorManager::ResetStatics();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SdlPlatformOptions options;
    options.width = 360;
    options.height = 640;
    options.vsync = false;
    options.fitToDisplay = false;
    const game::FontFiles fonts = game::GameFonts(engine::ProgramFolder());
    options.renderer.fontPath = fonts.regular;
    options.renderer.boldFontPath = fonts.bold;
    platform_ = std::make_unique<engine::SdlPlatform>(options);
    engine_ = std::make_unique<engine::Engine>(*platform_, std::make_unique<engine::SettingsStore>(dir_.path()));
    game::RegisterScenes(engine_->scenes());
  }
  ~WindowedGame() {
    engine_.reset();
    platform_.reset();
    game::ResetLaunchState();
  }

  // The state a finished loading scene leaves, then the game scene's menu.
  void LaunchToMenu() {
    ASSERT_NE(testing_support::StateAsLoadingLeavesIt(engine_->world()), nullptr);
    engine_->scenes().RequestLoad(game::kGameSceneName);
    engine_->RunFrame();
    ASSERT_NE(gm(), nullptr);
  }

  void Push(SDL_Event event) {
    SDL_PushEvent(&event);
    engine_->RunFrame();
  }
  void Window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    Push(e);
  }
  // A click of the player's mouse on the shown button of that object name, once one can be
  // pressed (menus fly in first).
  bool Click(const std::string& name, int maxFrames = 600) {
    for (int i = 0; i <= maxFrames; ++i) {
      if (const auto target = game::menu_driver::FindPressable(engine_->world(), name)) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = static_cast<int>(target->point.x);  // window points, top-left origin
        e.button.y = static_cast<int>(platform_->DisplaySize().y - target->point.y);
        Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        Push(e);
        return true;
      }
      engine_->RunFrame();
    }
    return false;
  }
  bool RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) engine_->RunFrame();
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }

  // A run under way: started from the main menu, the figure landed, the tutorial tapped.
  void StartRunning() {
    ASSERT_TRUE(Click(game::menu_driver::StartButtonFor(game::Difficulties::Normal)));
    ASSERT_TRUE(RunUntil([&] { return gm()->landed(); }, 600));
    ASSERT_TRUE(Click("Tutorial", 0));
    ASSERT_TRUE(gm()->running());
  }

  game::GameManager* gm() { return engine_->world().FindObjectOfType<game::GameManager>(); }
  game::GlobalVars& state() { return *game::GlobalVars::Instance(); }
  bool Paused() {
    return state().GamePauseState == game::PauseState::Paused && gm()->PauseScreen && gm()->PauseScreen->activeSelf() &&
           engine_->time().timeScale == 0.0f;
  }
  bool MusicPaused() {
    auto* audio = game::AudioManager::Instance();
    return audio && !audio->MusicSources.empty() && audio->MusicSources[0]->isPaused();
  }
  engine::Engine& engine() { return *engine_; }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<engine::SdlPlatform> platform_;
  std::unique_ptr<engine::Engine> engine_;
};

class FocusPauseRun : public ::testing::TestWithParam<SDL_WindowEventID> {};

TEST_P(FocusPauseRun, LeavingTheWindowMidRunPausesItUntilThePlayerResumes) {
  WindowedGame game;
  game.LaunchToMenu();
  if (HasFatalFailure()) return;
  game.StartRunning();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(game.Paused());
  ASSERT_FALSE(game.MusicPaused());
  game.Window(GetParam());
  EXPECT_TRUE(game.Paused());
  EXPECT_TRUE(game.MusicPaused());
  // Coming back does not resume by itself; the run waits.
  game.Window(SDL_WINDOWEVENT_RESTORED);
  game.Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  game.Frames(30);
  EXPECT_TRUE(game.Paused());
  EXPECT_TRUE(game.MusicPaused());
  ASSERT_TRUE(game.Click("Resume"));
  game.Frames(2);
  EXPECT_FALSE(game.Paused());
  EXPECT_FALSE(game.MusicPaused());
}

INSTANTIATE_TEST_SUITE_P(FocusLostOrMinimised, FocusPauseRun,
                         ::testing::Values(SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED));

TEST(FocusPause, LeavingTheWindowOnTheMenuChangesNothing) {
  WindowedGame game;
  game.LaunchToMenu();
  if (HasFatalFailure()) return;
  // While the game runs the display does not dim or sleep.
  EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
  game.Window(SDL_WINDOWEVENT_FOCUS_LOST);
  game.Frames(2);
  EXPECT_NE(game.state().GamePauseState, game::PauseState::Paused);
  EXPECT_FALSE(game.gm()->PauseScreen->activeSelf());
  EXPECT_EQ(game.engine().time().timeScale, 1.0f);
}

}  // namespace
