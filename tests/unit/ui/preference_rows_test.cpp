// The settings rows beyond sound and music on/off, pressed, dragged and stepped as a player
// would on the real game scene: the volumes, reduce motion, larger text and usage reports; the
// statistics screen; and the first launch's usage-report question against a collector on
// 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/build_settings.hpp"
#include "core/player_preferences.hpp"
#include "core/run_statistics.hpp"
#include "core/settings_keys.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"
#include "support/analytics_collector.hpp"
#include "support/menu_fixture.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/analytics_consent.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "util/captions.hpp"

using namespace menu_test;
using game::PlayerPreferences;
namespace keys = game::keys;

namespace {

using namespace std::chrono_literals;

// The ASSERT macros return from this helper only, so after a failed press the calling test is
// marked as failed but still runs on.
void OpenSettings(MenuFixture& f) {
  ASSERT_TRUE(f.PressButton("Settings"));
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Settings));
}

// The display point at `share` (0 left end, 1 right end) along a slider's track.
engine::Vec2 AlongTrack(MenuFixture& f, const std::string& slider, float share) {
  // The track is a separate object named after its slider: "MusicVolume" has "MusicVolumeTrack".
  const engine::GameObject* track = f.Object(slider + "Track");
  // GoogleTest's fatal ASSERT macros need a function returning void; this one returns a point, so
  // it uses the EXPECT forms.
  EXPECT_NE(track, nullptr);
  const auto rect = engine::UiLayout::ScreenRect(*track, f.h.platform().DisplaySize());
  EXPECT_TRUE(rect.has_value());
  // A track starting at x 100 and 400 wide puts a share of 0.71 at 100 + 284 = 384. The y is the
  // middle of the track, so the pointer is on it whatever its height.
  return {rect->min.x + rect->size.x * share, rect->center().y};
}

// A pointer pressed at `from`, moved to `to` over a few frames, and let go there.
void Drag(MenuFixture& f, engine::Vec2 from, engine::Vec2 to) {
  // Press, moves and release each get a frame of their own, so the slider meets them one after
  // another as it would from a real pointer.
  f.h.platform().QueueInput([from](engine::InputState& in) { game::menu_driver::PointerDown(in, from, false); });
  f.h.Frame();
  // The moves land at one third, two thirds and the full way, so the pointer is already at `to`
  // before it is let go there. With `from` equal to `to` all of them stay on the spot, which makes
  // this a plain press of five frames.
  for (int i = 1; i <= 3; ++i) {
    const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / 3.0f);
    f.h.platform().QueueInput([at](engine::InputState& in) {
      in.mouseHeld = true;
      in.mousePosition = at;
    });
    f.h.Frame();
  }
  f.h.platform().QueueInput([to](engine::InputState& in) { game::menu_driver::PointerUp(in, to, false); });
  f.h.Frame();
}

// One call is one navigation step in one frame; several steps take several calls.
void Key(MenuFixture& f, engine::NavDirection d) {
  f.h.platform().QueueInput([d](engine::InputState& in) { in.navigate = d; });
  f.h.Frame();
}

// Keeps the order in which the reports were made and drops the others, such as screen reports, so
// a test can compare the whole list, "ga" entry before "fb" entry.
std::vector<std::string> SettingReports(const MenuFixture& f, std::size_t from) {
  std::vector<std::string> out;
  for (const std::string& r : f.ReportsSince(from))
    if (r.find("Setting Changed") != std::string::npos) out.push_back(r);
  return out;
}

std::string TextOf(const MenuFixture& f, const std::string& object) {
  const engine::GameObject* o = f.Object(object);
  const auto* t = o ? o->GetComponentInChildren<engine::Text>() : nullptr;
  return t ? t->text : "<none>";
}

// `slider` is the name the other object names are built from, with "Track" and "Value" added;
// `expected` is in percent, while `share` runs from 0 to 1.
struct PressCase {
  const char* slider;
  float share;  // where along the track
  int expected;
};

class VolumePress : public testing::TestWithParam<PressCase> {};

