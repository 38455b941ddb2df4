// Every way the content server can let the loading sequence down, one row each: the real loading
// scene on the headless engine against a real server on 127.0.0.1. Whatever the fault, the
// sequence reaches the main menu with the right files applied, the right flags and the four
// launch reports, and never waits on the server for longer than its bounds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/picture_budget.hpp"
#include "startup/loading_state.hpp"
#include "support/content_site.hpp"
#include "support/launch_fixture.hpp"
#include "support/loopback_servers.hpp"
#include "support/telemetry_world.hpp"

namespace {

using game::LoadingState;
using net_test::RawSocket;
using startup_test::Launch;
using testing_support::ContentServer;
using testing_support::ContentSite;
using testing_support::LogCapture;
using testing_support::TraceLog;
using Mode = ContentServer::Mode;
using Route = ContentServer::Route;

// One launch: the site, whatever stands in for a dead host, and the records of what happened.
struct Launched {
  ContentSite site;
  std::unique_ptr<RawSocket> deadHost;
  TraceLog trace{true};
  LogCapture log;
  Launch launch;

  const game::GlobalVars& g() const { return *launch.g(); }
  bool Warned(const std::string& part) const {
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Warning && l.text.find(part) != std::string::npos) return true;
    return false;
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : log.Lines())
      if (l.text == text) return true;
    return false;
  }
};

enum class On { Admin, Data, Picture1 };

std::string PathOf(On target) {
  switch (target) {
    case On::Admin: return ContentServer::AdminPath();
    case On::Data: return ContentServer::DataPath();
    case On::Picture1: return ContentSite::PicturePath(1);
  }
  return {};
}

using Arrange = std::function<void(Launched&)>;

Arrange Serve(On target, Route route) {
  return [target, route](Launched& r) { r.site.server.Set(PathOf(target), route); };
}
Route Status(int status) { return {status, "not here", "text/plain", Mode::Body}; }
Route As(Mode mode) { return {200, "", "application/json", mode}; }
Route Body(std::string body, std::string type = "application/json") {
  return {200, std::move(body), std::move(type), Mode::Body};
}
Route ChunkedOver(std::size_t bytes) {
  Route r = As(Mode::ChunkedOverCap);
  r.chunkedBytes = bytes;
  return r;
}

// The whole content host gone: refusing connections, or taking them and never answering. The
// embedded admin file's pictures live there too.
Arrange DeadHost(RawSocket::Mode kind) {
  return [kind](Launched& r) {
    r.deadHost = std::make_unique<RawSocket>(kind);
    r.launch.Setting("CONTENT_BASE_URL", r.deadHost->Url());
    for (const char* image : {"BANNER1_IMAGE", "BANNER2_IMAGE", "BANNER3_IMAGE"})
      r.launch.Setting(image, r.deadHost->Url("/banner.png"));
  };
}

Arrange AdminWith(int banners, std::string toShow) {
  return [banners, toShow](Launched& r) {
    r.site.server.Set(ContentServer::AdminPath(), testing_support::AdminJson(r.site.server, banners, toShow),
                      "application/json");
  };
}

// Scalars written as JSON numbers in both files.
void NumbersInsteadOfStrings(Launched& r) {
  nlohmann::json admin = nlohmann::json::parse(testing_support::AdminJson(r.site.server, 3, "2"));
  admin["AdminFileVersion"] = 7;
  admin["Features"][0]["ForcedUpdate"][0]["Data"] = 1110017;
  admin["Features"][0]["Ads"][0]["BannersToShow"] = 2.9;
  r.site.server.Set(ContentServer::AdminPath(), admin.dump(), "application/json");
  r.site.server.Set(ContentServer::DataPath(),
                    R"({"StartingScoreThreshold": 10.9, "NewSpeedsThreshold": 20, "Speeds": [0.27, "0.3"],
                        "SpeedMilestones": [0, 3]})",
                    "application/json");
}

