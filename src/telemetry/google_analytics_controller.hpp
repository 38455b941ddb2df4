#pragma once
#include <array>
#include <cstddef>
#include <deque>
#include <string>

#include "engine/engine.hpp"
#include "engine/scene/component.hpp"
#include "telemetry/google_report.hpp"
#include "telemetry/report_catalogue.hpp"

namespace game {

class GoogleAnalyticsService;

// The Google Analytics sink. Reports queue here, class-wide; once per frame the first sink
// object hands at most one event and one screen view to its service, oldest first, with the
// four custom dimensions. Nothing leaves while the service is missing or GADEBUG is "on".
class GoogleAnalyticsController : public engine::Component,
                                  public engine::FrameService,
                                  public ReportCatalogue<GoogleAnalyticsController> {
 public:
  static constexpr bool kTracksAttribution = true;
  // A whole session of reports fits; beyond it the oldest is dropped (with one warning) so a
  // debug switch left on cannot grow the queues without end.
  static constexpr std::size_t kMaxQueued = 10000;

  static inline std::deque<GoogleReport> GoogleReports;  // events
  static inline std::deque<GoogleReport> GoogleScreens;  // screen views

  static bool created() { return created_; }
  // Tests start each launch afresh: no sink object, empty queues, no remembered language.
  static void ResetStatics();

  // The service that sends the hits; found on this object or made from the build settings
  // when the sink is created. Empty (nothing is sent) without complete settings.
  GoogleAnalyticsService* GoogleAnalytics = nullptr;

  void Awake() override;
  void OnDestroy() override;
  // The sending step, once per frame before the components update.
  void OnFrame() override;

  // Delivery steps.
  static void reportEvent(std::string one, std::string two, std::string three);
  static void reportScreen(std::string one);

  // Custom dimensions, computed when a hit is sent.
  static std::string GetGUIDOrDebug();
  static std::string TimestampText();  // milliseconds since the epoch, shortest round-trip text
  static std::array<std::string, 4> Dimensions();

 private:
  static void Push(std::deque<GoogleReport>& queue, GoogleReport report);
  static inline bool created_ = false;
  static inline bool warnedFull_ = false;
  bool sending_ = false;  // this is the persistent object that sends
};

extern template class ReportCatalogue<GoogleAnalyticsController>;

}  // namespace game