// Follows one press through everything it should touch: the preference in memory, the stored
// value, the label beside the slider and the reports to both sinks. Each row launches its own
// game, so it starts from the default of 100.
TEST_P(VolumePress, APressSetsTheVolumeWhereItLandsInStepsAndStoresIt) {
  const PressCase& c = GetParam();
  MenuFixture f;
  f.Launch();
  OpenSettings(f);
  const std::size_t from = f.Mark();
  const engine::Vec2 at = AlongTrack(f, c.slider, c.share);
  // The same point twice is a press without movement.
  Drag(f, at, at);
  // The name is a C string, so it is wrapped in std::string to compare the characters and not the
  // addresses.
  const bool music = std::string(c.slider) == "MusicVolume";
  EXPECT_EQ(music ? PlayerPreferences::MusicVolume() : PlayerPreferences::EffectsVolume(), c.expected);
  // The fallback of 100 matches only the row that expects 100. In the other rows a volume that was
  // set but not stored would read as 100 and fail.
  auto& store = f.h.engine().store();
  // (Unchanged, nothing is written: the default is what the game reads.)
  EXPECT_EQ(store.GetInt(music ? keys::kMusicVolume : keys::kEffectsVolume, 100), c.expected);
  EXPECT_EQ(TextOf(f, std::string(c.slider) + "Value"), std::to_string(c.expected) + " %");
  const std::string name = music ? "Music Volume " : "Effects Volume ";
  const std::vector<std::string> reports = SettingReports(f, from);
  // A press at the right end leaves the volume at its starting value, so this row checks that
  // pressing alone, without a change, is not reported.
  if (c.expected == 100)
    EXPECT_TRUE(reports.empty()) << "no change, nothing to report";
  else
    EXPECT_EQ(reports, (std::vector<std::string>{"ga event Setting Changed: " + name + std::to_string(c.expected),
                                                 "fb event Setting Changed: " + name + std::to_string(c.expected)}));
}

// The shares between two steps show the snapping to tens: 0.71 becomes 70, 0.34 becomes 30 and
// 0.04 becomes 0. Both ends of the track are covered as well.
INSTANTIATE_TEST_SUITE_P(Table, VolumePress,
                         testing::Values(PressCase{"MusicVolume", 0.0f, 0}, PressCase{"MusicVolume", 0.71f, 70},
                                         PressCase{"MusicVolume", 0.34f, 30}, PressCase{"MusicVolume", 1.0f, 100},
                                         PressCase{"EffectsVolume", 0.5f, 50}, PressCase{"EffectsVolume", 0.04f, 0}),
                         [](const testing::TestParamInfo<PressCase>& row) {
                           // Gives names such as MusicVolumeAt70. GoogleTest needs them unique
                           // within the suite, so a second row with the same slider and the same
                           // expected volume would clash.
                           return std::string(row.param.slider) + "At" + std::to_string(row.param.expected);
                         });

TEST(VolumeSlider, ADragFollowsThePointerAndIsReportedOnceWhenLetGo) {
  MenuFixture f;
  f.Launch();
  OpenSettings(f);
  const std::size_t from = f.Mark();
  // The pointer passes shares of about 0.73 and 0.47 on its way to 0.2, so the volume changes
  // several times. The single report for each sink therefore has to come from the release and not
  // from each change.
  Drag(f, AlongTrack(f, "MusicVolume", 1.0f), AlongTrack(f, "MusicVolume", 0.2f));
  EXPECT_EQ(PlayerPreferences::MusicVolume(), 20);
  EXPECT_EQ(SettingReports(f, from), (std::vector<std::string>{"ga event Setting Changed: Music Volume 20",
                                                               "fb event Setting Changed: Music Volume 20"}));
  // The whole drag took the store's value along with it, ending at 20.
  EXPECT_EQ(f.h.engine().store().GetInt(keys::kMusicVolume, -1), 20);
}

TEST(VolumeSlider, LeftAndRightStepTheFocusedVolumeUpAndDownStayingInside) {
  MenuFixture f;
  f.Launch();
  OpenSettings(f);
  // Focus is put on the slider directly, so the test does not depend on where the row stands among
  // the others.
  engine::EventSystem::current()->SetSelectedGameObject(f.Object("EffectsVolume"));
  Key(f, engine::NavDirection::Right);
  EXPECT_EQ(PlayerPreferences::EffectsVolume(), 100) << "already at the top";
  // Steps of ten: 100, 90, 80, 70.
  for (int i = 0; i < 3; ++i) Key(f, engine::NavDirection::Left);
  EXPECT_EQ(PlayerPreferences::EffectsVolume(), 70);
  EXPECT_EQ(f.Focused(), "EffectsVolume") << "left and right step the value, the focus stays";
  // Seven steps would reach 0 from 70; the other five push against the lower end.
  for (int i = 0; i < 12; ++i) Key(f, engine::NavDirection::Left);
  EXPECT_EQ(PlayerPreferences::EffectsVolume(), 0);
  // One step back up gives 10 at once, so the extra steps to the left were not counted below 0.
  Key(f, engine::NavDirection::Right);
  EXPECT_EQ(PlayerPreferences::EffectsVolume(), 10);
  Key(f, engine::NavDirection::Down);
  EXPECT_NE(f.Focused(), "EffectsVolume") << "up and down still move the focus on";
}

