// The loading sequence against real servers on 127.0.0.1, frame by frame on the headless engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_layout.hpp"
#include "startup/loading_state.hpp"
#include "support/content_server.hpp"
#include "support/content_site.hpp"
#include "support/launch_fixture.hpp"
#include "support/loopback_servers.hpp"
#include "support/telemetry_world.hpp"

namespace {

using game::LoadingState;
using net_test::RawSocket;
using startup_test::Launch;
using testing_support::ContentServer;
using testing_support::LogCapture;
using testing_support::TraceLog;

using Site = testing_support::ContentSite;
using testing_support::kServerGameData;

// The state names in the order they were traced, so a comparison with a full list also catches a
// skipped, repeated or reordered state.
std::vector<std::string> States(const TraceLog& trace) {
  std::vector<std::string> out;
  for (const auto& l : trace.Of("loading")) out.push_back(l["state"]);
  return out;
}

// Joins sink and name, as in "ga Home", in the order sent. The param and value fields are left
// out; tests that care about them read the trace directly.
std::vector<std::string> Reports(const TraceLog& trace) {
  std::vector<std::string> out;
  for (const auto& l : trace.Of("report"))
    out.push_back(l["sink"].get<std::string>() + " " + l["name"].get<std::string>());
  return out;
}

// Matches a whole line exactly. A line that merely contains the text does not count, so callers
// build the full line, including any address in it.
bool Logged(const LogCapture& log, const std::string& text) {
  for (const auto& l : log.Lines())
    if (l.text == text) return true;
  return false;
}

TEST(LoadingSequence, WithNoNetworkBothFilesFallBackAndTheMainMenuFollows) {
  RawSocket refused(RawSocket::Mode::Refuse);
  TraceLog trace{true};
  LogCapture log;
  Launch launch;
  launch.Setting("CONTENT_BASE_URL", refused.Url());
  // The pictures point at the refusing socket too, so the banner downloads fail as well as the two
  // files and no request leaves the machine.
  for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
    launch.Setting(image, refused.Url("/banner.png"));
  launch.Start();
  ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));

  const game::GlobalVars& g = *launch.g();
  EXPECT_TRUE(g.ServerError);
  EXPECT_EQ(g.IsLoading, LoadingState::StartMenus);
  // A failed download passes through the same states as a good one. Only the ServerError flag
  // tells the two apart, and no error state appears in the list.
  EXPECT_EQ(States(trace), (std::vector<std::string>{"AppStart", "LoadingAdmin", "LoadingAdminFinished", "LoadingData",
                                                     "LoadingDataFinished", "ServerAllDataFinished", "StartMenus"}));
  // The embedded copies: three banners with the build's links, no results banners, the
  // default speed tables.
  ASSERT_EQ(g.BannersToShow, 3);
  // Asserted rather than expected, because the lines below index up to element 2.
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
  // The count reaches three although no picture could be fetched: a failed banner counts as dealt
  // with, so the sequence is not held up by it.
  EXPECT_EQ(g.bannersLoaded, 3);
  EXPECT_EQ(g.TotalLaunches, 1);  // SetData ran
  // The order matters here: both "ga" reports come before the "fb" ones.
  EXPECT_EQ(Reports(trace),
            (std::vector<std::string>{"ga Launch App (1110017)", "ga Home", "fb Launch App (1110017)", "fb Home"}));
  for (const char* line :
       {"Amazontrack GetAdminData", "Amazontrack getAdminJSON", "Amazontrack parseAdminJSON",
        "Banner LoadImageData 0 start", "Banner LoadImageData yield return", "Amazontrack GetGameData",
        "Amazontrack getJSON", "Amazontrack parseJSON", "DataFile parseJSON start", "DataFile parseJSON end"})
    EXPECT_TRUE(Logged(log, line)) << line;
  EXPECT_TRUE(Logged(log, "Banner Load Null " + refused.Url("/banner.png")));
  // This line belongs to the path that reads a server answer, as the next test shows; the fallback
  // must not log it.
  EXPECT_FALSE(Logged(log, "DataFile parseAdminJSON"));
  // The StartMenus line carries the fallback.
  EXPECT_TRUE(trace.Of("loading").back()["serverError"].get<bool>());
}

