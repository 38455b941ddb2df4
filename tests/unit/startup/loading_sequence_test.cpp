// The loading sequence against real servers on 127.0.0.1, frame by frame on the headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "unit/startup/launch_fixture.hpp"
#include "startup/loading_state.hpp"
#include "support/content_server.hpp"
#include "support/telemetry_world.hpp"

namespace {

using game::LoadingState;
using startup_test::Launch;
using testing_support::ContentServer;
using testing_support::LogCapture;
using testing_support::SilentPort;
using testing_support::TraceCapture;

// Game data that differs from the embedded copy in every table, so its use can be seen.
const char* kServerGameData = R"({
  "googleAnalyticsDebug": "on", "StartingScoreThreshold": "12", "NewSpeedsThreshold": "25",
  "Speeds": ["0.5", "0.4"], "Speeds20": ["0.45"], "ExtremeSpeeds": ["0.2", "0.1"], "EasySpeeds": ["0.6"],
  "SpeedMilestones": ["0", "5"], "Speed20Milestones": ["0"], "ExtremeSpeedMilestones": ["0", "9"],
  "EasySpeedMilestones": ["0"]
})";

// A server with both files and three good banner pictures.
struct Site {
  explicit Site(int banners = 3, const std::string& toShow = "3", const std::string& maintenance = "off",
                const std::string& lowest = "1110011") {
    server.Set(ContentServer::AdminPath(), testing_support::AdminJson(server, banners, toShow, maintenance, lowest),
               "application/json");
    server.Set(ContentServer::DataPath(), kServerGameData, "application/json");
    for (int i = 0; i < 4; ++i)
      server.Set("/banners/" + std::to_string(i) + ".png", testing_support::PngBytes(8 + i, 4), "image/png");
  }
  void Use(Launch& launch) const { launch.Setting("CONTENT_BASE_URL", server.Url("")); }
  ContentServer server;
};

std::vector<std::string> States(const TraceCapture& trace) {
  std::vector<std::string> out;
  for (const auto& l : trace.Of("loading")) out.push_back(l["state"]);
  return out;
}

std::vector<std::string> Reports(const TraceCapture& trace) {
  std::vector<std::string> out;
  for (const auto& l : trace.Of("report")) out.push_back(l["sink"].get<std::string>() + " " + l["name"].get<std::string>());
  return out;
}

bool Logged(const LogCapture& log, const std::string& text) {
  for (const auto& l : log.Lines())
    if (l.text == text) return true;
  return false;
}

TEST(LoadingSequence, WithNoNetworkBothFilesFallBackAndTheMainMenuFollows) {
  SilentPort refused(SilentPort::Kind::Refuse);
  TraceCapture trace;
  LogCapture log;
  Launch launch;
  launch.Setting("CONTENT_BASE_URL", refused.Url());
  for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
    launch.Setting(image, refused.Url("/banner.png"));
  launch.Start();
  ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));

  const game::GlobalVars& g = *launch.g();
  EXPECT_TRUE(g.ServerError);
  EXPECT_EQ(g.IsLoading, LoadingState::StartMenus);
  EXPECT_EQ(States(trace), (std::vector<std::string>{"AppStart", "LoadingAdmin", "LoadingAdminFinished", "LoadingData",
                                                     "LoadingDataFinished", "ServerAllDataFinished", "StartMenus"}));
  // The embedded copies: three banners with the build's links, no results banners, the
  // default speed tables.
  ASSERT_EQ(g.BannersToShow, 3);
  ASSERT_EQ(g.BannerList.size(), 3u);
  EXPECT_EQ(g.BannerList[0].bannerURL, game::BuildSettings::Get().BANNER1_LINK);
  EXPECT_EQ(g.BannerList[2].imageURL, refused.Url("/banner.png"));
  EXPECT_TRUE(g.ResultsBannerList.empty());
  EXPECT_EQ(g.versionNumber, 1110011);
  EXPECT_EQ(g.ServerMaintenance, "off");
  EXPECT_EQ(g.Speeds.size(), 10u);
  EXPECT_EQ(g.Speeds20.size(), 9u);
  EXPECT_EQ(g.ExtremeSpeeds.size(), 4u);
  EXPECT_EQ(g.EasySpeeds.size(), 10u);
  EXPECT_EQ(g.bannersLoaded, 3);
  EXPECT_EQ(g.TotalLaunches, 1);  // SetData ran
  EXPECT_EQ(Reports(trace), (std::vector<std::string>{"ga Launch App (1110017)", "ga Home", "fb Launch App (1110017)",
                                                      "fb Home"}));
  for (const char* line : {"Amazontrack GetAdminData", "Amazontrack getAdminJSON", "Amazontrack parseAdminJSON",
                           "Banner LoadImageData 0 start", "Banner LoadImageData yield return",
                           "Amazontrack GetGameData", "Amazontrack getJSON", "Amazontrack parseJSON",
                           "DataFile parseJSON start", "DataFile parseJSON end"})
    EXPECT_TRUE(Logged(log, line)) << line;
  EXPECT_TRUE(Logged(log, "Banner Load Null " + refused.Url("/banner.png")));
  EXPECT_FALSE(Logged(log, "DataFile parseAdminJSON"));
  // The StartMenus line carries the fallback.
  EXPECT_TRUE(trace.Of("loading").back()["serverError"].get<bool>());
}

