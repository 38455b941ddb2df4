#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "telemetry/report_catalogue.hpp"

namespace game {

// The Firebase sink. Each report is handed to the Firebase client at once (it queues nothing
// itself); when the sink starts it has the client check its dependencies.
class FCMController : public engine::Component, public ReportCatalogue<FCMController> {
 public:
  static constexpr bool kTracksAttribution = false;

  // The most recently created Firebase sink object.
  static FCMController* Instance() { return _instance; }
  static bool created() { return created_; }
  // Tests start each launch afresh.
  static void ResetStatics();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Delivery steps.
  static void reportEvent(std::string one, std::string two, std::string three);
  static void reportScreen(std::string one);

 private:
  static inline FCMController* _instance = nullptr;
  static inline bool created_ = false;
  bool persistent_ = false;
};

extern template class ReportCatalogue<FCMController>;

}  // namespace game
