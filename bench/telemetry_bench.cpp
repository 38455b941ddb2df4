// What the analytics reports cost the frame thread, and how fast the delivery worker empties
// its queues into a collector on this machine.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "alloc_counter.hpp"
#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "scenes/launch_state.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace {

using GA = game::GoogleAnalyticsController;
using FB = game::FCMController;

// A collector on 127.0.0.1 that answers 204 at once, or holds every request while stalled.
class Collector {
 public:
  Collector() {
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      received_.fetch_add(1, std::memory_order_relaxed);
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return !stalled_; });
      res.status = 204;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Collector() {
    Stall(false);
    server_.stop();
    thread_.join();
  }
  std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Stall(bool on) {
    {
      std::lock_guard lock(mutex_);
      stalled_ = on;
    }
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<long> received_{0};
  std::mutex mutex_;
  std::condition_variable released_;
  bool stalled_ = false;
};

// A launched game with both sinks, pointed at the collector.
struct Game {
  explicit Game(Collector& collector) {
    engine::Log::SetEchoToStderr(false);
    game::ResetLaunchState();
    auto& s = game::BuildSettings::Get();
    s.Set("GA_ENDPOINT", collector.Url("/mp/collect"));
    s.Set("GA_MEASUREMENT_ID", "G-BENCH");
    s.Set("GA_API_SECRET", "secret");
    s.Set("FB_ENDPOINT", collector.Url("/fb/mp/collect"));
    s.Set("FB_APP_ID", "1:1:android:1");
    s.Set("FB_API_SECRET", "secret");
    s.Set("ANALYTICS_CONSENT", "granted");
    engine = std::make_unique<engine::Engine>(platform, std::make_unique<engine::SettingsStore>());
    auto& w = engine->world();
    state = &w.CreateObject("GlobalVars").AddComponent<game::GlobalVars>();
    state->UserGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    state->TotalLaunches = 3;
    state->TotalPlays = 42;
    ga = &w.CreateObject("GoogleAnalytics").AddComponent<GA>();
    w.CreateObject("FCM").AddComponent<FB>();
    engine->RunFrame();
  }
  ~Game() {
    engine.reset();
    game::ResetLaunchState();
    engine::Log::SetEchoToStderr(true);
  }
  engine::HeadlessPlatform platform;
  std::unique_ptr<engine::Engine> engine;
  game::GlobalVars* state = nullptr;
  GA* ga = nullptr;
};

// The Google Analytics sink's report: texts built, one record queued.
void BM_ReportOperation_GoogleAnalytics(benchmark::State& st) {
  Collector collector;
  Game g(collector);
  const std::size_t allocsBefore = bench::Allocations();
  for (auto _ : st) {
    GA::reportPlayButtonEvent();
    if (GA::GoogleReports.size() >= 4096) GA::GoogleReports.clear();
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["allocs/op"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_ReportOperation_GoogleAnalytics);

// The Firebase sink's report: texts built and handed to the worker's queue while the worker
// delivers into the collector.
void BM_ReportOperation_Firebase(benchmark::State& st) {
  Collector collector;
  Game g(collector);
  for (auto _ : st) FB::reportGameOver();
  st.SetItemsProcessed(st.iterations());
  st.counters["dropped"] = static_cast<double>(game::AnalyticsDelivery::Shared().stats().droppedOverflow);
}
BENCHMARK(BM_ReportOperation_Firebase);

// The same with a collector that never answers: the queue fills and drops its oldest hits,
// the frame thread does not wait.
void BM_ReportOperation_FirebaseStalledCollector(benchmark::State& st) {
  Collector collector;
  collector.Stall(true);
  Game g(collector);
  for (auto _ : st) FB::reportGameOver();
  st.SetItemsProcessed(st.iterations());
  collector.Stall(false);
}
BENCHMARK(BM_ReportOperation_FirebaseStalledCollector);

// One frame of the Google Analytics sink's sending step (an event and a screen view handed to
// the service, with their log lines).
void BM_GoogleAnalyticsSendingStep(benchmark::State& st) {
  Collector collector;
  Game g(collector);
  for (auto _ : st) {
    if (GA::GoogleReports.empty()) {
      st.PauseTiming();
      for (int i = 0; i < 2000; ++i) {
        GA::reportPlayButtonEvent();
        GA::reportMainMenuScreen();
      }
      st.ResumeTiming();
    }
    g.ga->OnFrame();
  }
}
BENCHMARK(BM_GoogleAnalyticsSendingStep);

// A whole frame of the headless engine while each frame reports to both sinks, with a healthy
// and with a stalled collector: the frame time should not tell them apart.
void BM_FrameWithReports(benchmark::State& st) {
  Collector collector;
  if (st.range(0)) collector.Stall(true);
  Game g(collector);
  for (auto _ : st) {
    GA::reportReplayButtonEvent();
    FB::reportReplayButtonEvent();
    g.engine->RunFrame();
  }
  collector.Stall(false);
}
BENCHMARK(BM_FrameWithReports)->Arg(0)->Arg(1)->ArgName("stalled");

// The worker's throughput: hits queued in bursts, delivered in batches of up to 25.
void BM_WorkerThroughput(benchmark::State& st) {
  Collector collector;
  game::AnalyticsDelivery::Options o;
  o.maxQueuedPerLane = 4096;
  game::AnalyticsDelivery delivery(o);
  auto target = std::make_shared<game::DeliveryTarget>();
  target->lane = game::DeliveryLane::Firebase;
  target->url = collector.Url("/mp/collect");
  const int burst = static_cast<int>(st.range(0));
  for (auto _ : st) {
    for (int i = 0; i < burst; ++i) {
      game::OutgoingHit hit;
      hit.target = target;
      hit.name = "Game Over Normal";
      hit.param = "Last Score: 12";
      hit.value = "Best Score: 30";
      hit.clientId = "0f8fad5bd9cb469fa16570867728950e";
      delivery.Enqueue(std::move(hit));
    }
    delivery.WaitIdle(std::chrono::seconds(30));
  }
  st.SetItemsProcessed(st.iterations() * burst);
  st.counters["requests"] =
      benchmark::Counter(static_cast<double>(delivery.stats().deliveredBatches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkerThroughput)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
