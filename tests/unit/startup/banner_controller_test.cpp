// The banners of the menus, against a real launch: the loading scene on the headless engine
// fetches an admin file with banners and results banners, and their pictures, from a server on
// 127.0.0.1; the stand-in game scene holds the banner component with its two widgets, as the
// menus do. Links go through the engine's link opener to the headless platform, reports through
// both analytics sinks; the trace shows both.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/net/link_policy.hpp"
#include "engine/ui/image.hpp"
#include "scenes/scene_catalog.hpp"
#include "startup/server_controller.hpp"
#include "support/content_server.hpp"
#include "support/content_site.hpp"
#include "support/launch_fixture.hpp"
#include "support/telemetry_world.hpp"
#include "ui/banner_controller.hpp"

namespace {

using nlohmann::json;
using startup_test::Launch;
using testing_support::ContentServer;
using testing_support::ContentSite;
using testing_support::LogCapture;
using testing_support::TraceLog;

// Banner pictures are 8 + N pixels wide (the content site's), results pictures 20 + N, and the
// widgets' own pictures 2 (main) and 3 (results): the width of what a widget shows tells where
// it came from.
constexpr int kBannerWidth = 8;
constexpr int kResultsWidth = 20;
constexpr int kMainOwnWidth = 2;
constexpr int kResultsOwnWidth = 3;

std::string ResultsPicturePath(int i) { return "/results/" + std::to_string(i) + ".png"; }
std::string BannerLink(int i, bool tv) {
  return std::string(tv ? "https://tv.store.example/game" : "https://store.example/game") + std::to_string(i);
}
std::string ResultsLink(int i, bool tv) {
  return std::string(tv ? "https://tv.store.example/results" : "https://store.example/results") + std::to_string(i);
}

std::shared_ptr<const engine::Picture> ScenePicture(int width) {
  auto p = std::make_shared<engine::Picture>();
  p->width = width;
  p->height = 1;
  p->rgba.assign(static_cast<std::size_t>(width) * 4, 0xFF);
  return p;
}

int Width(const engine::Image* image) { return image && image->sprite ? image->sprite->width : -1; }

struct BannerSetup {
  int banners = 3;
  std::string toShow = "3";
  int results = 3;
  bool firetv = false;
  // Last changes to the admin file's "Ads" entry and to what the server answers.
  std::function<void(json& ads, ContentServer& server)> edit = nullptr;
};

// A launch that has reached the game scene with every picture download ended; the game scene
// holds the banner component with a main banner and a results banner, each showing the
// scene's own picture until the component changes it.
class Menus {
 public:
  explicit Menus(BannerSetup setup = {}) : site(setup.banners, setup.toShow), setup_(std::move(setup)) {
    json admin = json::parse(testing_support::AdminJson(site.server, setup_.banners, setup_.toShow));
    json& ads = admin["Features"][0]["Ads"][0];
    ads["ResultsBanners"] = json::array();
    for (int i = 0; i < setup_.results; ++i) {
      ads["ResultsBanners"].push_back({{"bannerurl", ResultsLink(i, false)},
                                       {"bannerTVurl", ResultsLink(i, true)},
                                       {"imageurl", site.server.Url(ResultsPicturePath(i))}});
      site.server.Set(ResultsPicturePath(i), testing_support::PngBytes(kResultsWidth + i, 4), "image/png");
    }
    if (setup_.edit) setup_.edit(ads, site.server);
    site.server.Set(ContentServer::AdminPath(), admin.dump(2), "application/json");
    site.Use(launch);
    launch.SceneValue("duration", "0");
    if (setup_.firetv) launch.SceneValue("FIRETV", "true");
    launch.gameScene = [this](engine::World& w) { BuildMenus(w); };
  }

  // Runs the launch into the game scene, until every results picture has arrived or failed and
  // the banner component has had its first frame.
  void Open() {
    launch.Start();
    ASSERT_TRUE(launch.RunUntil([&] { return launch.lastScene == game::kGameSceneName && controller; }, 30))
        << "the game scene never came";
    ASSERT_TRUE(launch.RunUntil([&] { return ResultsEnded() == setup_.results; }, 30))
        << "results pictures still loading";
    launch.Frame();
    ASSERT_EQ(game::BannerController::Instance(), controller);
  }

