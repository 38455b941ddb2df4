// How long a launch keeps the player on the loading screen beyond its own pause (`duration`):
// from the first frame to the game scene's first frame, frames paced at 60 a second as on a
// device, with the content server answering on loopback, with nothing listening, and with a
// server that takes the connection and never answers. The reported time is the launch's wall
// time minus `duration`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "core/scene_values.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/sdl/picture_decoder.hpp"
#include "scenes/launch_state.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/server_controller.hpp"
#include "support/content_site.hpp"
#include "support/loopback_servers.hpp"
#include "support/telemetry_world.hpp"
#include "ui/banner_controller.hpp"
#include "util/util.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using net_test::RawSocket;
using testing_support::ContentServer;

// The headless platform with a device's frame pacing: each frame starts on the next 60 Hz tick
// and the clock advances by the real time that passed.
class PacedPlatform : public engine::HeadlessPlatform {
 public:
  double BeginFrame(double targetFrameTime, bool hurried) override {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(targetFrameTime));
    next_ = next_ == Clock::time_point{} ? Clock::now() : next_ + period;
    const auto now = Clock::now();
    if (next_ > now)
      std::this_thread::sleep_until(next_);
    else
      next_ = now;  // a late frame starts a new beat rather than racing to catch up
    const auto at = Clock::now();
    const double real =
        last_ == Clock::time_point{} ? targetFrameTime : std::chrono::duration<double>(at - last_).count();
    last_ = at;
    HeadlessPlatform::BeginFrame(real, hurried);
    return real;
  }

 private:
  Clock::time_point next_{}, last_{};
};

void FreshLaunch() { game::ResetLaunchState(); }

// Seconds from the launch to the end of the game scene's first frame.
double LaunchToGameScene() {
  PacedPlatform platform;
  platform.decoder = [](std::span<const std::uint8_t> bytes) { return engine::DecodePicture(bytes); };
  auto e = std::make_unique<engine::Engine>(platform, std::make_unique<engine::SettingsStore>());
  game::RegisterScenes(e->scenes());
  bool inGame = false;
  e->onSceneLoaded = [&](const std::string& name, int) { inGame = name == game::kGameSceneName; };
  const auto start = Clock::now();
  e->scenes().RequestLoad(0);
  const auto giveUp = start + std::chrono::seconds(60);
  while (!inGame && Clock::now() < giveUp) e->RunFrame();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  e.reset();
  return inGame ? seconds : -1.0;
}

enum class Server { Loopback, NoneListening, NeverAnswers };

void BM_LaunchToGameScene(benchmark::State& state, Server kind) {
  engine::Log::SetEchoToStderr(false);
  // The content server with both files and three banner pictures, as a release would see it.
  ContentServer site;
  site.Set(ContentServer::AdminPath(), testing_support::AdminJson(site, 3, "3"), "application/json");
  site.Set(ContentServer::DataPath(), testing_support::kServerGameData, "application/json");
  for (int i = 0; i < 3; ++i)
    site.Set("/banners/" + std::to_string(i) + ".png", testing_support::PngBytes(600, 200), "image/png");

  double beyond = 0.0;
  int launches = 0;
  for (auto _ : state) {
    FreshLaunch();
    // A fresh dead host per launch, so no backlog of unanswered connections carries over.
    std::unique_ptr<RawSocket> dead;
    auto& settings = game::BuildSettings::Get();
    if (kind == Server::Loopback) {
      settings.Set("CONTENT_BASE_URL", site.Url(""));
    } else {
      dead = std::make_unique<RawSocket>(kind == Server::NoneListening ? RawSocket::Mode::Refuse
                                                                       : RawSocket::Mode::Listen);
      settings.Set("CONTENT_BASE_URL", dead->Url());
      for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
        settings.Set(image, dead->Url("/b.png"));
    }
    const double duration = game::SceneValues::Float("duration", 1.0f);
    const double seconds = LaunchToGameScene();
    if (seconds < 0) {
      state.SkipWithError("the game scene never came");
      break;
    }
    state.SetIterationTime(seconds - duration);
    beyond += seconds - duration;
    ++launches;
  }
  FreshLaunch();
  if (launches > 0) state.counters["beyond_duration_ms"] = 1000.0 * beyond / launches;
  engine::Log::SetEchoToStderr(true);
}

BENCHMARK_CAPTURE(BM_LaunchToGameScene, FilesOnLoopback, Server::Loopback)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LaunchToGameScene, NoServerListening, Server::NoneListening)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LaunchToGameScene, ServerNeverAnswers, Server::NeverAnswers)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