TEST(LoadingSequence, ServerFilesAndPicturesAreApplied) {
  Site site;
  LogCapture log;
  Launch launch;
  // Points the launch at the test site's server. It has to come before Start, since the sequence
  // begins its requests as the frames run.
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
  // The values from here up differ from the embedded defaults where both are checked: two entries
  // in Speeds here against ten in the fallback test.
  EXPECT_EQ(g.ExtremeSpeedMilestones, (std::vector<int>{0, 9}));
  ASSERT_EQ(g.BannerList.size(), 3u);
  EXPECT_EQ(g.BannerList[1].bannerURL, "https://store.example/game1");
  ASSERT_EQ(g.serverImages.size(), static_cast<std::size_t>(game::kServerImageCount));
  for (int i = 0; i < 3; ++i) {
    const engine::Image* image = g.serverImages[static_cast<std::size_t>(i)];
    ASSERT_TRUE(image->sprite) << i;
    // Each picture has its own width (8, 9 and 10 pixels), so a picture stored in the wrong slot
    // would fail here.
    EXPECT_EQ(image->sprite->width, 8 + i);
    EXPECT_TRUE(Logged(log, "Banner Load " + site.server.Url("/banners/" + std::to_string(i) + ".png")));
  }
  // The list has a slot for each of kServerImageCount pictures, whatever number of banners is
  // shown. With three banners the fourth slot exists but stays without a sprite.
  EXPECT_FALSE(g.serverImages[3]->sprite);
  EXPECT_EQ(g.bannersLoaded, 3);
  EXPECT_TRUE(Logged(log, "DataFile parseAdminJSON"));
  EXPECT_TRUE(Logged(log, std::string("DataFile getJSON parseJSON =====> ") + kServerGameData));
  // The pictures live on the persistent state, past the scene change.
  const engine::GameObject* root = &g.serverImages[0]->gameObject();
  while (root->parent()) root = root->parent();
  EXPECT_TRUE(root->persistent());
}

TEST(LoadingSequence, TheAnalyticsSinksAreMadeHereAndLiveOnPastTheSceneChange) {
  Site site;
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
  EXPECT_TRUE(game::GoogleAnalyticsController::created());
  EXPECT_TRUE(game::FCMController::created());
  // Checked after the change to the Game scene, so a count of one shows both that the object
  // survived and that the new scene did not bring a second.
  EXPECT_EQ(launch.world().CountObjectsWith<game::GoogleAnalyticsController>(), 1);
  ASSERT_TRUE(game::FCMController::Instance());
  EXPECT_TRUE(game::FCMController::Instance()->gameObject().persistent());
  EXPECT_TRUE(launch.world().FindObjectOfType<game::GoogleAnalyticsController>()->gameObject().persistent());
}

TEST(LoadingSequence, WithNoBannersTheGameDataStageStartsOnTheNextFrame) {
  Site site(3, "0");
  TraceLog trace{true};
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  // The starting values make absent states fail: if neither state is traced, the check compares -1
  // with 0.
  int adminDone = -1, dataStarted = -1;
  for (const auto& l : trace.Of("loading")) {
    if (l["state"] == "LoadingAdminFinished") adminDone = l["frame"];
    if (l["state"] == "LoadingData") dataStarted = l["frame"];
  }
  EXPECT_EQ(dataStarted, adminDone + 1);
  // No request for the first banner may reach the server, which shows that the picture stage was
  // passed over and not merely quick.
  EXPECT_EQ(site.server.Hits("/banners/0.png"), 0);
}