// Hostile pictures, made when a row needs them (they take a moment to deflate).
const std::string& BigPicture() {  // 2048 x 2048, the largest a picture may be; a few kilobytes
  static const std::string png = testing_support::CompressedPngBytes(2048, 2048);
  return png;
}
const std::string& DecodeBomb() {  // 1000 x 1000 whose data inflates to 64 MiB more than that
  static const std::string png = testing_support::CompressedPngBytes(1000, 1000, 64u << 20);
  return png;
}

// A PNG whose header checksum is wrong: whole to look at, so the decoder itself refuses it
// (and must give back what it took on the way).
std::string PngWithABadChecksum() {
  std::string png = testing_support::PngBytes(8, 4);
  png[29] = static_cast<char>(png[29] ^ 0x5A);  // the header chunk's CRC
  return png;
}

// Four banners and sixteen results banners, each declaring the largest picture allowed: far
// more than a picture budget of 48 MiB (a build setting) holds.
void TwentyBigPictures(Launched& r) {
  r.launch.Setting("PICTURE_BUDGET_MIB", "48");
  nlohmann::json admin = nlohmann::json::parse(testing_support::AdminJson(r.site.server, 4, "4"));
  nlohmann::json results = nlohmann::json::array();
  for (int j = 0; j < 16; ++j)
    results.push_back({{"id", std::to_string(j + 1)},
                       {"bannerurl", "https://store.example/results" + std::to_string(j)},
                       {"bannerTVurl", "https://tv.store.example/results" + std::to_string(j)},
                       {"imageurl", r.site.server.Url("/results/" + std::to_string(j) + ".png")}});
  admin["Features"][0]["Ads"][0]["ResultsBanners"] = results;
  r.site.server.Set(ContentServer::AdminPath(), admin.dump(), "application/json");
  for (int i = 0; i < 4; ++i) r.site.server.Set(ContentSite::PicturePath(i), BigPicture(), "image/png");
  for (int j = 0; j < 16; ++j) r.site.server.Set("/results/" + std::to_string(j) + ".png", BigPicture(), "image/png");
}

struct Expect {
  bool serverError = false;
  bool adminFromServer = true;  // else the embedded copy
  bool dataFromServer = true;
  int bannersToShow = 3;
  const char* pictures = "YYY-";  // per banner widget: Y a downloaded picture, - none; null: not looked at
  const char* warning = nullptr;  // a warning line containing this
};