  // Loads the game scene again, as after every run, and runs its first frame.
  void ReloadGameScene() {
    const int before = loads;
    launch.engine().scenes().RequestLoad(game::kGameSceneName);
    ASSERT_TRUE(launch.RunUntil([&] { return loads > before; }, 10));
    launch.Frame();
  }

  int ResultsEnded() const {
    // "ResultsBanner Load <url>" or "ResultsBanner Load Null <url>", one per download.
    return static_cast<int>(log.TextsStartingWith("ResultsBanner Load ").size());
  }

  game::GlobalVars& g() { return *launch.g(); }
  const game::ServerController& server() const { return *game::ServerController::Instance(); }
  bool Warned(const std::string& text) const {
    for (const auto& l : log.Lines())
      if (l.level == engine::LogLevel::Warning && l.text == text) return true;
    return false;
  }

  ContentSite site;
  TraceLog trace{true};
  LogCapture log;
  Launch launch;
  const std::shared_ptr<const engine::Picture> mainOwn = ScenePicture(kMainOwnWidth);
  const std::shared_ptr<const engine::Picture> resultsOwn = ScenePicture(kResultsOwnWidth);
  game::BannerController* controller = nullptr;
  engine::Image* mainBanner = nullptr;
  engine::Image* resultsBanner = nullptr;
  int loads = 0;

 private:
  void BuildMenus(engine::World& w) {
    auto& object = w.CreateObject("BannerController");
    mainBanner = &w.CreateObject("MainBannerImage", &object).AddComponent<engine::Image>();
    mainBanner->sprite = mainOwn;
    resultsBanner = &w.CreateObject("ResultsBannerImage", &object).AddComponent<engine::Image>();
    resultsBanner->sprite = resultsOwn;
    controller = &object.AddComponent<game::BannerController>();
    controller->MainBanner = mainBanner;
    controller->ResultsBanner = resultsBanner;
    ++loads;
  }

  BannerSetup setup_;
};

// What one press did: the links the platform was asked to open and the trace lines of links,
// reports and attribution, in order.
struct Press {
  std::vector<std::string> opened;
  std::vector<json> lines;
};

Press Observe(Menus& m, const std::function<void()>& press) {
  m.trace.Clear();
  m.launch.platform().openedUrls.clear();
  press();
  Press out;
  out.opened = m.launch.platform().openedUrls;
  for (auto& l : m.trace.Lines())
    if (l["kind"] == "url" || l["kind"] == "report" || l["kind"] == "attribution") out.lines.push_back(l);
  return out;
}

// The press opened (or refused) `link` once, then reported `name` to the Google Analytics sink
// (with its attribution) and then to the Firebase sink.
void ExpectPress(const Press& p, const std::string& link, bool opened, const std::string& name, const char* slot) {
  EXPECT_EQ(p.opened, opened ? std::vector<std::string>{link} : std::vector<std::string>{});
  ASSERT_EQ(p.lines.size(), 4u);
  EXPECT_EQ(p.lines[0]["kind"], "url");
  EXPECT_EQ(p.lines[0]["url"], link);
  EXPECT_EQ(p.lines[0]["opened"], opened);
  for (const auto& [at, sink] : {std::pair{1, "ga"}, std::pair{3, "fb"}}) {
    const json& r = p.lines[static_cast<std::size_t>(at)];
    EXPECT_EQ(r["kind"], "report") << r.dump();
    EXPECT_EQ(r["sink"], sink);
    EXPECT_EQ(r["type"], "event");
    EXPECT_EQ(r["name"], name);
    EXPECT_EQ(r["param"], "New Player");  // the first launch
    EXPECT_EQ(r["value"], "Total plays: 0");
  }
  EXPECT_EQ(p.lines[2]["kind"], "attribution");
  EXPECT_EQ(p.lines[2]["slot"], slot);
}

// ---------------------------------------------------------------------------------------------
// Showing and moving on.

struct RotationRow {
  const char* name;
  int banners;
  const char* toShow;
  int results;
  // thisAd and thisAdResults after the start and after each rotateAd.
  std::vector<std::pair<int, int>> steps;
  bool resultsPicturesFail = false;  // every results picture answers 404
};

void PrintTo(const RotationRow& row, std::ostream* os) { *os << row.name; }

const RotationRow kRotations[] = {
    {"ThreeBannersThreeResults", 3, "3", 3, {{0, 0}, {1, 1}, {2, 2}, {0, 0}, {1, 1}}},
    {"TwoOfThreeBannersThreeResults", 3, "2", 3, {{0, 0}, {1, 1}, {0, 2}, {1, 0}, {0, 1}}},
    {"FourBannersOneResult", 4, "4", 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}},
    {"NoResultsBanners", 3, "3", 0, {{0, 0}, {1, 0}, {2, 0}, {0, 0}}},
    {"NoBannersToShow", 3, "0", 2, {{0, 0}, {0, 1}, {0, 0}, {0, 1}}},
    {"NothingAtAll", 0, "0", 0, {{0, 0}, {0, 0}, {0, 0}}},
    {"EveryResultsPictureFailed", 3, "3", 2, {{0, 0}, {1, 1}, {2, 0}, {0, 1}}, true},
};

