#pragma once
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "scenes/launch_state.hpp"
#include "support/analytics_collector.hpp"
#include "support/headless_engine.hpp"
#include "support/temp_dir.hpp"
#include "support/trace_log.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace testing_support {

// Dimension 2's form: 13 digits of milliseconds, then at most three decimals without a trailing
// zero (the shortest text that reads back as the same number), never an exponent.
inline bool IsTimestampText(const std::string& text) {
  const std::size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  if (whole.size() != 13 || whole.find_first_not_of("0123456789") != std::string::npos) return false;
  if (dot == std::string::npos) return true;
  const std::string fraction = text.substr(dot + 1);
  return !fraction.empty() && fraction.size() <= 3 && fraction.find_first_not_of("0123456789") == std::string::npos &&
         fraction.back() != '0';
}

// Log lines, from any thread.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  LogCapture() {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
      std::lock_guard lock(mutex_);
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::Log::SetListener(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> TextsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : Lines())
      if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
  }
  // Polls (real time) until a line starting with `prefix` has been logged.
  bool WaitFor(const std::string& prefix, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (!TextsStartingWith(prefix).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !TextsStartingWith(prefix).empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

// A launch with the telemetry objects as the loading scene makes them: the game state, the
// Google Analytics sink and the Firebase sink, on the headless engine. The shared delivery
// worker retries quickly so that tests do not wait for production backoffs.
class TelemetryWorld {
 public:
  TelemetryWorld() {
    ResetTelemetry();
    game::AnalyticsDelivery::Options o;
    o.firstBackoff = std::chrono::milliseconds(30);
    o.maxBackoff = std::chrono::milliseconds(120);
    game::AnalyticsDelivery::Shared().SetOptions(o);
  }
  ~TelemetryWorld() {
    h.reset();
    ResetTelemetry();
  }

  // Points every service at `collector` (as the runner's --set would).
  static void UseCollector(const AnalyticsCollector& collector) {
    auto& s = game::BuildSettings::Get();
    s.Set("GA_ENDPOINT", collector.Url("/mp/collect"));
    s.Set("GA_MEASUREMENT_ID", "G-TEST123");
    s.Set("GA_API_SECRET", "ga-secret/+=");
    s.Set("FB_ENDPOINT", collector.Url("/fb/mp/collect"));
    s.Set("FB_APP_ID", "1:1234567890:android:abc123");
    s.Set("FB_API_SECRET", "fb-secret");
    s.Set("ADJUST_ENDPOINT", collector.Url("/event"));
    s.Set("ADJUST_APP_TOKEN", "apptoken1234");
    s.Set("ADJUST_TOKEN_LAUNCHAPP", "aaa111");
    s.Set("ADJUST_TOKEN_MAINBANNER", "bbb222");
    s.Set("ADJUST_TOKEN_MOREGAMESBANNER", "ccc333");
    s.Set("ADJUST_TOKEN_MOREGAMESSCREEN", "ddd444");
    s.Set("ADJUST_TOKEN_RESULTSBANNER", "eee555");
    // These tests are about delivery: the player agreed beforehand (the consent tests ask).
    s.Set("ANALYTICS_CONSENT", "granted");
  }

  // The loading scene's persistent objects.
  game::GlobalVars& Launch() {
    auto& w = h->world();
    state = &w.CreateObject("GlobalVars").AddComponent<game::GlobalVars>();
    state->UserGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    ga = &w.CreateObject("GoogleAnalytics").AddComponent<game::GoogleAnalyticsController>();
    fb = &w.CreateObject("FCM").AddComponent<game::FCMController>();
    return *state;
  }

  void Frames(int n) { h->Frames(n); }
  int frame() { return h->engine().time().frameCount; }

  static void ResetTelemetry() { game::ResetLaunchState(); }

  std::unique_ptr<HeadlessEngine> h = std::make_unique<HeadlessEngine>();
  game::GlobalVars* state = nullptr;
  game::GoogleAnalyticsController* ga = nullptr;
  game::FCMController* fb = nullptr;
};

}  // namespace testing_support
