// A race against a recorded run, on the real game scene driven frame by frame: a Normal run is
// recorded; the study of its recording finds where its drop began and where its figure went;
// a race plays the recorded session on to that drop, then the player (the bot, tapping later
// and going further than the recorded run did) plays on. The road laid is the recorded one
// gate for gate, the ghost runs exactly where and as the recorded figure was, and the results
// are the race's; with the ghost setting off there is no ghost.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/player_preferences.hpp"
#include "gameplay/ghost.hpp"
#include "replay/race.hpp"
#include "replay/replay_tape.hpp"
#include "support/figure_samples.hpp"
#include "support/game_fixture.hpp"
#include "util/captions.hpp"

using namespace gameplay_test;
using testing_support::Around;
using testing_support::Distance;
using testing_support::FigureSample;

namespace {

constexpr std::uint64_t kSeed = 5;

// The road's gates as they come up: each block's place with the shape it shows.
using Road = std::vector<std::pair<std::pair<int, int>, int>>;

void TakeGates(GameFixture& f, Road& road, std::map<std::pair<int, int>, bool>& seen) {
  for (game::CubeElement* b : f.blocks()) {
    const game::SHAPE* shown = nullptr;
    if (b->SPHERE && b->SPHERE->activeSelf()) shown = &b->shape;
    if (b->RECTANGLE && b->RECTANGLE->activeSelf()) shown = &b->shape;
    if (b->TRIANGLE && b->TRIANGLE->activeSelf()) shown = &b->shape;
    if (!shown) continue;
    const engine::Vec3 p = b->gameObject().position();
    const std::pair<int, int> at{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))};
    if (seen.emplace(at, true).second) road.push_back({at, static_cast<int>(*shown)});
  }
}

// The tape and, for the study, the study, on the fixture's engine.
void Hook(GameFixture& f, game::ReplayTape& tape, game::RaceStudy* study, const std::function<void(int)>& input) {
  engine::Engine& e = f.h.engine();
  e.onSceneLoaded = [&e, &tape, study](const std::string& name, int) {
    tape.OnSceneLoaded(e, name);
    if (study) study->OnSceneLoaded(e, name);
  };
  e.onInputReady = [&e, &tape, study, input](engine::InputState& in) {
    tape.OnInputReady(e, in);
    if (!tape.started()) return;
    if (study) study->BeforeUpdates(e, tape.Frame(e));
    if (input) input(tape.Frame(e));
  };
}

// The bot plays the run under way: it taps the tutorial after `wait` seconds and misses the
// first gate after `score` points. Each frame of the run is handed to `frame`.
void PlayOn(GameFixture& f, float wait, int score, const std::function<void()>& frame) {
  game::AutoplayConfig::tutorialDelay = wait;
  game::AutoplayConfig::enabled = true;
  for (int i = 0; i < 60 * 300 && !f.gm()->gameOver(); ++i) {
    if (f.gm()->point() >= score) game::AutoplayConfig::forceMissNext = true;
    f.h.Frame();
    if (frame && !f.gm()->gameOver()) frame();
  }
  ASSERT_TRUE(f.gm()->gameOver()) << "the run did not end";
  game::AutoplayConfig::enabled = false;
}

struct Recorded {
  game::RecordedRun run;
  std::vector<FigureSample> figure;
  Road road;
  int score = 0;
};

// A launch that plays one Normal run, taken down as the game keeps a run.
void RecordOne(Recorded& out) {
  GameFixture f(kSeed);
  game::ReplayTape tape;
  game::RecordedRun start;
  start.seed = kSeed;
  start.difficulty = "Normal";
  tape.Record(start);
  Hook(f, tape, nullptr, nullptr);
  f.Launch();
  std::map<std::pair<int, int>, bool> seen;
  ASSERT_NO_FATAL_FAILURE(f.StartRun(game::Difficulties::Normal));
  PlayOn(f, 0.5f, 8, [&] {
    testing_support::TakeFigure(*f.gm(), out.figure);
    TakeGates(f, out.road, seen);
  });
  out.score = f.gm()->point();
  out.run = tape.Snapshot(f.h.engine());
}

// The study of the recording, on a launch of its own.
void Study(const game::RecordedRun& run, game::RaceRoad::Start& start) {
  GameFixture f(kSeed);
  game::RaceRoad::studying = true;
  game::ReplayTape tape;
  tape.Play(run);
  game::RaceStudy study;
  Hook(f, tape, &study, nullptr);
  f.Launch();
  ASSERT_TRUE(f.RunUntil([&] { return tape.Frame(f.h.engine()) >= run.frames; }, run.frames + 10));
  const game::RecordedRun played = tape.Snapshot(f.h.engine());
  EXPECT_EQ(played.score, run.score);
  EXPECT_EQ(played.gameOver, run.gameOver);
  ASSERT_TRUE(study.Last(start)) << "the recorded run ended at a wrong gate";
}

class RaceRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorded_ = new Recorded;
    RecordOne(*recorded_);
    start_ = new game::RaceRoad::Start;
    Study(recorded_->run, *start_);
  }
  static void TearDownTestSuite() {
    delete recorded_;
    delete start_;
  }
  static inline Recorded* recorded_ = nullptr;
  static inline game::RaceRoad::Start* start_ = nullptr;
};