class Rotation : public ::testing::TestWithParam<RotationRow> {};

TEST_P(Rotation, StartShowsBannerThisAdAndRotateAdStepsBothBannersAndWraps) {
  const RotationRow& row = GetParam();
  BannerSetup s{row.banners, row.toShow, row.results};
  if (row.resultsPicturesFail)
    s.edit = [&row](json&, ContentServer& server) {
      for (int i = 0; i < row.results; ++i)
        server.Set(ResultsPicturePath(i), {404, "gone", "text/plain", ContentServer::Mode::Body});
    };
  Menus m(s);
  ASSERT_NO_FATAL_FAILURE(m.Open());
  game::GlobalVars& g = m.g();
  ASSERT_EQ(g.BannersToShow, std::stoi(row.toShow));
  ASSERT_EQ(g.ResultsBannerList.size(), static_cast<std::size_t>(row.results));
  const int arrived = row.resultsPicturesFail ? 0 : row.results;
  ASSERT_EQ(g.serverResultsImages.size(), static_cast<std::size_t>(arrived));
  // Every results picture is recorded with the entry it came from, whatever order they came in.
  std::vector<int> sources = m.g().resultsImageSources;
  ASSERT_EQ(sources.size(), g.serverResultsImages.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    EXPECT_EQ(g.serverResultsImages[i]->width, kResultsWidth + sources[i]) << i;
  std::sort(sources.begin(), sources.end());
  for (int i = 0; i < arrived; ++i) EXPECT_EQ(sources[static_cast<std::size_t>(i)], i);

  for (std::size_t step = 0; step < row.steps.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step > 0) m.controller->rotateAd();
    const auto [ad, adResults] = row.steps[step];
    EXPECT_EQ(g.thisAd, ad);
    EXPECT_EQ(g.thisAdResults, adResults);
    // The main banner: picture thisAd, or its own when there are no banners.
    if (g.BannersToShow > 0) {
      EXPECT_EQ(m.mainBanner->sprite, g.serverImages[static_cast<std::size_t>(ad)]->sprite);
      EXPECT_EQ(Width(m.mainBanner), kBannerWidth + ad);
    } else {
      EXPECT_EQ(m.mainBanner->sprite, m.mainOwn);
    }
    // The results banner: its own picture until the first rotateAd, then picture thisAdResults
    // when there is one.
    if (step == 0 || arrived == 0) {
      EXPECT_EQ(m.resultsBanner->sprite, m.resultsOwn);
      EXPECT_EQ(m.controller->shownResultsBanner(), -1);
    } else {
      const auto at = static_cast<std::size_t>(adResults);
      EXPECT_EQ(m.resultsBanner->sprite, g.serverResultsImages[at]);
      EXPECT_EQ(m.controller->shownResultsBanner(), m.g().resultsImageSources[at]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, Rotation, ::testing::ValuesIn(kRotations),
                         [](const ::testing::TestParamInfo<RotationRow>& row) { return std::string(row.param.name); });

TEST(Banners, TheBannerPositionCarriesOverASceneReload) {
  Menus m;
  ASSERT_NO_FATAL_FAILURE(m.Open());
  m.controller->rotateAd();
  m.controller->rotateAd();
  ASSERT_EQ(m.g().thisAd, 2);
  ASSERT_EQ(m.g().thisAdResults, 2);

  ASSERT_NO_FATAL_FAILURE(m.ReloadGameScene());
  ASSERT_EQ(m.loads, 2);
  EXPECT_EQ(game::BannerController::Instance(), m.controller);
  // The new scene's main banner starts on the current banner; its results banner shows its
  // own picture until it is moved on, and its press falls back to the main banner's link.
  EXPECT_EQ(Width(m.mainBanner), kBannerWidth + 2);
  EXPECT_EQ(m.resultsBanner->sprite, m.resultsOwn);
  EXPECT_EQ(m.controller->shownResultsBanner(), -1);
  ExpectPress(Observe(m, [&] { m.controller->ResultsBannerClick(); }), BannerLink(2, false), true,
              "Results Banner Selected: " + BannerLink(2, false), "ADJUSTRESULTSBANNER");

  m.controller->rotateAd();
  EXPECT_EQ(m.g().thisAd, 0);
  EXPECT_EQ(m.g().thisAdResults, 0);
  EXPECT_EQ(Width(m.mainBanner), kBannerWidth);
  EXPECT_EQ(m.resultsBanner->sprite, m.g().serverResultsImages[0]);
}

// A banner whose picture failed shows the widget's own picture, never the previous banner's
// (whose game its press would not open); a results banner with no picture for its position
// keeps the picture it shows, and its press keeps opening that picture's link.
TEST(Banners, AFailedPictureLeavesTheWidgetsOwnPicture) {
  BannerSetup s;
  s.edit = [](json&, ContentServer& server) {
    server.Set(ContentSite::PicturePath(1), {404, "gone", "text/plain", ContentServer::Mode::Body});
    server.Set(ResultsPicturePath(1), {404, "gone", "text/plain", ContentServer::Mode::Body});
  };
  Menus m(s);
  ASSERT_NO_FATAL_FAILURE(m.Open());
  game::GlobalVars& g = m.g();
  EXPECT_EQ(g.bannersLoaded, 3);
  EXPECT_FALSE(g.serverImages[1]->sprite);
  EXPECT_TRUE(m.Warned("Banner Load Null " + m.site.server.Url(ContentSite::PicturePath(1))));
  EXPECT_TRUE(m.Warned("ResultsBanner Load Null " + m.site.server.Url(ResultsPicturePath(1))));
  ASSERT_EQ(g.serverResultsImages.size(), 2u);
  std::vector<int> sources = m.g().resultsImageSources;
  std::sort(sources.begin(), sources.end());
  EXPECT_EQ(sources, (std::vector<int>{0, 2}));

  EXPECT_EQ(Width(m.mainBanner), kBannerWidth);
  m.controller->rotateAd();  // banner 1: no picture
  EXPECT_EQ(g.thisAd, 1);
  EXPECT_EQ(m.mainBanner->sprite, m.mainOwn);
  ExpectPress(Observe(m, [&] { m.controller->MainBannerClick(); }), BannerLink(1, false), true,
              "Main Banner Selected: " + BannerLink(1, false), "ADJUSTMAINBANNER");
  EXPECT_EQ(m.resultsBanner->sprite, g.serverResultsImages[1]);
  const int shownAtOne = m.g().resultsImageSources[1];
  EXPECT_EQ(m.controller->shownResultsBanner(), shownAtOne);

  m.controller->rotateAd();  // banner 2; results position 2 has no picture
  EXPECT_EQ(Width(m.mainBanner), kBannerWidth + 2);
  EXPECT_EQ(g.thisAdResults, 2);
  EXPECT_EQ(m.resultsBanner->sprite, g.serverResultsImages[1]);
  EXPECT_EQ(m.controller->shownResultsBanner(), shownAtOne);
  ExpectPress(Observe(m, [&] { m.controller->ResultsBannerClick(); }), ResultsLink(shownAtOne, false), true,
              "Results Banner Selected: " + ResultsLink(shownAtOne, false), "ADJUSTRESULTSBANNER");

  m.controller->rotateAd();  // back to the first of both
  EXPECT_EQ(Width(m.mainBanner), kBannerWidth);
  EXPECT_EQ(m.resultsBanner->sprite, g.serverResultsImages[0]);
}

// Every cross-promotion picture failing: the main banner never leaves its own picture.
TEST(Banners, WithEveryPictureFailedTheWidgetsKeepTheirOwnPictures) {
  BannerSetup none;
  none.results = 0;
  none.edit = [](json&, ContentServer& server) {
    for (int i = 0; i < 3; ++i)
      server.Set(ContentSite::PicturePath(i), {500, "", "text/plain", ContentServer::Mode::Body});
  };
  Menus dark(none);
  ASSERT_NO_FATAL_FAILURE(dark.Open());
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(dark.mainBanner->sprite, dark.mainOwn) << step;
    EXPECT_EQ(dark.resultsBanner->sprite, dark.resultsOwn) << step;
    dark.controller->rotateAd();
  }
}

// ---------------------------------------------------------------------------------------------
// Presses.

enum class Do { Rotate, Banner, Main, Results };
// Which link a press opens: a cross-promotion banner's, or the results entry whose picture
// the results banner shows.
enum class LinkOf { Banner, ShownResults };

struct PressRow {
  const char* what;
  Do action;
  int index;  // OnBannerClicked's argument; the expected banner for LinkOf::Banner
  LinkOf link;
};

// One launch, one press after another; the state carries over from row to row.
const PressRow kPresses[] = {
    {"more-games banner 0", Do::Banner, 0, LinkOf::Banner},
    {"more-games banner 2", Do::Banner, 2, LinkOf::Banner},
    {"main banner 0", Do::Main, 0, LinkOf::Banner},
    {"results banner before any results picture shows", Do::Results, 0, LinkOf::Banner},
    {"", Do::Rotate, 0, LinkOf::Banner},
    {"main banner 1", Do::Main, 1, LinkOf::Banner},
    {"results banner showing a results picture", Do::Results, 0, LinkOf::ShownResults},
    {"more-games banner 1", Do::Banner, 1, LinkOf::Banner},
    {"", Do::Rotate, 0, LinkOf::Banner},
    {"", Do::Rotate, 0, LinkOf::Banner},
    {"main banner 0 after wrapping", Do::Main, 0, LinkOf::Banner},
    {"results banner after wrapping", Do::Results, 0, LinkOf::ShownResults},
};

TEST(Banners, EachPressOpensItsLinkOnceThenReportsToBothSinks) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "television build" : "phone build");
    BannerSetup s;
    s.firetv = tv;
    Menus m(s);
    ASSERT_NO_FATAL_FAILURE(m.Open());
    for (const PressRow& row : kPresses) {
      if (row.action == Do::Rotate) {
        m.controller->rotateAd();
        continue;
      }
      SCOPED_TRACE(row.what);
      std::string link;
      if (row.link == LinkOf::Banner) {
        link = BannerLink(row.index, tv);
      } else {
        const int shown = m.controller->shownResultsBanner();
        ASSERT_GE(shown, 0);
        // The link belongs to the picture shown.
        EXPECT_EQ(Width(m.resultsBanner), kResultsWidth + shown);
        link = ResultsLink(shown, tv);
      }
      switch (row.action) {
        case Do::Banner:
          ExpectPress(Observe(m, [&] { m.controller->OnBannerClicked(row.index); }), link, true,
                      "More Games Banner " + std::to_string(row.index) + " " + link, "ADJUSTMOREGAMESBANNER");
          break;
        case Do::Main:
          ASSERT_EQ(m.g().thisAd, row.index);
          ExpectPress(Observe(m, [&] { m.controller->MainBannerClick(); }), link, true, "Main Banner Selected: " + link,
                      "ADJUSTMAINBANNER");
          break;
        case Do::Results:
          ExpectPress(Observe(m, [&] { m.controller->ResultsBannerClick(); }), link, true,
                      "Results Banner Selected: " + link, "ADJUSTRESULTSBANNER");
          break;
        case Do::Rotate: break;
      }
    }
  }
}

