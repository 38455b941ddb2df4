// Whole launches of the real game in shapegate-sim, as an operator would run them: what the
// trace records of the loading sequence, and what reaches the analytics services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_types.hpp"
#include "support/analytics_collector.hpp"
#include "support/content_server.hpp"
#include "support/content_site.hpp"
#include "support/loopback_servers.hpp"
#include "support/sim_process.hpp"

namespace {

using testing_support::AnalyticsCollector;
using testing_support::ContentServer;
using testing_support::ContentSite;
using testing_support::RunSim;

std::vector<std::string> CollectorSettings(const AnalyticsCollector& c) {
  return {"--set", "GA_ENDPOINT=" + c.Url("/mp/collect"), "--set", "GA_MEASUREMENT_ID=G-TEST123", "--set",
          "GA_API_SECRET=ga-secret", "--set", "FB_ENDPOINT=" + c.Url("/fb/mp/collect"), "--set",
          "FB_APP_ID=1:1234567890:android:abc123", "--set", "FB_API_SECRET=fb-secret",
          // The player agreed earlier: these launches send at once.
          "--set", "ANALYTICS_CONSENT=granted"};
}

std::vector<std::string> EventNames(const AnalyticsCollector& c, const std::string& path) {
  std::vector<std::string> out;
  for (const auto& e : c.Events(path))
    out.push_back(e["name"].get<std::string>() + "|" + e["params"]["category"].get<std::string>());
  return out;
}

TEST(LaunchTrace, ANormalLaunchTracesItsStagesRequestsAndReportsAndBothServicesGetThem) {
  ContentSite site;
  site.server.Set(ContentServer::DataPath(), R"({"googleAnalyticsDebug": "off", "Speeds": ["0.3"]})",
                  "application/json");
  AnalyticsCollector collector;
  std::vector<std::string> args{"--content-url", site.server.Url("")};
  for (auto& a : CollectorSettings(collector)) args.push_back(a);
  const auto r = RunSim(args, "launch\nuntil scene=Game timeout 30\nframes 10\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;

  // Each change of the loading state, by its member name, with the fallback flag.
  std::vector<std::string> states;
  for (const auto& l : r.Of("loading")) {
    states.push_back(l["state"]);
    EXPECT_FALSE(l["serverError"].get<bool>());
  }
  EXPECT_EQ(states, (std::vector<std::string>{"AppStart", "LoadingAdmin", "LoadingAdminFinished", "LoadingData",
                                              "LoadingDataFinished", "ServerAllDataFinished", "StartMenus"}));
  // The names are the state's members, as the game names them.
  using game::LoadingState;
  std::vector<std::string> members;
  for (LoadingState s : {LoadingState::AppStart, LoadingState::LoadingAdmin, LoadingState::LoadingAdminFinished,
                         LoadingState::LoadingData, LoadingState::LoadingDataFinished,
                         LoadingState::ServerAllDataFinished, LoadingState::StartMenus})
    members.push_back(game::LoadingStateName(s));
  EXPECT_EQ(states, members);

  // Every request: the admin file, its three pictures, then the game-data file.
  std::vector<std::string> urls;
  for (const auto& l : r.Of("http")) {
    urls.push_back(l["url"]);
    EXPECT_EQ(l["status"], 200) << l.dump();
    EXPECT_EQ(l["error"], "") << l.dump();
  }
  ASSERT_EQ(urls.size(), 5u);
  EXPECT_EQ(urls.front(), site.server.Url(ContentServer::AdminPath()));
  EXPECT_EQ(urls.back(), site.server.Url(ContentServer::DataPath()));

  // The four launch reports, in order, as the catalogue writes them; then the main menu applies
  // the player's language, which each sink reports once.
  std::vector<std::string> reports;
  for (const auto& l : r.Of("report"))
    reports.push_back(l["sink"].get<std::string>() + "|" + l["type"].get<std::string>() + "|" +
                      l["name"].get<std::string>() + "|" + l["param"].get<std::string>() + "|" +
                      l["value"].get<std::string>());
  EXPECT_EQ(reports,
            (std::vector<std::string>{"ga|event|Launch App (1110017)|New Player|Total launches: 1", "ga|screen|Home||",
                                      "fb|event|Launch App (1110017)|New Player|Total launches: 1", "fb|screen|Home||",
                                      "ga|event|Language Selected: ENGLISH|New Player|Total plays: 0",
                                      "fb|event|Language Selected: ENGLISH|New Player|Total plays: 0"}));
  // The Google Analytics sink sent the first two in one frame (one event and one screen view a
  // frame), the language event after them.
  const auto sent = r.Of("sent");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2]["name"], "Language Selected: ENGLISH");
  EXPECT_EQ(sent[0]["name"], "Launch App (1110017)");
  EXPECT_EQ(sent[1]["name"], "Home");
  EXPECT_EQ(sent[0]["frame"], sent[1]["frame"]);