TEST(VolumeSlider, TheStoredVolumeShowsOnTheSliderAtLaunch) {
  MenuFixture f;
  // Written before the launch, so the slider and its label can only get 40 by reading the store
  // while the menu is built.
  f.h.engine().store().SetInt(keys::kMusicVolume, 40);
  f.Launch();
  EXPECT_EQ(f.ui()->Prefs.musicVolume->value(), 40);
  EXPECT_EQ(TextOf(f, "MusicVolumeValue"), "40 %");
}

TEST(ComfortRows, ReduceMotionAndLargerTextSwitchStoreAndReport) {
  MenuFixture f;
  f.Launch();
  OpenSettings(f);
  std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("ReduceMotion"));
  EXPECT_TRUE(PlayerPreferences::ReduceMotion());
  EXPECT_TRUE(f.Shown("ReduceMotionOn"));
  EXPECT_FALSE(f.Shown("ReduceMotionOff"));
  // The fallback of -1 is no valid value for the switch, so a key that was never written fails
  // here instead of passing as off.
  EXPECT_EQ(f.h.engine().store().GetInt(keys::kReduceMotion, -1), 1);
  EXPECT_EQ(SettingReports(f, from), (std::vector<std::string>{"ga event Setting Changed: Reduce Motion On",
                                                               "fb event Setting Changed: Reduce Motion On"}));
  // Larger text goes round 125, 150 and back to 100; every label follows at once.
  const int expected[] = {125, 150, 100};
  // The scale starts at 100, so three presses make the full round and the last one checks the wrap
  // from 150 back to 100.
  for (int scale : expected) {
    // A new mark for each press keeps the reports of the earlier presses out of the count below.
    from = f.Mark();
    ASSERT_TRUE(f.PressButton("LargerText"));
    EXPECT_EQ(PlayerPreferences::TextScale(), scale);
    // The preference is a percentage and the text engine takes a factor: 125 becomes 1.25.
    EXPECT_FLOAT_EQ(engine::Text::TextScale(), static_cast<float>(scale) / 100.0f);
    EXPECT_EQ(f.h.engine().store().GetInt(keys::kTextScale, -1), scale);
    EXPECT_EQ(TextOf(f, "LargerTextValue"), std::to_string(scale) + " %");
    // One change makes two reports, one for each sink.
    EXPECT_EQ(SettingReports(f, from).size(), 2u);
  }
}

TEST(ComfortRows, TheGhostRowSwitchesStoresAndReports) {
  MenuFixture f;
  f.Launch();
  EXPECT_TRUE(PlayerPreferences::Ghost()) << "on by default";
  OpenSettings(f);
  EXPECT_TRUE(f.Shown("GhostOn"));
  // Off comes first because the ghost starts switched on; the second press then has to bring it
  // back.
  for (const bool on : {false, true}) {
    const std::size_t from = f.Mark();
    ASSERT_TRUE(f.PressButton("Ghost"));
    EXPECT_EQ(PlayerPreferences::Ghost(), on);
    EXPECT_EQ(f.Shown("GhostOn"), on);
    EXPECT_EQ(f.Shown("GhostOff"), !on);
    // Off is stored as an explicit 0. With the fallback of -1 a missing write cannot pass for it.
    EXPECT_EQ(f.h.engine().store().GetInt(keys::kGhost, -1), on ? 1 : 0);
    const std::string report = std::string("event Setting Changed: Ghost ") + (on ? "On" : "Off");
    EXPECT_EQ(SettingReports(f, from), (std::vector<std::string>{"ga " + report, "fb " + report}));
  }
}