TEST(LoadingSequence, ServerFilesAndPicturesAreApplied) {
  Site site;
  LogCapture log;
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
  const game::GlobalVars& g = *launch.g();
  EXPECT_FALSE(g.ServerError);
  EXPECT_EQ(g.ADMINFILEVERSION, 2);
  EXPECT_EQ(g.GADEBUG, "on");
  EXPECT_EQ(g.StartingScoreThreshold, 12);
  EXPECT_EQ(g.NewSpeedsThreshold, 25);
  EXPECT_EQ(g.Speeds, (std::vector<float>{0.5f, 0.4f}));
  EXPECT_EQ(g.ExtremeSpeedMilestones, (std::vector<int>{0, 9}));
  ASSERT_EQ(g.BannerList.size(), 3u);
  EXPECT_EQ(g.BannerList[1].bannerURL, "https://store.example/game1");
  ASSERT_EQ(g.serverImages.size(), static_cast<std::size_t>(game::kServerImageCount));
  for (int i = 0; i < 3; ++i) {
    const engine::Image* image = g.serverImages[static_cast<std::size_t>(i)];
    ASSERT_TRUE(image->sprite) << i;
    EXPECT_EQ(image->sprite->width, 8 + i);
    EXPECT_TRUE(Logged(log, "Banner Load " + site.server.Url("/banners/" + std::to_string(i) + ".png")));
  }
  EXPECT_FALSE(g.serverImages[3]->sprite);
  EXPECT_EQ(g.bannersLoaded, 3);
  EXPECT_TRUE(Logged(log, "DataFile parseAdminJSON"));
  EXPECT_TRUE(Logged(log, std::string("DataFile getJSON parseJSON =====> ") + kServerGameData));
  // The pictures live on the persistent state, past the scene change.
  const engine::GameObject* root = &g.serverImages[0]->gameObject();
  while (root->parent()) root = root->parent();
  EXPECT_TRUE(root->persistent());
}

TEST(LoadingSequence, WithNoBannersTheGameDataStageStartsOnTheNextFrame) {
  Site site(3, "0");
  TraceCapture trace;
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  int adminDone = -1, dataStarted = -1;
  for (const auto& l : trace.Of("loading")) {
    if (l["state"] == "LoadingAdminFinished") adminDone = l["frame"];
    if (l["state"] == "LoadingData") dataStarted = l["frame"];
  }
  EXPECT_EQ(dataStarted, adminDone + 1);
  EXPECT_EQ(site.server.Hits("/banners/0.png"), 0);
}