TEST(Banners, OpenUrlOpensABannersLinkWithoutAReport) {
  Menus m;
  ASSERT_NO_FATAL_FAILURE(m.Open());
  m.controller->rotateAd();
  Press p = Observe(m, [&] { m.controller->OpenURL(); });
  EXPECT_EQ(p.opened, (std::vector<std::string>{BannerLink(1, false)}));
  ASSERT_EQ(p.lines.size(), 1u);
  EXPECT_EQ(p.lines[0]["kind"], "url");

  std::string returned;
  p = Observe(m, [&] { returned = m.controller->OpenURL(2); });
  EXPECT_EQ(returned, BannerLink(2, false));
  EXPECT_EQ(p.opened, (std::vector<std::string>{BannerLink(2, false)}));

  // No such banner: nothing is opened or traced, and the answer is empty.
  for (int ad : {-1, 3, 1000}) {
    SCOPED_TRACE(ad);
    p = Observe(m, [&] { returned = m.controller->OpenURL(ad); });
    EXPECT_EQ(returned, "");
    EXPECT_TRUE(p.opened.empty());
    EXPECT_TRUE(p.lines.empty());
    EXPECT_TRUE(m.Warned("No banner " + std::to_string(ad) + " to open"));
  }
}

// The more-games screen asking for a banner the admin file did not give opens nothing; the
// press is still reported, with no link.
TEST(Banners, APressOnABannerThatIsNotThereOpensNothing) {
  BannerSetup s;
  s.toShow = "2";
  Menus m(s);
  ASSERT_NO_FATAL_FAILURE(m.Open());
  for (int index : {2, -1}) {
    SCOPED_TRACE(index);
    const Press p = Observe(m, [&] { m.controller->OnBannerClicked(index); });
    EXPECT_TRUE(p.opened.empty());
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0]["sink"], "ga");
    EXPECT_EQ(p.lines[0]["name"], "More Games Banner " + std::to_string(index) + " ");
    EXPECT_EQ(p.lines[2]["sink"], "fb");
    EXPECT_TRUE(m.Warned("No banner " + std::to_string(index) + " to open"));
  }
}

