#pragma once
#include <string>
#include <string_view>

namespace game {

// Who the services are told the player is. Every service gets the player's UserGUID (the random
// GUID made at first launch and kept in the settings store): as client_id of the web stream, as
// app_instance_id of the app stream (the same 32 hex digits without hyphens) and as the
// attribution device id. Nothing is derived from a secret, and no new stored key is needed.
class AnalyticsIdentity {
 public:
  // UserGUID when it is a GUID; before the per-launch set-up has made one (or when it reads
  // "TEST_GUID"), a random GUID that lives only for this process.
  static std::string PlayerId();
  static std::string AppInstanceId();
  // 36 characters, lower-case hex digits with hyphens at 8, 13, 18 and 23.
  static bool IsGuid(std::string_view text);
};

}  // namespace game