// The row is there only when there are services to report to and the build leaves the choice to
// the player. A build that fixes the answer, either way, has no row, and neither has one without
// services.
TEST(UsageReportsRow, OnlyWhereThePlayerDecides) {
  struct Case {
    bool services;
    const char* setting;
    bool row;
  };
  const Case cases[] = {{false, "ask", false}, {true, "ask", true}, {true, "granted", false}, {true, "denied", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + (c.services ? " with services" : " without"));
    // Declared before the game so that it is destroyed after it; the game is gone before the
    // collector it may send to.
    testing_support::AnalyticsCollector collector;
    MenuFixture f;
    if (c.services) testing_support::TelemetryWorld::UseCollector(collector);
    // The setting, the collector and the stored answer are all in place before the launch, which
    // is when the menu is built.
    game::BuildSettings::Get().Set("ANALYTICS_CONSENT", c.setting);
    f.h.engine().store().SetInt(keys::kAnalyticsConsent, 0);  // answered: no question in the way
    f.Launch();
    // Settings is not opened here, so the test looks for the object itself and not for whether it
    // is shown.
    EXPECT_EQ(f.Object("UsageReports") != nullptr, c.row);
  }
}

// --- the usage-report question against a collector ------------------------------------

class ConsentQuestion : public testing::Test {
 protected:
  // The collector and the "ask" setting must be set before the game launches, since the question
  // comes up during the launch. The frames after it give the question time to appear.
  void Launch() {
    testing_support::TelemetryWorld::UseCollector(collector);
    game::BuildSettings::Get().Set("ANALYTICS_CONSENT", "ask");
    f.Launch();
    f.h.Frames(5);
  }
  // Calls both controllers directly, so a test can make one play event for each sink while the
  // question still covers the menu.
  void Report() {
    game::GoogleAnalyticsController::reportPlayButtonEvent();
    game::FCMController::reportPlayButtonEvent();
    f.h.Frames(5);
  }
  // Waits up to ten seconds for delivery to finish. Without this wait a collector count of 0 could
  // just mean that a report was still on its way.
  bool Idle() { return game::AnalyticsDelivery::Shared().WaitIdle(10s); }

  // Members are destroyed in reverse order, so the collector outlives the game that sends to it.
  testing_support::AnalyticsCollector collector;
  MenuFixture f;
};

TEST_F(ConsentQuestion, IsPutOnceOverTheMenuAndNothingLeavesBeforeTheAnswer) {
  Launch();
  ASSERT_TRUE(f.ScreenUp(game::ScreenType::Consent));
  EXPECT_EQ(TextOf(f, "ConsentText"), game::captions::Text("consent.text"));
  Report();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(collector.Count(), 0u);
  EXPECT_TRUE(f.trace.Of("sent").empty());
  // Back puts it away unanswered: still nothing sent, and not asked again in this launch.
  f.Back();
  f.h.Frame();
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Consent));
  // The question is still due as far as the stored answer goes, yet the call below must not bring
  // it up again. Having no answer and having asked in this launch are two separate conditions.
  EXPECT_TRUE(game::AnalyticsConsent::ShouldAsk());
  f.ui()->AskConsentIfDue();
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Consent));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(collector.Count(), 0u);
}

TEST_F(ConsentQuestion, AYesSendsWhatWaitedAndStoresTheAnswer) {
  Launch();
  // Made before the answer, so these are the reports that have to wait and then go out after the
  // yes.
  Report();
  ASSERT_TRUE(f.PressButton("ConsentYes"));
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Consent));
  EXPECT_EQ(f.h.engine().store().GetInt(keys::kAnalyticsConsent, -1), 1);
  f.h.Frames(20);
  EXPECT_TRUE(collector.WaitForCount(1));
  ASSERT_TRUE(Idle());
  // Fails only if both endpoints stayed empty; events at either of them are enough.
  EXPECT_FALSE(collector.Events("/mp/collect").empty() && collector.Events("/fb/mp/collect").empty());
  // The settings row shows the answer and can take it back.
  OpenSettings(f);
  EXPECT_TRUE(f.Shown("UsageReportsOn"));
  // The answer was yes, so one press on the row turns it into a refusal, stored as 0 and not as a
  // missing key.
  ASSERT_TRUE(f.PressButton("UsageReports"));
  EXPECT_TRUE(game::AnalyticsConsent::Refused());
  EXPECT_TRUE(f.Shown("UsageReportsOff"));
  EXPECT_EQ(f.h.engine().store().GetInt(keys::kAnalyticsConsent, -1), 0);
}

TEST_F(ConsentQuestion, ANoDropsWhatWaitedAndSendsNothingAfter) {
  Launch();
  Report();
  ASSERT_TRUE(f.PressButton("ConsentNo"));
  EXPECT_EQ(f.h.engine().store().GetInt(keys::kAnalyticsConsent, -1), 0);
  // A second pair of reports after the no. The first pair has to be dropped from the waiting list,
  // this one must not enter it, and the last check finds the list empty.
  Report();
  f.h.Frames(20);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(collector.Count(), 0u);
  EXPECT_TRUE(f.trace.Of("sent").empty());
  EXPECT_EQ(game::AnalyticsConsent::Waiting(), 0u);
}