// ---------------------------------------------------------------------------------------------
// Results banners arrive in their own order.

// Results entry 0's picture is slow, entry 1's fails and entry 2's is quick: the pictures
// arrive as entry 2's, then entry 0's. Each press on the results banner opens the link of the
// entry whose picture it shows.
TEST(Banners, TheResultsBannerOpensTheLinkOfThePictureItShows) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "television build" : "phone build");
    BannerSetup s;
    s.firetv = tv;
    s.edit = [](json&, ContentServer& server) {
      server.Set(ResultsPicturePath(1), {404, "gone", "text/plain", ContentServer::Mode::Body});
    };
    Menus m(s);
    // Entry 0's picture is answered once the game has taken entry 2's, however long that takes
    // on a busy machine; held at most 2.5 s, short of the picture download's own limit of 3 s
    // without a byte.
    ContentServer::Route slow{200, testing_support::PngBytes(kResultsWidth + 0, 4), "image/png",
                              ContentServer::Mode::Body};
    const std::string quick = "ResultsBanner Load " + m.site.server.Url(ResultsPicturePath(2));
    slow.holdUntil = [&m, quick] { return !m.log.TextsStartingWith(quick).empty(); };
    slow.holdAtMost = std::chrono::milliseconds(2500);
    m.site.server.Set(ResultsPicturePath(0), slow);
    ASSERT_NO_FATAL_FAILURE(m.Open());
    game::GlobalVars& g = m.g();
    ASSERT_EQ(m.g().resultsImageSources, (std::vector<int>{2, 0}));
    ASSERT_EQ(g.serverResultsImages.size(), 2u);
    EXPECT_EQ(g.serverResultsImages[0]->width, kResultsWidth + 2);
    EXPECT_EQ(g.serverResultsImages[1]->width, kResultsWidth + 0);

    struct Step {
      int thisAdResults;
      int shownWidth;  // of the results banner
      std::string link;
    };
    const Step steps[] = {
        {0, kResultsOwnWidth, BannerLink(0, tv)},    // no results picture yet: the main banner's
        {1, kResultsWidth + 0, ResultsLink(0, tv)},  // position 1 holds entry 0's picture
        {2, kResultsWidth + 0, ResultsLink(0, tv)},  // no picture at 2: entry 0's stays
        {0, kResultsWidth + 2, ResultsLink(2, tv)},  // position 0 holds entry 2's picture
        {1, kResultsWidth + 0, ResultsLink(0, tv)},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      if (i > 0) m.controller->rotateAd();
      EXPECT_EQ(g.thisAdResults, steps[i].thisAdResults);
      EXPECT_EQ(Width(m.resultsBanner), steps[i].shownWidth);
      ExpectPress(Observe(m, [&] { m.controller->ResultsBannerClick(); }), steps[i].link, true,
                  "Results Banner Selected: " + steps[i].link, "ADJUSTRESULTSBANNER");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Links that are not plain web links.

struct BadLinkRow {
  const char* name;
  std::string link;
  bool tv;  // the bad link is the television link (the phone link is a good one) and the build a TV build
};

void PrintTo(const BadLinkRow& row, std::ostream* os) { *os << row.name; }

const BadLinkRow kBadLinks[] = {
    {"Javascript", "javascript:alert(document.cookie)", false},
    {"File", "file:///etc/passwd", false},
    {"HttpWithNoHost", "http://", false},
    {"HttpsWithEmptyHost", "https:///store.example/game", false},
    {"Space", "https://store.example/a game", false},
    {"LeadingSpace", " https://store.example/game", false},
    {"Newline", "https://store.example/game\nhttps://elsewhere.example/", false},
    {"ControlCharacter", std::string("https://store.example/\x07game"), false},
    {"UserPart", "https://player@store.example/game", false},
    {"Backslash", "https://store.example\\@elsewhere.example/", false},
    {"StoreScheme", "market://details?id=com.other.game", false},
    {"OptionLike", "--new-window", false},
    {"Empty", "", false},
    {"TelevisionLinkJavascript", "javascript:alert(1)", true},
    {"TelevisionLinkFile", "file:///etc/passwd", true},
};

class BadLinks : public ::testing::TestWithParam<BadLinkRow> {};

TEST_P(BadLinks, AreRefusedWithAWarningAndThePressIsStillReported) {
  const BadLinkRow& row = GetParam();
  BannerSetup s;
  s.banners = 1;
  s.toShow = "1";
  s.results = 1;
  s.firetv = row.tv;
  s.edit = [&row](json& ads, ContentServer&) {
    const char* member = row.tv ? "bannerTVurl" : "bannerurl";
    ads["Banners"][0][member] = row.link;
    ads["ResultsBanners"][0][member] = row.link;
  };
  Menus m(s);
  ASSERT_NO_FATAL_FAILURE(m.Open());
  ASSERT_EQ(m.g().BannerList[0].bannerURL, row.link);
  const std::string warning =
      "Refused to open a link that is not a plain http(s) URL: " + engine::PrintableUrl(row.link);

  ExpectPress(Observe(m, [&] { m.controller->MainBannerClick(); }), row.link, false,
              "Main Banner Selected: " + row.link, "ADJUSTMAINBANNER");
  ExpectPress(Observe(m, [&] { m.controller->OnBannerClicked(0); }), row.link, false, "More Games Banner 0 " + row.link,
              "ADJUSTMOREGAMESBANNER");
  m.controller->rotateAd();
  ASSERT_EQ(m.controller->shownResultsBanner(), 0);
  ExpectPress(Observe(m, [&] { m.controller->ResultsBannerClick(); }), row.link, false,
              "Results Banner Selected: " + row.link, "ADJUSTRESULTSBANNER");
  EXPECT_TRUE(m.Warned(warning)) << warning;
  // A warning is one line, whatever the link holds.
  for (const auto& l : m.log.Lines())
    if (l.level == engine::LogLevel::Warning) {
      EXPECT_EQ(l.text.find('\n'), std::string::npos) << l.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadLinks, ::testing::ValuesIn(kBadLinks),
                         [](const ::testing::TestParamInfo<BadLinkRow>& row) { return std::string(row.param.name); });

}  // namespace