TEST(LoadingSequence, MaintenanceIsReportedOnceAndTheLoadingScreenStays) {
  Site site(3, "3", "on");
  TraceCapture trace;
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  for (int i = 0; i < 600; ++i) launch.Frame();  // ten game seconds, well past any pause
  EXPECT_EQ(launch.lastScene, "Loading");
  EXPECT_EQ(Reports(trace), (std::vector<std::string>{"fb Maintenance", "ga Maintenance"}));
  auto* c = launch.controller();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->MaintenanceMenu->activeInHierarchy());
  EXPECT_FALSE(c->VersionMenu->activeInHierarchy());
  EXPECT_TRUE(launch.world().Find("LoadingPicture")->activeInHierarchy());
  const auto screens = trace.Of("screen");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0]["name"], "MaintenanceMenu");
  EXPECT_TRUE(screens[0]["shown"].get<bool>());
}

struct VersionCase {
  const char* lowest;
  bool firetv;
  bool versionScreen;
};

TEST(LoadingSequence, TheLowestAcceptedBuildDecidesBetweenTheUpdateScreenAndTheMainMenu) {
  const VersionCase cases[] = {{"1110018", false, true}, {"1110018", true, true}, {"1110017", false, false},
                               {"1110011", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lowest) + (c.firetv ? " tv" : ""));
    Site site(3, "3", "off", c.lowest);
    TraceCapture trace;
    Launch launch;
    site.Use(launch);
    if (c.firetv) launch.SceneValue("FIRETV", "true");
    launch.Start();
    ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
    const double decided = launch.engine().time().time;
    auto* controller = launch.controller();
    ASSERT_TRUE(controller);
    auto* events = engine::EventSystem::current();
    ASSERT_TRUE(events);
    if (c.versionScreen) {
      for (int i = 0; i < 300; ++i) launch.Frame();
      EXPECT_EQ(launch.lastScene, "Loading");
      EXPECT_TRUE(controller->VersionMenu->activeInHierarchy());
      EXPECT_EQ(Reports(trace), (std::vector<std::string>{"ga Version Check", "fb Version Check"}));
      EXPECT_EQ(events->currentSelectedGameObject(), c.firetv ? &controller->VersionButton->gameObject() : nullptr);
      // The button opens the store page and reports it; the screen stays.
      trace.Clear();
      if (c.firetv) {
        launch.platform().QueueInput([](engine::InputState& in) { in.button0Down = true; });  // remote select
        launch.Frame();
      } else {
        controller->VersionButton->Click();
      }
      ASSERT_EQ(launch.platform().openedUrls.size(), 1u);
      EXPECT_EQ(launch.platform().openedUrls[0], game::BuildSettings::Get().STORE_PAGE_URL);
      const auto reports = trace.Of("report");
      ASSERT_EQ(reports.size(), 2u);
      EXPECT_EQ(reports[0]["sink"], "ga");
      EXPECT_EQ(reports[1]["sink"], "fb");
      EXPECT_EQ(reports[0]["name"], "Version Update");
      EXPECT_EQ(reports[0]["param"], "1110017");
      EXPECT_EQ(reports[0]["value"], std::string(c.lowest) + " from Version Screen");
      EXPECT_TRUE(controller->VersionMenu->activeInHierarchy());
    } else {
      ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
      // After the pause of `duration` game seconds (one frame of slack for the load itself).
      const double waited = launch.engine().time().time - decided;
      EXPECT_NEAR(waited, 1.0, 2.5 / 60.0);
    }
  }
}

