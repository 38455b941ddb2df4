/*
 * Queues reports for Google Analytics and sends them a few at a time. The static report methods
 * trace a report and push it to one of two class-wide queues, so reporting works before a sink
 * object exists. The one persistent object registers as a frame service in Awake, and its OnFrame
 * moves at most one event and one screen view per frame to the GoogleAnalyticsService. OnDestroy
 * of that object unregisters it and shuts the delivery worker down.
 */
#include "telemetry/google_analytics_controller.hpp"

#include <charconv>
#include <chrono>

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/charconv.hpp"
#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "telemetry/adjust.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/google_analytics_service.hpp"
#include "telemetry/report_trace.hpp"
#include "telemetry/telemetry_settings.hpp"

namespace game {
namespace {

// Traces a hit as it leaves the queue, with its dimensions, while TraceReport marks the moment it
// was reported. It must run before the report's strings are moved into the service.
void TraceSent(const char* type, const GoogleReport& r, const std::array<std::string, 4>& dims) {
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Emit("sent", {{"sink", "ga"},
                               {"type", type},
                               {"name", r.Category},
                               {"param", r.Action},
                               {"value", r.Label},
                               {"dims", {dims[0], dims[1], dims[2], dims[3]}}});
}

}  // namespace

void GoogleAnalyticsController::Awake() {
  auto& engine = engine::Engine::Current();
  // Only the first sink object lives on; a later copy removes itself.
  if (created_) {
    engine.world().Destroy(gameObject());
    // sending_ stays false on this copy, so its OnDestroy returns at once and does not shut down
    // the worker the first object still uses.
    return;
  }
  created_ = true;
  engine.world().DontDestroyOnLoad(gameObject());
  sending_ = true;
  AnalyticsConsent::Load();
  // A service assigned beforehand wins, then one already on the object; a new one is added only
  // when the settings are complete.
  if (!GoogleAnalytics) GoogleAnalytics = gameObject().GetComponent<GoogleAnalyticsService>();
  if (!GoogleAnalytics && TelemetrySettings::GoogleAnalytics().Complete())
    GoogleAnalytics = &gameObject().AddComponent<GoogleAnalyticsService>();
  // A service can exist without a usable address, for instance when its endpoint was rejected.
  // Clearing the pointer lets the single null test in OnFrame cover that case too.
  if (GoogleAnalytics && !GoogleAnalytics->IsConfigured()) GoogleAnalytics = nullptr;
  engine.AddService(this);
}

void GoogleAnalyticsController::OnDestroy() {
  if (!sending_) return;
  sending_ = false;
  // During teardown the engine may already be gone, and Current() is asked for only while it
  // exists.
  if (engine::Engine::Exists()) engine::Engine::Current().RemoveService(this);
  // The application is ending: what is still queued here is lost, what the worker holds gets
  // its last attempt.
  AnalyticsDelivery::Shared().Shutdown();
}

void GoogleAnalyticsController::OnFrame() {
  const GlobalVars* state = GlobalVars::Instance();
  // Until the player has said yes the reports wait here, in order.
  if (!GoogleAnalytics || (state && state->GADEBUG == "on") || !AnalyticsConsent::MaySend()) return;
  if (!GoogleReports.empty()) {
    // Moved out before pop_front, which destroys the element.
    GoogleReport r = std::move(GoogleReports.front());
    GoogleReports.pop_front();
    // Computed now and not when the report was made, so the timestamp dimension tells when the hit
    // was sent, however long it waited.
    std::array<std::string, 4> dims = Dimensions();
    TraceSent("event", r, dims);
    engine::Log::Info("GoogleAnalytics Event " + r.Category + " ,Action: " + r.Action + " ,Label: " + r.Label +
                      " ,  GUID: " + dims[0] + " Timestamp: " + dims[1] + " Device: " + dims[2] +
                      " Total Launches: " + dims[3]);
    GoogleAnalytics->SendEvent(std::move(r.Category), std::move(r.Action), std::move(r.Label), r.Value,
                               std::move(dims));
  }
  if (!GoogleScreens.empty()) {
    GoogleReport r = std::move(GoogleScreens.front());
    GoogleScreens.pop_front();
    std::array<std::string, 4> dims = Dimensions();
    TraceSent("screen", r, dims);
    engine::Log::Info("GoogleAnalytics Screen " + r.Category + " GUID: " + dims[0] + " Timestamp: " + dims[1] +
                      " Device: " + dims[2] + " Total Launches: " + dims[3]);
    GoogleAnalytics->SendScreenView(std::move(r.Category), std::move(dims));
  }
  // Both queues share one warning flag, so it is rearmed only when both are below the limit. With
  // 10000 events and no screens waiting, one frame sends an event, leaves 9999 and allows the
  // warning again.
  if (GoogleReports.size() < kMaxQueued && GoogleScreens.size() < kMaxQueued) warnedFull_ = false;
}

void GoogleAnalyticsController::Push(std::deque<GoogleReport>& queue, GoogleReport report) {
  // After a no the report is made and traced, and goes nowhere.
  if (AnalyticsConsent::Refused()) return;
  // At exactly 10000 entries the front one goes before the new one is added, so a queue never
  // grows past the limit and keeps the newest reports.
  if (queue.size() >= kMaxQueued) {
    queue.pop_front();
    if (!warnedFull_) {
      warnedFull_ = true;
      engine::Log::Warning("GoogleAnalytics: " + std::to_string(kMaxQueued) +
                           " hits are waiting to be sent; dropping the oldest");
    }
  }
  queue.push_back(std::move(report));
}

void GoogleAnalyticsController::reportEvent(std::string one, std::string two, std::string three) {
  TraceReport("ga", "event", one, two, three);
  // Every event carries the value 1, which OnFrame passes on as the hit's number.
  Push(GoogleReports, GoogleReport{std::move(one), std::move(two), std::move(three), 1});
}

void GoogleAnalyticsController::reportScreen(std::string one) {
  TraceReport("ga", "screen", one, "", "");
  Push(GoogleScreens, GoogleReport{std::move(one), {}, {}, 0});
}

std::string GoogleAnalyticsController::GetGUIDOrDebug() {
  const GlobalVars* state = GlobalVars::Instance();
  // A missing GlobalVars and an empty GUID are treated alike: both give the test GUID.
  return state && !state->UserGUID.empty() ? state->UserGUID : std::string(keys::kTestGuid);
}

std::string GoogleAnalyticsController::TimestampText() {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Dividing as a double keeps the microseconds as a fraction: 1700000000123456 becomes
  // 1700000000123.456.
  const double millis = static_cast<double>(micros) / 1000.0;
  char buffer[64];
  const auto result = engine::ToCharsFixed(buffer, buffer + sizeof buffer, millis);
  // The text ends at result.ptr; the buffer is not read as a terminated string.
  return std::string(buffer, result.ptr);
}

std::array<std::string, 4> GoogleAnalyticsController::Dimensions() {
  const GlobalVars* state = GlobalVars::Instance();
  // The order is fixed, since OnFrame logs these by index and RequestBody names them by index.
  // Without GlobalVars the result is the test GUID, the current time, "Tablet" and "0".
  return {GetGUIDOrDebug(), TimestampText(), state && state->FIRETV ? "FireTV" : "Tablet",
          std::to_string(state ? state->TotalLaunches : 0)};
}

void GoogleAnalyticsController::ResetStatics() {
  GoogleReports.clear();
  GoogleScreens.clear();
  created_ = false;
  warnedFull_ = false;
  prevLanguage.clear();
  Adjust::Reset();
}

}  // namespace game