TEST_F(RaceRuns, TheStudyFindsTheRunsDropAndItsFigurePath) {
  ASSERT_GE(recorded_->score, 8);
  ASSERT_GE(recorded_->road.size(), 8u) << "the recorded run's gates";
  ASSERT_NE(start_->path, nullptr);
  EXPECT_EQ(start_->path->score, recorded_->score);
  EXPECT_EQ(start_->sceneLoad, 1) << "the first load of the game scene played it";
  EXPECT_GT(start_->frame, 0);
  EXPECT_LT(start_->frame, recorded_->run.gameOver);
  // Its path is the recorded figure's: at each point's time the figure stood there.
  std::size_t cursor = 0;
  int held = 0;
  for (const FigureSample& s : recorded_->figure) {
    const auto p = start_->path->At(static_cast<float>(s.clock), cursor);
    EXPECT_LT(Distance({p.x, p.y, p.z}, s.at), 0.02f) << "at " << s.clock;
    ++held;
  }
  EXPECT_GT(held, 600);
}

TEST_F(RaceRuns, TheRaceLaysTheRecordedRoadAndItsGhostRunsWhereTheRecordedFigureWas) {
  const struct Row {
    const char* name;
    bool ghostOn;
    std::uint64_t seed;  // the launch's: another one lays another road before the drop
  } rows[] = {{"the ghost setting on", true, kSeed},
              {"the ghost setting off", false, kSeed},
              {"another road at the drop", true, kSeed + 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const bool sameRoad = row.seed == kSeed;
    GameFixture f(row.seed);
    f.RecordTrace();
    game::RaceRoad::Arm(*start_);
    game::PlayerPreferences::SetGhost(row.ghostOn);
    game::ReplayTape tape;
    tape.Play(recorded_->run, start_->frame);
    int checks = 0;
    bool same = false;
    Hook(f, tape, nullptr, [&](int frame) {
      if (frame == start_->frame + 1) {
        ++checks;
        same = game::RaceRoad::CheckAtDrop(f.gm(), frame);
      }
    });
    f.Launch();
    ASSERT_TRUE(f.RunUntil([&] { return tape.Frame(f.h.engine()) > start_->frame + 1; }, start_->frame + 10));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(same, sameRoad) << "the drop came in its recorded frame on the recorded road";
    EXPECT_EQ(game::RaceRoad::active, sameRoad);

    // The player: taps a second later than the recorded run and goes on past its score.
    const std::vector<FigureSample>& best = recorded_->figure;
    const double lastBest = best.back().clock;
    int compared = 0, apart = 0, shown = 0;
    bool wasLanded = false;
    Road road;
    std::map<std::pair<int, int>, bool> seen;
    PlayOn(f, 1.5f, recorded_->score + 6, [&] {
      TakeGates(f, road, seen);
      const game::GameManager* gm = f.gm();
      game::FigureGhost* g = f.world().FindObjectOfType<game::FigureGhost>();
      ASSERT_NE(g, nullptr) << "a race's scene has a ghost";
      if (g->shown()) ++shown;
      const bool landed = wasLanded;
      wasLanded = gm->landed();
      if (!row.ghostOn || !sameRoad || !landed) return;
      const double c = gm->RunClock();
      FigureSample between{};
      if (const FigureSample* s = Around(best, c, between)) {
        EXPECT_TRUE(g->shown()) << "at " << c;
        EXPECT_LT(Distance(g->gameObject().position(), s->at), s == &between ? 0.05f : 0.02f) << "at " << c;
        if (static_cast<int>(s->shape) >= 0) {
          EXPECT_EQ(g->shape(), s->shape) << "at " << c;
        }
        ++compared;
        if (Distance(g->gameObject().position(), gm->player->gameObject().position()) > 1.0f) ++apart;
      } else if (c > lastBest + game::FigureGhost::kFadeSeconds + 0.05) {
        EXPECT_FALSE(g->shown()) << "gone after its run's end, at " << c;
      }
    });
    const int score = f.gm()->point();
    EXPECT_EQ(score, recorded_->score + 6);
    if (row.ghostOn && sameRoad) {
      EXPECT_GT(compared, 600) << "the recorded run's whole path";
      EXPECT_GT(apart, 100) << "a second behind, the ghost runs apart from the figure";
    } else {
      EXPECT_EQ(shown, 0) << "no ghost";
    }
    if (!sameRoad) continue;
    // The road: the recorded gates, in the same places with the same shapes, then more of it.
    ASSERT_GE(road.size(), recorded_->road.size());
    for (std::size_t i = 0; i < recorded_->road.size(); ++i) {
      EXPECT_EQ(road[i], recorded_->road[i]) << "gate " << i;
    }
    EXPECT_GT(road.size(), recorded_->road.size());

    // The race's results and reports, none of a difficulty's.
    ASSERT_TRUE(
        f.RunUntil([&] { return f.ui() && f.ui()->Screen(game::ScreenType::Results)->activeInHierarchy(); }, 600));
    f.h.Frame();
    const std::string line = game::captions::Format("race.ghost", std::to_string(recorded_->score)) + "\n" +
                             game::captions::Format("race.won", "6");
    bool shownLine = false;
    for (const auto& t : f.trace.Of("text")) shownLine = shownLine || t["text"].get<std::string>() == line;
    EXPECT_TRUE(shownLine) << "the results say: " << line;
    std::vector<std::string> reports;
    for (const auto& l : f.trace.Of("report"))
      if (l["sink"] == "ga") reports.push_back(l["name"].get<std::string>());
    for (const char* name : {"Gameplay Race", "Race Results", "Race Game Over"})
      EXPECT_NE(std::find(reports.begin(), reports.end(), name), reports.end()) << name;
    EXPECT_EQ(std::find(reports.begin(), reports.end(), "Results"), reports.end()) << "a difficulty's results";
    EXPECT_EQ(f.h.engine().store().GetInt("LAST_SCORE", -1), -1) << "the race is not a Normal run's last score";
  }
}

}  // namespace