TEST(LoadingSequence, BannersToShowIsHeldToTheBannerWidgets) {
  struct Case {
    int banners;
    const char* toShow;
    int used;
    bool warned;
  };
  const Case cases[] = {{3, "-1", 0, true}, {3, "2", 2, false}, {3, "4", 4, false}, {3, "1000000", 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toShow);
    Site site(c.banners, c.toShow);
    LogCapture log;
    Launch launch;
    site.Use(launch);
    launch.Start();
    ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
    const game::GlobalVars& g = *launch.g();
    EXPECT_FALSE(g.ServerError);
    EXPECT_EQ(g.BannersToShow, c.used);
    EXPECT_EQ(g.BannerList.size(), static_cast<std::size_t>(c.used));
    EXPECT_EQ(g.bannersLoaded, c.used);
    bool warned = false;
    for (const auto& l : log.Lines()) warned |= l.level == engine::LogLevel::Warning && l.text.find("BannersToShow") != std::string::npos;
    EXPECT_EQ(warned, c.warned);
    if (c.used == 4) {
      // The fourth entry is missing from the file: empty link and picture, a failed download.
      EXPECT_EQ(g.BannerList[3].bannerURL, "");
      EXPECT_EQ(g.BannerList[3].imageURL, "");
      EXPECT_FALSE(g.serverImages[3]->sprite);
    }
    if (c.used == 2) {
      EXPECT_EQ(site.server.Hits("/banners/2.png"), 0);
    }
  }
}

TEST(LoadingSequence, APictureThatIsNoGoodPictureCountsAsEndedAndShowsNothing) {
  struct Case {
    const char* name;
    ContentServer::Route route;
  };
  const std::string tooManyBytes = testing_support::PngBytes(1024, 1024);  // 4 MiB of pixels, stored
  const Case cases[] = {
      {"missing", {404, "gone", "text/plain", ContentServer::Mode::Body}},
      {"not a picture", {200, "<html>hello</html>", "image/png", ContentServer::Mode::Body}},
      {"GIF", {200, testing_support::GifBytes(), "image/gif", ContentServer::Mode::Body}},
      {"too wide", {200, testing_support::PngBytes(5000, 1), "image/png", ContentServer::Mode::Body}},
      {"too many bytes", {200, tooManyBytes, "image/png", ContentServer::Mode::Body}},
      {"redirect to file", {302, "", "text/plain", ContentServer::Mode::RedirectToFile}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Site site;
    site.server.Set("/banners/1.png", c.route);
    LogCapture log;
    Launch launch;
    site.Use(launch);
    launch.Start();
    ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
    const game::GlobalVars& g = *launch.g();
    EXPECT_FALSE(g.ServerError);
    EXPECT_EQ(g.bannersLoaded, 3);
    EXPECT_TRUE(g.serverImages[0]->sprite);
    EXPECT_FALSE(g.serverImages[1]->sprite);
    EXPECT_TRUE(g.serverImages[2]->sprite);
    EXPECT_TRUE(Logged(log, "Banner Load Null " + site.server.Url("/banners/1.png")));
  }
}

TEST(LoadingSequence, AnUnusableAdminFileIsTreatedAsADownloadError) {
  const char* bodies[] = {"this is not json {", R"({"AdminFileVersion": "3", "Features": []})",
                          R"({"Features": [{"ServerMaintenance": "on", "Ads": []}]})", R"(["Features"])",
                          R"({"Features": ["on"]})"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    Site site;
    site.server.Set(ContentServer::AdminPath(), body, "application/json");
    Launch launch;
    site.Use(launch);
    launch.Start();
    ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
    const game::GlobalVars& g = *launch.g();
    EXPECT_TRUE(g.ServerError);
    EXPECT_EQ(g.ServerMaintenance, "off");
    EXPECT_EQ(g.BannersToShow, 3);
    EXPECT_EQ(g.BannerList[0].bannerURL, game::BuildSettings::Get().BANNER1_LINK);
    EXPECT_EQ(g.Speeds, (std::vector<float>{0.5f, 0.4f}));  // the game-data file still came
  }
}

TEST(LoadingSequence, AnUnusableGameDataFileIsTreatedAsADownloadError) {
  for (const char* body : {"{\"Speeds\": [", "[1, 2, 3]", "\"text\""}) {
    SCOPED_TRACE(body);
    Site site;
    site.server.Set(ContentServer::DataPath(), body, "application/json");
    Launch launch;
    site.Use(launch);
    launch.Start();
    ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
    const game::GlobalVars& g = *launch.g();
    EXPECT_TRUE(g.ServerError);
    EXPECT_EQ(g.Speeds.size(), 10u);
    EXPECT_EQ(g.GADEBUG, "off");
  }
}

TEST(LoadingSequence, NumbersWrittenAsJsonNumbersReadAsTheNumbers) {
  Site site;
  nlohmann::json admin = nlohmann::json::parse(testing_support::AdminJson(site.server, 3, "2"));
  admin["AdminFileVersion"] = 7;
  admin["Features"][0]["ForcedUpdate"][0]["Data"] = 1110017;
  admin["Features"][0]["Ads"][0]["BannersToShow"] = 2.9;
  site.server.Set(ContentServer::AdminPath(), admin.dump(), "application/json");
  site.server.Set(ContentServer::DataPath(),
                  R"({"StartingScoreThreshold": 10.9, "NewSpeedsThreshold": 20, "Speeds": [0.27, "0.3"],
                      "SpeedMilestones": [0, 3]})",
                  "application/json");
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
  const game::GlobalVars& g = *launch.g();
  EXPECT_FALSE(g.ServerError);
  EXPECT_EQ(g.ADMINFILEVERSION, 7);
  EXPECT_EQ(g.versionNumber, 1110017);
  EXPECT_EQ(g.BannersToShow, 2);
  EXPECT_EQ(g.StartingScoreThreshold, 10);
  EXPECT_EQ(g.NewSpeedsThreshold, 20);
  EXPECT_EQ(g.Speeds, (std::vector<float>{0.27f, 0.3f}));
  EXPECT_TRUE(g.EasySpeeds.empty());  // missing from this file: nothing kept from the embedded copy
}