// --- statistics --------------------------------------------------------------------------

TEST(StatisticsScreen, FromTheLeaderboardsShowsTheTotalsAndGoesBack) {
  MenuFixture f;
  f.Launch();
  // The runs are recorded directly because their exact gates and seconds are needed for the sums
  // below.
  game::RunStatistics::RecordRun(game::Difficulties::Easy, 3, 12.0);
  game::RunStatistics::RecordRun(game::Difficulties::Extreme, 9, 75.0);
  ASSERT_TRUE(f.PressButton("Leaderboards"));
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("Statistics"));
  EXPECT_TRUE(f.ScreenUp(game::ScreenType::Statistics));
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Leaderboards)) << "in its place";
  EXPECT_EQ(f.ReportsSince(from), (std::vector<std::string>{"ga screen Statistics", "fb screen Statistics"}));
  // From runs of 3 gates in 12 s and 9 gates in 75 s: 3 + 9 = 12 gates, the longest run of 75 s as
  // 1 min 15 s, and 87 s in all as 1 min 27 s. Normal was not played and shows 0.
  const std::pair<const char*, const char*> values[] = {
      {"StatRunsEasyValue", "1"}, {"StatRunsNormalValue", "0"},       {"StatRunsExtremeValue", "1"},
      {"StatGatesValue", "12"},   {"StatLongestValue", "1 min 15 s"}, {"StatTimeValue", "1 min 27 s"},
      {"StatStreakValue", "9"}};
  for (const auto& [object, text] : values) EXPECT_EQ(TextOf(f, object), text) << object;
  // Closing leads back to the leaderboards it was opened from, not to the main menu.
  ASSERT_TRUE(f.PressButton("StatisticsClose"));
  EXPECT_FALSE(f.ScreenUp(game::ScreenType::Statistics));
  EXPECT_TRUE(f.ScreenUp(game::ScreenType::Leaderboards));
}

}  // namespace

namespace {

// --- reduce motion on the menus ------------------------------------------------------------

// Every frame of the menu coming in: whether any of its groups was away from its place, and
// whether one was half faded.
struct FlyIn {
  bool moved = false;
  bool faded = false;
};
// Looks before each frame, so the first look catches the groups as the launch left them. A move or
// a half fade in any one of the 120 looks is enough to set its flag for good.
FlyIn WatchFlyIn(MenuFixture& f) {
  FlyIn seen;
  for (int i = 0; i < 120; ++i) {
    for (auto* group : {&f.ui()->toAnimateFromTop, &f.ui()->toAnimateHorizontaly})
      for (engine::RectTransform* rect : *group) {
        if (!rect) continue;
        // The resting place of each group is an anchored position of zero, so anything else counts
        // as on its way.
        if (rect->anchoredPosition != engine::Vec2(0.0f)) seen.moved = true;
        // The limits leave out groups that are practically hidden or fully shown. One that jumped
        // from 0 to 1 between two frames would not count as fading.
        if (const auto* fade = rect->gameObject().GetComponent<engine::CanvasGroup>();
            fade && fade->alpha > 0.05f && fade->alpha < 0.95f)
          seen.faded = true;
      }
    f.h.Frame();
  }
  return seen;
}

TEST(ReduceMotionMenus, TheMenuFadesInWithoutFlyingAndTheNewBestDoesNotPulse) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "as made");
    MenuFixture f;
    // The switch is stored before the launch because the menu starts to come in with it.
    f.h.engine().store().SetInt(keys::kReduceMotion, reduce ? 1 : 0);
    f.Launch();
    const FlyIn seen = WatchFlyIn(f);
    EXPECT_EQ(seen.moved, !reduce);
    EXPECT_TRUE(seen.faded) << "it fades in either way";
    // A new best on the results: the badge shows, the best pulses only as made.
    f.PlayRun(game::Difficulties::Normal, 7);
    ASSERT_TRUE(f.ScreenUp(game::ScreenType::Results));
    EXPECT_TRUE(f.Shown("NewScore"));
    // The badge shows in both rounds, so the new best itself is there; only the pulse depends on
    // the switch.
    EXPECT_EQ(f.ui()->BestTextHighlight->isPlaying(), !reduce);
  }
}

}  // namespace