  // And they arrived, at both streams.
  ASSERT_TRUE(collector.WaitForCount(2));
  EXPECT_EQ(EventNames(collector, "/mp/collect"),
            (std::vector<std::string>{"launch_app|Launch App (1110017)", "screen_home|Home",
                                      "language_selected|Language Selected: ENGLISH"}));
  EXPECT_EQ(EventNames(collector, "/fb/mp/collect"),
            (std::vector<std::string>{"launch_app|Launch App (1110017)", "home|Home",
                                      "language_selected|Language Selected: ENGLISH"}));
  EXPECT_EQ(r.stdoutText.find("ga-secret"), std::string::npos);
  EXPECT_EQ(r.stderrText.find("ga-secret"), std::string::npos);
}

// The update screen: its screen line, and the store link opened (or refused) by its button.
TEST(LaunchTrace, TheUpdateButtonTracesTheStoreLinkItOpensOrRefuses) {
  struct Case {
    const char* store;
    bool opened;
  };
  for (const Case& c : {Case{"https://store.example/shapegate", true}, Case{"file:///etc/passwd", false},
                        Case{"https://store.example@evil.example/", false}}) {
    SCOPED_TRACE(c.store);
    ContentSite site(3, "3", "off", "1110018");
    const auto r = RunSim({"--content-url", site.server.Url(""), "--set", std::string("STORE_PAGE_URL=") + c.store},
                          "launch\nuntil screen=VersionMenu timeout 30\nclick GotoVersionStore\nframes 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const auto screens = r.Of("screen");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["name"], "VersionMenu");
    EXPECT_TRUE(screens[0]["shown"].get<bool>());
    const auto urls = r.Of("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], c.store);
    EXPECT_EQ(urls[0]["opened"].get<bool>(), c.opened);
    bool warned = false;
    for (const auto& l : r.Of("log"))
      warned |= l["level"] == "warning" && l["text"].get<std::string>().find("Refused to open") != std::string::npos;
    EXPECT_EQ(warned, !c.opened);
    EXPECT_TRUE(r.Of("scene").size() == 1u);  // never left the loading scene
  }
}

TEST(LaunchTrace, WithNoContentServerTheRealMainMenuStillComes) {
  net_test::RawSocket refused(net_test::RawSocket::Mode::Refuse);
  std::vector<std::string> args{"--content-url", refused.Url()};
  for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
    args.insert(args.end(), {"--set", std::string(image) + "=" + refused.Url("/banner.png")});
  const auto r = RunSim(args, "launch\nuntil scene=Game timeout 30\nframes 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const auto loading = r.Of("loading");
  ASSERT_FALSE(loading.empty());
  EXPECT_EQ(loading.back()["state"], "StartMenus");
  EXPECT_TRUE(loading.back()["serverError"].get<bool>());
  const auto http = r.Of("http");
  ASSERT_EQ(http.size(), 5u);
  for (const auto& l : http) {
    EXPECT_EQ(l["status"], 0);
    EXPECT_EQ(l["error"], "connection refused");
  }
  EXPECT_EQ(r.Of("report").size(), 6u) << "the four launch reports and the language, once per sink";
}

}  // namespace