// The sequence moves one step a frame, so while it is under way it asks for each next frame
// soon; the pause before the menus is waited out at the usual pace up to its last frames, and a
// screen that waits for the player (error, maintenance) asks for nothing.
TEST(LoadingSequence, AsksForItsFramesSoonWhileUnderWayAndNotWhileAScreenWaits) {
  {
    RawSocket refused(RawSocket::Mode::Refuse);
    Launch launch;
    launch.Setting("CONTENT_BASE_URL", refused.Url());
    for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
      launch.Setting(image, refused.Url("/banner.png"));
    launch.Start();
    std::vector<bool> pauseFrames;  // whether each frame of the pause asked
    ASSERT_TRUE(launch.RunUntil([&] {
      // The scene is tested first so that sampling stops once the menu has loaded. Until the
      // globals exist there is no state to judge, and those frames are skipped.
      if (launch.lastScene == "Game") return true;
      if (!launch.g()) return false;
      const bool asked = launch.engine().time().hurry;
      // Sorts the samples by state: each frame before StartMenus must ask for its successor, while
      // those of the pause are collected and counted afterwards.
      if (launch.g()->IsLoading == LoadingState::StartMenus)
        pauseFrames.push_back(asked);
      else
        EXPECT_TRUE(asked) << game::LoadingStateName(launch.g()->IsLoading);
      return false;
    }));
    // A second's pause of 60 frames: only the frames of its last period ask.
    ASSERT_GE(pauseFrames.size(), 59u);
    const auto asked = std::count(pauseFrames.begin(), pauseFrames.end(), true);
    // One or two frames at the end of the pause may ask. The last sample must be one of them, so
    // that the scene change itself is not late.
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 2);
    EXPECT_TRUE(pauseFrames.back());
  }

  // The error screen waits for the player.
  Site site;
  Launch stopped;
  site.Use(stopped);
  stopped.Start();
  ASSERT_TRUE(stopped.RunUntilState(LoadingState::LoadingAdmin));
  // The state is forced between frames. The next frame turns it into NetworkError, and the one
  // after runs wholly in that state, so the flag read then belongs to the waiting screen.
  game::SetLoadingState(*stopped.g(), LoadingState::LoadingTimeOut);
  stopped.Frame();
  ASSERT_EQ(stopped.g()->IsLoading, LoadingState::NetworkError);
  stopped.Frame();
  EXPECT_FALSE(stopped.engine().time().hurry);
}

TEST(LoadingSequence, MaintenanceIsReportedOnceAndTheLoadingScreenStays) {
  Site site(3, "3", "on");
  TraceLog trace{true};
  Launch launch;
  site.Use(launch);
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  for (int i = 0; i < 600; ++i) launch.Frame();  // ten game seconds, well past any pause
  EXPECT_EQ(launch.lastScene, "Loading");
  EXPECT_FALSE(launch.engine().time().hurry) << "the screen waits at the usual pace";
  // Exactly one report for each sink after 600 further frames, so the report is not repeated while
  // the screen stays up. Here "fb" comes before "ga", unlike the version check.
  EXPECT_EQ(Reports(trace), (std::vector<std::string>{"fb Maintenance", "ga Maintenance"}));
  auto* c = launch.controller();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->MaintenanceMenu->activeInHierarchy());
  EXPECT_FALSE(c->VersionMenu->activeInHierarchy());
  EXPECT_TRUE(launch.world().Find("LoadingPicture")->activeInHierarchy());
  const auto screens = trace.Of("screen");
  // A single record means the menu was shown once and no other screen was shown or hidden in all
  // those frames.
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0]["name"], "MaintenanceMenu");
  EXPECT_TRUE(screens[0]["shown"].get<bool>());
}

struct VersionCase {
  // The lowest accepted build as text, in the form the site's admin file is given it.
  const char* lowest;
  bool firetv;
  bool versionScreen;
};