TEST(LoadingSequence, TelevisionBuildsTakeTheTelevisionLinks) {
  Site site;
  Launch launch;
  site.Use(launch);
  launch.SceneValue("FIRETV", "true");
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  for (const auto& b : launch.g()->BannerList) EXPECT_EQ(b.bannerURL.rfind("https://tv.store.example/", 0), 0u) << b.bannerURL;
}

TEST(LoadingSequence, TheErrorStopShowsItsScreenAndItsButtonQuits) {
  for (bool firetv : {false, true}) {
    SCOPED_TRACE(firetv ? "tv" : "phone");
    Site site;
    TraceCapture trace;
    Launch launch;
    site.Use(launch);
    if (firetv) launch.SceneValue("FIRETV", "true");
    launch.Start();
    ASSERT_TRUE(launch.RunUntilState(LoadingState::LoadingAdmin));
    // No stage of the game enters these states; a stage that did would land here.
    game::SetLoadingState(*launch.g(), LoadingState::LoadingTimeOut);
    launch.Frame();
    auto* c = launch.controller();
    EXPECT_EQ(launch.g()->IsLoading, LoadingState::NetworkError);
    EXPECT_TRUE(c->ErrorMenu->activeInHierarchy());
    auto* events = engine::EventSystem::current();
    EXPECT_EQ(events->currentSelectedGameObject(), firetv ? &c->ErrorButton->gameObject() : nullptr);
    // The admin answer that comes later is dropped: the sequence has moved on.
    for (int i = 0; i < 200; ++i) launch.Frame();
    EXPECT_EQ(launch.g()->IsLoading, LoadingState::NetworkError);
    EXPECT_FALSE(launch.engine().quitRequested());
    c->ErrorButton->Click();
    EXPECT_TRUE(launch.engine().quitRequested());
  }
}

TEST(LoadingSequence, ASecondServerControllerRemovesItsOwnObject) {
  Site site;
  Launch launch;
  site.Use(launch);
  launch.Start();
  launch.Frame();
  game::ServerController* first = game::ServerController::Instance();
  ASSERT_TRUE(first);
  auto& extra = launch.world().CreateObject("AnotherServer");
  extra.AddComponent<game::ServerController>();
  launch.Frame();
  EXPECT_EQ(game::ServerController::Instance(), first);
  EXPECT_EQ(launch.world().Find("AnotherServer"), nullptr);
  EXPECT_EQ(launch.world().CountObjectsWith<game::ServerController>(), 1);
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
}

}  // namespace
