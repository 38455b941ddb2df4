#pragma once
#include <string>

#include "support/content_server.hpp"
#include "support/launch_fixture.hpp"

namespace testing_support {

// Game data that differs from the embedded copy in every table, so its use can be seen.
inline constexpr const char* kServerGameData = R"({
  "googleAnalyticsDebug": "on", "StartingScoreThreshold": "12", "NewSpeedsThreshold": "25",
  "Speeds": ["0.5", "0.4"], "Speeds20": ["0.45"], "ExtremeSpeeds": ["0.2", "0.1"], "EasySpeeds": ["0.6"],
  "SpeedMilestones": ["0", "5"], "Speed20Milestones": ["0"], "ExtremeSpeedMilestones": ["0", "9"],
  "EasySpeedMilestones": ["0"]
})";

// A content server with both files and four good banner pictures (/banners/N.png, 8 + N
// pixels wide), of which the admin file names `banners`.
struct ContentSite {
  explicit ContentSite(int banners = 3, const std::string& toShow = "3", const std::string& maintenance = "off",
                       const std::string& lowest = "1110011") {
    server.Set(ContentServer::AdminPath(), AdminJson(server, banners, toShow, maintenance, lowest), "application/json");
    server.Set(ContentServer::DataPath(), kServerGameData, "application/json");
    for (int i = 0; i < 4; ++i) server.Set(PicturePath(i), PngBytes(8 + i, 4), "image/png");
  }
  static std::string PicturePath(int i) { return "/banners/" + std::to_string(i) + ".png"; }
  void Use(startup_test::Launch& launch) const { launch.Setting("CONTENT_BASE_URL", server.Url("")); }
  ContentServer server;
};

}  // namespace testing_support