struct FaultRow {
  const char* name;
  Arrange arrange;
  // The request the fault is on: its http trace line's status and error (a part of it; "" for
  // success). Empty path: not looked at.
  std::string path;
  int status;
  const char* error;
  Expect expect;
  // Further checks; they may run the launch on (the menu is up when they start).
  std::function<void(Launched&)> more;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

constexpr Expect kAdminLost{true, false, true, 3, "YYY-", "HTTP GET"};
constexpr Expect kDataLost{true, true, false, 3, "YYY-", "HTTP GET"};
constexpr Expect kPictureLost{false, true, true, 3, "Y-Y-", "Banner Load Null"};
constexpr Expect kAdminUnusable{true, false, true, 3, "YYY-", "The admin file from the server"};
constexpr Expect kDataUnusable{true, true, false, 3, "YYY-", "The game-data file from the server"};
constexpr const char* kAdminUrl = "/android/datafiles/googleplay/plimbyroad/release/plimbyadmin.txt";

bool NoBannersToShowWarning(const Launched& r) { return !r.Warned("BannersToShow"); }

const FaultRow kRows[] = {
    // The baseline: everything there.
    {"AllThere", [](Launched&) {}, ContentServer::AdminPath(), 200, "", {}, nullptr},

    // The admin file's request fails: the embedded copy (whose pictures the build settings name).
    {"Admin404", Serve(On::Admin, Status(404)), ContentServer::AdminPath(), 404, "HTTP 404", kAdminLost, nullptr},
    {"Admin500", Serve(On::Admin, Status(500)), ContentServer::AdminPath(), 500, "HTTP 500", kAdminLost, nullptr},
    {"AdminNeverAnswers", Serve(On::Admin, As(Mode::Stall)), ContentServer::AdminPath(), 0, "timeout", kAdminLost,
     nullptr},
    {"AdminTrickles", Serve(On::Admin, As(Mode::Trickle)), ContentServer::AdminPath(), 200,
     "timeout (transfer too slow)", kAdminLost, nullptr},
    {"AdminChunkedOverTheCap", Serve(On::Admin, ChunkedOver(320 * 1024)), ContentServer::AdminPath(), 200,
     "response larger than 262144 bytes", kAdminLost, nullptr},
    {"AdminRedirectLoop", Serve(On::Admin, As(Mode::RedirectLoop)), ContentServer::AdminPath(), 302,
     "too many redirects", kAdminLost, nullptr},
    {"AdminRedirectToFile", Serve(On::Admin, As(Mode::RedirectToFile)), ContentServer::AdminPath(), 302,
     "redirect to a non-http(s) URL", kAdminLost, nullptr},

    // The game-data file's request fails.
    {"Data404", Serve(On::Data, Status(404)), ContentServer::DataPath(), 404, "HTTP 404", kDataLost, nullptr},
    {"Data500", Serve(On::Data, Status(500)), ContentServer::DataPath(), 500, "HTTP 500", kDataLost, nullptr},
    {"DataNeverAnswers", Serve(On::Data, As(Mode::Stall)), ContentServer::DataPath(), 0, "timeout", kDataLost, nullptr},
    {"DataTrickles", Serve(On::Data, As(Mode::Trickle)), ContentServer::DataPath(), 200, "timeout (transfer too slow)",
     kDataLost, nullptr},
    {"DataChunkedOverTheCap", Serve(On::Data, ChunkedOver(320 * 1024)), ContentServer::DataPath(), 200,
     "response larger than 262144 bytes", kDataLost, nullptr},
    {"DataRedirectLoop", Serve(On::Data, As(Mode::RedirectLoop)), ContentServer::DataPath(), 302, "too many redirects",
     kDataLost, nullptr},
    {"DataRedirectToFile", Serve(On::Data, As(Mode::RedirectToFile)), ContentServer::DataPath(), 302,
     "redirect to a non-http(s) URL", kDataLost, nullptr},

    // No content host at all (the path is looked up on the dead host by the row's check).
    {"HostRefuses",
     DeadHost(RawSocket::Mode::Refuse),
     "dead-host",
     0,
     "connection refused",
     {true, false, false, 3, "----", "connection refused"},
     nullptr},
    {"HostAcceptsAndNeverAnswers",
     DeadHost(RawSocket::Mode::Listen),
     "dead-host",
     0,
     "timeout",
     {true, false, false, 3, "----", "timeout"},
     nullptr},

    // Answers that are no usable file.
    {"AdminNotJson", Serve(On::Admin, Body("this is not json {")), ContentServer::AdminPath(), 200, "", kAdminUnusable,
     nullptr},
    {"AdminEmptyFeatures", Serve(On::Admin, Body(R"({"AdminFileVersion": "3", "Features": []})")),
     ContentServer::AdminPath(), 200, "", kAdminUnusable, nullptr},
    {"AdminEmptyAds", Serve(On::Admin, Body(R"({"Features": [{"ServerMaintenance": "on", "Ads": []}]})")),
     ContentServer::AdminPath(), 200, "", kAdminUnusable,
     [](const Launched& r) { EXPECT_EQ(r.g().ServerMaintenance, "off"); }},
    {"AdminNotAnObject", Serve(On::Admin, Body(R"(["Features"])")), ContentServer::AdminPath(), 200, "", kAdminUnusable,
     nullptr},
    {"AdminFeaturesOfText", Serve(On::Admin, Body(R"({"Features": ["on"]})")), ContentServer::AdminPath(), 200, "",
     kAdminUnusable, nullptr},
    {"DataNotJson", Serve(On::Data, Body("{\"Speeds\": [")), ContentServer::DataPath(), 200, "", kDataUnusable,
     nullptr},
    {"DataAnArray", Serve(On::Data, Body("[1, 2, 3]")), ContentServer::DataPath(), 200, "", kDataUnusable, nullptr},
    {"DataAText", Serve(On::Data, Body("\"text\"")), ContentServer::DataPath(), 200, "", kDataUnusable, nullptr},

    // Numbers written as JSON numbers read as the numbers.
    {"NumbersInsteadOfStrings",
     NumbersInsteadOfStrings,
     ContentServer::DataPath(),
     200,
     "",
     {false, true, true, 2, "YY--", nullptr},
     [](const Launched& r) {
       const game::GlobalVars& g = r.g();
       EXPECT_EQ(g.ADMINFILEVERSION, 7);
       EXPECT_EQ(g.versionNumber, 1110017);  // equal to this build: no update screen
       EXPECT_EQ(g.StartingScoreThreshold, 10);
       EXPECT_EQ(g.NewSpeedsThreshold, 20);
       EXPECT_EQ(g.Speeds, (std::vector<float>{0.27f, 0.3f}));
       EXPECT_EQ(g.SpeedMilestones, (std::vector<int>{0, 3}));
       EXPECT_TRUE(g.EasySpeeds.empty());  // missing from this file: nothing kept from the embedded copy
     }},

    // BannersToShow against the banner widgets the game has (four).
    {"BannersToShowNegative",
     AdminWith(3, "-1"),
     "",
     0,
     "",
     {false, true, true, 0, "----", "BannersToShow"},
     [](const Launched& r) { EXPECT_EQ(r.site.server.Hits(ContentSite::PicturePath(0)), 0); }},
    {"BannersToShowTwoOfThree",
     AdminWith(3, "2"),
     "",
     0,
     "",
     {false, true, true, 2, "YY--", nullptr},
     [](const Launched& r) {
       EXPECT_TRUE(NoBannersToShowWarning(r));
       EXPECT_EQ(r.site.server.Hits(ContentSite::PicturePath(2)), 0);  // the third entry is ignored
     }},
    {"BannersToShowFourOfThree",
     AdminWith(3, "4"),
     "",
     0,
     "",
     {false, true, true, 4, "YYY-", "Banner Load Null"},
     [](const Launched& r) {
       EXPECT_TRUE(NoBannersToShowWarning(r));
       // The fourth entry is missing from the file: empty link and picture, a failed download.
       EXPECT_EQ(r.g().BannerList[3].bannerURL, "");
       EXPECT_EQ(r.g().BannerList[3].imageURL, "");
     }},
    {"BannersToShowAMillion",
     AdminWith(3, "1000000"),
     "",
     0,
     "",
     {false, true, true, 4, "YYY-", "BannersToShow"},
     nullptr},

    // Banner pictures that are no good: the banner keeps the scene's picture, the sequence goes on.
    {"Picture404", Serve(On::Picture1, Status(404)), ContentSite::PicturePath(1), 404, "HTTP 404", kPictureLost,
     nullptr},
    {"PictureNotAPicture", Serve(On::Picture1, Body("<html>hello</html>", "image/png")), ContentSite::PicturePath(1),
     200, "", kPictureLost, nullptr},
    {"PictureGif", Serve(On::Picture1, Body(testing_support::GifBytes(), "image/gif")), ContentSite::PicturePath(1),
     200, "", kPictureLost, nullptr},
    {"PictureTooWide", Serve(On::Picture1, Body(testing_support::PngBytes(5000, 1), "image/png")),
     ContentSite::PicturePath(1), 200, "", kPictureLost, nullptr},
    {"PictureTooManyBytes", Serve(On::Picture1, Body(testing_support::PngBytes(1024, 1024), "image/png")),
     ContentSite::PicturePath(1), 200, "response larger than 2097152 bytes", kPictureLost, nullptr},
    {"PictureChunkedOverTheCap", Serve(On::Picture1, ChunkedOver(3 * 1024 * 1024)), ContentSite::PicturePath(1), 200,
     "response larger than 2097152 bytes", kPictureLost, nullptr},
    {"PictureRedirectToFile", Serve(On::Picture1, As(Mode::RedirectToFile)), ContentSite::PicturePath(1), 302,
     "redirect to a non-http(s) URL", kPictureLost, nullptr},
    {"PictureNeverAnswers", Serve(On::Picture1, As(Mode::Stall)), ContentSite::PicturePath(1), 0, "timeout",
     kPictureLost, nullptr},

    // Hostile pictures: what passes the picture budget or inflates past its size counts as a
    // failed picture; the others are shown.
    {"PictureDecodeBomb",
     [](Launched& r) { r.site.server.Set(ContentSite::PicturePath(1), DecodeBomb(), "image/png"); },
     ContentSite::PicturePath(1),
     200,
     "",
     {false, true, true, 3, "Y-Y-", "inflating past its declared 1000x1000"},
     nullptr},
    {"PictureBadChecksum",
     [](Launched& r) { r.site.server.Set(ContentSite::PicturePath(1), PngWithABadChecksum(), "image/png"); },
     ContentSite::PicturePath(1),
     200,
     "",
     {false, true, true, 3, "Y-Y-", "could not decode"},
     nullptr},
    {"TwentyPicturesOverTheBudget",
     TwentyBigPictures,
     "",
     0,
     "",
     {false, true, true, 4, nullptr, "for pictures held at once"},
     [](Launched& r) {
       // The menu does not wait for the results pictures: count once every one of the twenty
       // downloads has ended, kept or refused, whichever order they arrived and decoded in.
       auto ended = [&r] {
         return r.log.TextsStartingWith("Banner Load ").size() + r.log.TextsStartingWith("ResultsBanner Load ").size();
       };
       ASSERT_TRUE(r.launch.RunUntil([&] { return ended() == 20u; }, 120))
           << ended() << " of the 20 picture downloads ended";
       std::size_t held = r.g().serverResultsImages.size();
       for (const engine::Image* image : r.g().serverImages) held += image->sprite ? 1 : 0;
       EXPECT_EQ(held, 3u) << "as many 16 MiB pictures as the budget holds, and no more";
       EXPECT_EQ(engine::PictureBudget::Limit(), 48u << 20);
       EXPECT_LE(engine::PictureBudget::InUse(), engine::PictureBudget::Limit());
       EXPECT_EQ(r.g().ResultsBannerList.size(), 16u);
     }},
};

class ServerFaults : public ::testing::TestWithParam<FaultRow> {};

TEST_P(ServerFaults, TheMainMenuFollowsWithTheFilesFlagsAndReports) {
  const FaultRow& row = GetParam();
  Launched r;
  r.site.Use(r.launch);
  // When the embedded admin file stands in, its banners' pictures come from this site.
  for (int i = 0; i < 3; ++i)
    r.launch.Setting("BANNER" + std::to_string(i + 1) + "_IMAGE", r.site.server.Url(ContentSite::PicturePath(i)));
  row.arrange(r);
  r.launch.Start();
  // Each download has its bounds (seconds), so this never comes near.
  ASSERT_TRUE(r.launch.RunUntil([&] { return r.launch.lastScene == "Game"; }, 40)) << "the main menu never came";

  const game::GlobalVars& g = r.g();
  const Expect& e = row.expect;
  EXPECT_EQ(g.IsLoading, LoadingState::StartMenus);
  EXPECT_EQ(g.ServerError, e.serverError);

  std::vector<std::string> states;
  for (const auto& l : r.trace.Of("loading")) states.push_back(l["state"]);
  EXPECT_EQ(states, (std::vector<std::string>{"AppStart", "LoadingAdmin", "LoadingAdminFinished", "LoadingData",
                                              "LoadingDataFinished", "ServerAllDataFinished", "StartMenus"}));
  EXPECT_EQ(r.trace.Of("loading").back()["serverError"].get<bool>(), e.serverError);

  std::vector<std::string> reports;
  for (const auto& l : r.trace.Of("report"))
    reports.push_back(l["sink"].get<std::string>() + " " + l["type"].get<std::string>() + " " +
                      l["name"].get<std::string>());
  EXPECT_EQ(reports, (std::vector<std::string>{"ga event Launch App (1110017)", "ga screen Home",
                                               "fb event Launch App (1110017)", "fb screen Home"}));

  // Which copy of each file is in use.
  if (e.adminFromServer) {
    EXPECT_NE(g.ADMINFILEVERSION, 1);
    if (g.BannersToShow > 0) {
      EXPECT_EQ(g.BannerList[0].bannerURL, "https://store.example/game0");
    }
  } else {
    EXPECT_EQ(g.ADMINFILEVERSION, 1);
    EXPECT_EQ(g.ServerMaintenance, "off");
    EXPECT_EQ(g.versionNumber, 1110011);
    ASSERT_EQ(g.BannerList.size(), 3u);
    EXPECT_EQ(g.BannerList[0].bannerURL, game::BuildSettings::Get().BANNER1_LINK);
    EXPECT_TRUE(g.ResultsBannerList.empty());
  }
  if (e.dataFromServer) {
    EXPECT_NE(g.Speeds.size(), 10u);
  } else {
    EXPECT_EQ(g.Speeds.size(), 10u);
    EXPECT_EQ(g.Speeds20.size(), 9u);
    EXPECT_EQ(g.ExtremeSpeeds.size(), 4u);
    EXPECT_EQ(g.EasySpeeds.size(), 10u);
    EXPECT_EQ(g.GADEBUG, "off");
  }

  // Banners: every download ended, well or not, and each widget has what arrived.
  EXPECT_EQ(g.BannersToShow, e.bannersToShow);
  EXPECT_EQ(g.BannerList.size(), static_cast<std::size_t>(e.bannersToShow));
  EXPECT_EQ(g.bannersLoaded, e.bannersToShow);
  std::string pictures;
  for (const engine::Image* image : g.serverImages) pictures += image->sprite ? 'Y' : '-';
  if (e.pictures) {
    EXPECT_EQ(pictures, e.pictures);
  }
  if (e.pictures && std::string(e.pictures) == kPictureLost.pictures) {
    EXPECT_TRUE(r.Logged("Banner Load Null " + r.site.server.Url(ContentSite::PicturePath(1))));
  }

  // Every request ended with its line; the faulted one's tells what happened.
  const std::string faulted = row.path == "dead-host" ? r.deadHost->Url(kAdminUrl)
                              : row.path.empty()      ? std::string()
                                                      : r.site.server.Url(row.path);
  bool seen = false;
  for (const auto& l : r.trace.Of("http")) {
    ASSERT_TRUE(l["url"].is_string() && l["status"].is_number_integer() && l["error"].is_string()) << l.dump();
    if (faulted.empty() || l["url"] != faulted) continue;
    seen = true;
    EXPECT_EQ(l["status"].get<int>(), row.status) << l.dump();
    const std::string error = l["error"];
    if (*row.error == '\0')
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(row.error), std::string::npos) << error;
  }
  if (!faulted.empty()) {
    EXPECT_TRUE(seen) << "no http line for " << faulted;
  }

  if (e.warning) {
    EXPECT_TRUE(r.Warned(e.warning)) << e.warning;
  }
  if (row.more) row.more(r);
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerFaults, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FaultRow>& row) { return std::string(row.param.name); });

}  // namespace