TEST(LoadingSequence, TheLowestAcceptedBuildDecidesBetweenTheUpdateScreenAndTheMainMenu) {
  // The running build is 1110017. A lowest build of 1110018 stops it, while an equal 1110017 or an
  // older 1110011 lets it through, so the limit itself is accepted.
  const VersionCase cases[] = {
      {"1110018", false, true}, {"1110018", true, true}, {"1110017", false, false}, {"1110011", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lowest) + (c.firetv ? " tv" : ""));
    Site site(3, "3", "off", c.lowest);
    TraceLog trace{true};
    Launch launch;
    site.Use(launch);
    if (c.firetv) launch.SceneValue("FIRETV", "true");
    launch.Start();
    ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
    // The game time on reaching StartMenus, from which the pause before the main menu is measured
    // in the branch without the update screen.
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
      // Television builds put the focus on the button at once, because a remote has no pointer.
      // Elsewhere nothing is selected until the player acts.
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
      // The value holds the build the server demands and the param the one that is running, for
      // example "1110018 from Version Screen" beside "1110017".
      EXPECT_EQ(reports[0]["value"], std::string(c.lowest) + " from Version Screen");
      EXPECT_TRUE(controller->VersionMenu->activeInHierarchy());
    } else {
      ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == "Game"; }));
      // After the pause of `duration` game seconds (one frame of slack for the load itself).
      const double waited = launch.engine().time().time - decided;
      // The tolerance is two and a half frames of 60 a second, about 0.04 s, around a pause of one
      // second.
      EXPECT_NEAR(waited, 1.0, 2.5 / 60.0);
    }
  }
}

TEST(LoadingSequence, TelevisionBuildsTakeTheTelevisionLinks) {
  Site site;
  Launch launch;
  site.Use(launch);
  launch.SceneValue("FIRETV", "true");
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
  for (const auto& b : launch.g()->BannerList)
    EXPECT_EQ(b.bannerURL.rfind("https://tv.store.example/", 0), 0u) << b.bannerURL;
}

TEST(LoadingSequence, TheErrorStopShowsItsScreenAndItsButtonQuits) {
  for (bool firetv : {false, true}) {
    SCOPED_TRACE(firetv ? "tv" : "phone");
    Site site;
    TraceLog trace{true};
    Launch launch;
    site.Use(launch);
    if (firetv) launch.SceneValue("FIRETV", "true");
    launch.Start();
    // Stops while the admin request is still under way, so that its answer arrives after the state
    // has been changed by hand.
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

TEST(LoadingSequence, ALoadingTimeLimitGivesUpAtTheErrorScreen) {
  Site site;
  // The admin request gets no usable answer in this mode, so the sequence stays in LoadingAdmin
  // and only the time limit can end it.
  site.server.Set(ContentServer::AdminPath(), {200, "", "text/plain", ContentServer::Mode::Stall});
  TraceLog trace{true};
  LogCapture log;
  Launch launch;
  site.Use(launch);
  // The limit is a value of the scene, in seconds, and is set before Start so that the scene loads
  // with it.
  launch.SceneValue("loadingTimeLimit", "1.5");
  launch.Start();
  ASSERT_TRUE(launch.RunUntilState(LoadingState::NetworkError));
  // LoadingAdminFinished and the data states must be absent: running out of time leads to the
  // error screen, not to the embedded copies.
  EXPECT_EQ(States(trace), (std::vector<std::string>{"AppStart", "LoadingAdmin", "LoadingTimeOut", "NetworkError"}));
  int timedOut = -1;
  for (const auto& l : trace.Of("loading"))
    if (l["state"] == "LoadingTimeOut") timedOut = l["frame"];
  EXPECT_NEAR(timedOut, 90, 2);  // 1.5 s of 60 frames, counted from the scene's first frame
  EXPECT_TRUE(launch.controller()->ErrorMenu->activeInHierarchy());
  EXPECT_TRUE(Logged(log, "Loading took longer than 1.5 s; giving up on the server"));
  for (int i = 0; i < 120; ++i) launch.Frame();
  EXPECT_EQ(launch.lastScene, "Loading");
  // Two more seconds pass at the error screen without a single report, unlike the maintenance and
  // update stops, which each report themselves.
  EXPECT_TRUE(Reports(trace).empty());
  const auto screens = trace.Of("screen");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0]["name"], "ErrorMenu");
}

