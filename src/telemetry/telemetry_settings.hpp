#pragma once
#include <string>

namespace game {

// The analytics and attribution part of the build settings, read in one place. A service whose
// settings are incomplete (or whose endpoint is not acceptable) is missing: nothing goes to it.
struct TelemetrySettings {
  struct Stream {
    std::string endpoint;
    std::string id;      // measurement id (web stream) or Firebase app id (app stream)
    std::string secret;  // Measurement Protocol API secret
    bool Complete() const;
  };
  struct Attribution {
    std::string endpoint;
    std::string appToken;
    bool Complete() const;
  };

  static Stream GoogleAnalytics();
  static Stream Firebase();
  static Attribution Adjust();
  // The event token of one attribution slot (see AttributionSlot).
  static std::string AttributionToken(int slot);
};

}  // namespace game