// The two stops with a button, answered by each way a player can press it.
TEST(LoadingSequence, TheStopButtonsAnswerTheMouseTheKeyboardAndTheRemote) {
  enum class Press { Mouse, Keyboard, Remote };
  struct Case {
    bool update;  // the update screen; otherwise the error screen
    Press press;
  };
  const Case cases[] = {{true, Press::Mouse},  {true, Press::Keyboard},  {true, Press::Remote},
                        {false, Press::Mouse}, {false, Press::Keyboard}, {false, Press::Remote}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.update ? "update " : "error ") + (c.press == Press::Mouse      ? "mouse"
                                                                 : c.press == Press::Keyboard ? "keyboard"
                                                                                              : "remote"));
    // A lowest build one above the running 1110017 brings up the update screen; 1110011 keeps that
    // screen out of the error cases.
    Site site(3, "3", "off", c.update ? "1110018" : "1110011");
    if (!c.update) site.server.Set(ContentServer::AdminPath(), {200, "", "text/plain", ContentServer::Mode::Stall});
    Launch launch;
    site.Use(launch);
    if (!c.update) launch.SceneValue("loadingTimeLimit", "1");
    if (c.press == Press::Remote) launch.SceneValue("FIRETV", "true");
    launch.Start();
    // Each stop is recognised by a different state: the update screen appears within StartMenus,
    // the error screen in NetworkError.
    ASSERT_TRUE(launch.RunUntilState(c.update ? LoadingState::StartMenus : LoadingState::NetworkError));
    launch.Frame();
    auto* controller = launch.controller();
    engine::Button* button = c.update ? controller->VersionButton : controller->ErrorButton;
    auto& p = launch.platform();
    switch (c.press) {
      case Press::Mouse: {
        const auto rect = engine::UiLayout::ScreenRect(button->gameObject(), p.DisplaySize());
        ASSERT_TRUE(rect);
        const engine::Vec2 at = rect->center();
        // The press and the release are queued as separate inputs at the same point. The position
        // is captured by value because the inputs are applied in later frames, after this block
        // has ended.
        p.QueueInput([at](engine::InputState& in) {
          in.mouseDown = in.mouseHeld = true;
          in.mousePosition = at;
        });
        p.QueueInput([at](engine::InputState& in) {
          in.mouseUp = true;
          in.mouseHeld = false;
          in.mousePosition = at;
        });
        break;
      }
      case Press::Keyboard:
        // Nothing has the focus off television builds: an arrow key brings it to the button.
        p.QueueInput([](engine::InputState& in) { in.navigate = engine::NavDirection::Down; });
        // The arrow only moves the focus. The select has to be a second input, so that it comes
        // once the button is selected.
        p.QueueInput([](engine::InputState& in) { in.button0Down = true; });
        break;
      case Press::Remote:
        // The focus must already be on the button, so the remote needs one select and no arrow key
        // first.
        EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), &button->gameObject());
        p.QueueInput([](engine::InputState& in) { in.button0Down = true; });
        break;
    }
    // Enough for the longest case, which queues two inputs, with a frame to spare.
    for (int i = 0; i < 3; ++i) launch.Frame();
    if (c.update) {
      // Comparing the whole list also shows that one press opens the page once, even when it is
      // made of several inputs.
      EXPECT_EQ(p.openedUrls, (std::vector<std::string>{game::BuildSettings::Get().STORE_PAGE_URL}));
      EXPECT_FALSE(launch.engine().quitRequested());
    } else {
      EXPECT_TRUE(launch.engine().quitRequested());
      EXPECT_TRUE(p.openedUrls.empty());
    }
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
  // The second controller is added while the first is already in place. It must give way by
  // removing the object it sits on, leaving Instance pointing at the first.
  auto& extra = launch.world().CreateObject("AnotherServer");
  extra.AddComponent<game::ServerController>();
  launch.Frame();
  EXPECT_EQ(game::ServerController::Instance(), first);
  EXPECT_EQ(launch.world().Find("AnotherServer"), nullptr);
  EXPECT_EQ(launch.world().CountObjectsWith<game::ServerController>(), 1);
  // The sequence still runs through to the menus, so removing the extra controller has not
  // disturbed the one doing the work.
  ASSERT_TRUE(launch.RunUntilState(LoadingState::StartMenus));
}

}  // namespace
