// The run on the real game scene: menu, start drop, tutorial tap, block steps, shapes, gates,
// game over, pause.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/trigger.hpp"
#include "engine/ui/event_system.hpp"
#include "scenes/camera_rig.hpp"
#include "support/game_fixture.hpp"
#include "util/util.hpp"

using namespace gameplay_test;

namespace {

bool HasBlockAt(const GameFixture& f, engine::Vec3 cell) {
  for (auto* b : f.blocks())
    if (b->gameObject().position().x == cell.x && b->gameObject().position().z == cell.z) return true;
  return false;
}

int ShownShape(const game::Player& p) {
  int shown = -1;
  for (std::size_t i = 0; i < p.shapes.size(); ++i)
    if (p.shapes[i]->activeSelf()) {
      EXPECT_EQ(shown, -1) << "two shapes shown at once";
      shown = static_cast<int>(i);
    }
  return shown;
}

TEST(GameRun, MenuLaysElevenBlocksThenWaitsWithTheFigureHidden) {
  GameFixture f;
  f.Launch();
  EXPECT_EQ(f.blocks().size(), 1u) << "the first block is placed in the first frame";
  EXPECT_EQ(ShownShape(*f.player()), -1);
  f.h.Seconds(12 * 0.4);
  EXPECT_EQ(f.blocks().size(), 11u);
  f.h.Seconds(10.0);
  EXPECT_EQ(f.blocks().size(), 11u) << "with 11 blocks alive the builder places nothing more";
  EXPECT_EQ(f.gm()->nextTargets.size(), 11u);
  EXPECT_EQ(f.player()->gameObject().position(), engine::Vec3(0.0f)) << "the figure waits on the first block";
}

TEST(GameRun, TapsOnTheMenuAlreadyCycleTheShapeAndTheStartDropResetsIt) {
  GameFixture f;
  f.Launch();
  // A tap beside the menu's buttons starts nothing, and the run controller still hears it.
  f.TapFrame();
  EXPECT_EQ(ShownShape(*f.player()), 1) << "a tap shows the next shape";
  f.Press();
  f.h.Frame();
  EXPECT_EQ(ShownShape(*f.player()), 2) << "remote button 0 too";
  f.StartRun(game::Difficulties::Normal);
  EXPECT_EQ(ShownShape(*f.player()), 0) << "the start drop shows the first shape";
  EXPECT_EQ(f.player()->count, 0);
}

TEST(GameRun, FourTapsAfterTheStartDropShowShapes120_1) {
  GameFixture f;
  f.Launch();
  f.gm()->OnClickedStart();
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    f.TapFrame();
    shown.push_back(ShownShape(*f.player()));
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  // The shape that counts follows the shown object.
  EXPECT_EQ(f.player()->shape, game::SHAPE::TRIANGLE);
}

TEST(GameRun, StartDropFallsTenUnitsInOneSecondThenTheTutorialTapAttachesTheCamera) {
  GameFixture f;
  std::vector<std::string> infos;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Info) infos.emplace_back(text);
  });
  f.Launch();
  auto* cam = f.camera();
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 camAt = cam->gameObject().position();
  f.StartRun(game::Difficulties::Normal);
  game::Player& p = *f.player();
  EXPECT_FLOAT_EQ(p.gameObject().position().y, 10.0f);
  for (auto* s : p.shadows) EXPECT_FALSE(s->activeSelf()) << "no shadows while falling";
  EXPECT_EQ(cam->gameObject().parent(), nullptr);
  f.h.Seconds(0.5);
  EXPECT_GT(p.gameObject().position().y, 0.0f);
  EXPECT_TRUE(std::find(infos.begin(), infos.end(), "Game Manager ==> OnClickedStart") == infos.end());
  f.h.Seconds(0.52);
  EXPECT_FLOAT_EQ(p.gameObject().position().y, 0.0f);
  for (auto* s : p.shadows) EXPECT_TRUE(s->activeSelf());
  EXPECT_TRUE(std::find(infos.begin(), infos.end(), "Game Manager ==> OnClickedStart") != infos.end());
  EXPECT_TRUE(f.gm()->landed());
  EXPECT_FALSE(f.gm()->running());
  EXPECT_TRUE(f.gm()->TutorialImage->activeSelf());

  f.TapTutorial();
  EXPECT_FALSE(f.gm()->TutorialImage->activeSelf());
  EXPECT_EQ(cam->gameObject().parent(), &p.gameObject());
  const engine::Vec3 d = cam->gameObject().position() - camAt;
  EXPECT_LT(glm::length(d), 1e-4f) << "attached with its world position kept";
  // The camera follows the figure from now on.
  f.h.Seconds(2.0);
  const engine::Vec3 moved = p.gameObject().position();
  EXPECT_GT(glm::length(moved), 1.0f);
  // It rides along, eased across the view (never nearer or further) to frame the road ahead.
  const engine::Vec3 framing = cam->gameObject().position() - (camAt + moved);
  EXPECT_NEAR(glm::dot(framing, game::camera_rig::Forward()), 0.0f, 1e-3f);
  EXPECT_LT(glm::length(framing), cam->orthographicSize);
}

TEST(GameRun, TheFigureStepsBlockByBlockAndPassedBlocksLeave) {
  GameFixture f;
  f.Launch();
  f.h.Seconds(5.0);  // the menu's road is laid
  f.StartRunning(game::Difficulties::Normal);
  const float step = f.gm()->timeToMoveOnOneBlock;
  EXPECT_FLOAT_EQ(step, 0.34f);
  auto* first = f.gm()->nextTargets.front();
  ASSERT_NE(first, nullptr);
  // Blocks are told apart by their grid cell: a removed block's memory may serve a new one.
  const engine::Vec3 firstCell = first->gameObject().position();
  // The first step has no length: the figure stands on the first block already.
  f.h.Seconds(step + 0.02);
  EXPECT_NE(f.gm()->nextTargets.front(), first) << "the first block was reached";
  EXPECT_FALSE(first->gameObject().destroyed());
  EXPECT_FLOAT_EQ(first->gameObject().localScale().x, 1.0f) << "its exit starts timeToMoveOnOneBlock later";
  f.h.Seconds(step + 0.1);
  EXPECT_LT(first->gameObject().localScale().x, 1.0f) << "shrinking";
  EXPECT_LT(first->gameObject().position().y, -1.0f) << "sinking";
  f.h.Seconds(0.3);
  EXPECT_FALSE(HasBlockAt(f, firstCell)) << "removed after its exit animation";
  // Steps go on at the current speed; the builder keeps the road ahead.
  const engine::Vec3 before = f.player()->gameObject().position();
  f.h.Seconds(step * 3);
  EXPECT_NEAR(glm::length(f.player()->gameObject().position() - before), 3.0f, 0.35f);
  EXPECT_LE(f.blocks().size(), 11u);
}

TEST(GameRun, EveryPassedGateGivesExactlyOnePoint) {
  GameFixture f(11);
  f.RecordTrace();
  game::AutoplayConfig::enabled = true;
  f.Launch();
  f.RunUntil([&] { return f.gm()->point() >= 25; }, 100 * 200);
  ASSERT_GE(f.gm()->point(), 25);
  f.h.Seconds(0.5);  // the figure stays inside the last volume for a while
  const auto gates = f.trace.Of("gate");
  const auto scores = f.trace.Of("score");
  int passes = 0;
  for (const auto& g : gates) {
    EXPECT_EQ(g["result"], "pass");
    EXPECT_EQ(g["gate"], g["figure"]);
    ++passes;
  }
  EXPECT_EQ(passes, f.gm()->point());
  // Scores 0, 1, 2, ...: one per gate, each in the frame of its gate.
  ASSERT_EQ(scores.size(), gates.size() + 1);
  for (std::size_t i = 0; i < scores.size(); ++i) EXPECT_EQ(scores[i]["value"], static_cast<int>(i));
  for (std::size_t i = 0; i < gates.size(); ++i) EXPECT_EQ(gates[i]["frame"], scores[i + 1]["frame"]);
  // Each pass turned its gate to the pass colour and switched its volume off.
  int passedGates = 0;
  for (auto* b : f.blocks())
    if (b->currentMaterial() && b->currentMaterial()->color() == f.gm()->goodShapeColor) {
      ++passedGates;
      EXPECT_FALSE(b->IsOpenGate());
    }
  EXPECT_GE(passedGates, 1);
}

TEST(GameRun, WrongShapeEndsTheRunEvenAfterALaterTapInsideTheGate) {
  GameFixture f(3);
  f.RecordTrace();
  f.Launch([](game::GlobalVars& g) { g.Difficulty = game::Difficulties::Normal; });
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::missRate = 1.0f;  // wrong at the very first gate
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 100 * 60));
  const auto gates = f.trace.Of("gate");
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]["result"], "fail");
  EXPECT_NE(gates[0]["gate"], gates[0]["figure"]);
  game::AutoplayConfig::enabled = false;
  // Still inside the open gate's volume: cycle to its shape with the remote (taps are off now).
  game::CubeElement* gate = nullptr;
  for (auto* b : f.gm()->nextTargets)
    if (b->IsOpenGate()) {
      gate = b;
      break;
    }
  ASSERT_NE(gate, nullptr) << "a failed gate stays open";
  for (int i = 0; i < 3 && f.player()->shape != gate->shape; ++i) {
    f.Press();
    f.h.Frame();
  }
  ASSERT_EQ(f.player()->shape, gate->shape);
  f.h.Seconds(0.3);
  EXPECT_EQ(f.trace.Of("gate").size(), 1u) << "a gate is judged once, at entry";
  EXPECT_EQ(f.gm()->point(), 0);
  EXPECT_TRUE(f.RunUntil([&] { return f.sceneLoads() >= 2; }, 300)) << "the run still ends";
}

TEST(GameRun, AfterGameOverTapsDoNothingButButtonZeroStillChangesTheShape) {
  GameFixture f(5);
  f.Launch();
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::missRate = 1.0f;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 100 * 60));
  game::AutoplayConfig::enabled = false;
  game::Player& p = *f.player();
  const int before = p.count;
  f.TapFrame();
  EXPECT_EQ(p.count, before) << "taps no longer reach the figure";
  f.Press();
  f.h.Frame();
  EXPECT_EQ(p.count, (before + 1) % 3) << "the remote's button still does";
}

TEST(GameRun, GameOverStoresScoresStopsEverythingShakesZoomsAndReloads) {
  GameFixture f(9);
  f.RecordTrace();
  f.Launch([](game::GlobalVars& g) { g.Difficulty = game::Difficulties::Normal; });
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::difficulty = game::Difficulties::Normal;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 4; }, 100 * 100));
  game::AutoplayConfig::forceMissNext = true;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 100 * 30));
  game::AutoplayConfig::enabled = false;
  game::GameManager& gm = *f.gm();
  const int score = gm.point();
  EXPECT_EQ(score, 4);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::StartingPause);
  EXPECT_EQ(game::Util::GetLastScore(), score);
  EXPECT_EQ(game::Util::GetBestScore(), score) << "a Normal run's best";
  EXPECT_EQ(game::Util::GetEasyBestScore(), 0);
  EXPECT_TRUE(game::Util::ShowResults);
  EXPECT_EQ(f.ui()->textLast->text, "LAST\n4");
  EXPECT_EQ(f.ui()->textBest->text, "BEST\n4");
  // The speed reset of the game-over phase, the music stopped, the miss sound.
  const auto lastSpeed = f.trace.Of("speed").back();
  EXPECT_EQ(lastSpeed["index"], 0);
  EXPECT_EQ(f.trace.Of("music").back()["op"], "stop");
  EXPECT_EQ(f.trace.Of("sfx").back()["clip"], "FX_DoorMiss");
  EXPECT_EQ(game::InputTouch::OnTouchedDown.Count(), 0u);
  // Every tween stopped: the figure halts where it is.
  const engine::Vec3 halted = f.player()->gameObject().position();
  auto* cam = f.camera();
  const float s = cam->orthographicSize;
  // The camera's size every frame until the scene reloads.
  std::vector<float> sizes;
  game::Player* figure = f.player();
  while (f.sceneLoads() < 2 && sizes.size() < 400) {
    f.h.Frame();
    if (f.sceneLoads() >= 2) break;
    sizes.push_back(cam->orthographicSize);
    EXPECT_EQ(figure->gameObject().position(), halted) << "every tween stopped: the figure halts";
  }
  ASSERT_GE(sizes.size(), 150u);
  // Shake: five 0.1 s swings between the size and 0.9 of it, ending at 0.9 after 0.5 s.
  std::size_t shakeEnd = 0;
  while (shakeEnd < sizes.size() && sizes[shakeEnd] != 0.9f * s) ++shakeEnd;
  for (std::size_t i = 0; i < 50; ++i) {
    EXPECT_GE(sizes[i], 0.9f * s - 1e-5f) << i;
    EXPECT_LE(sizes[i], s + 1e-5f) << i;
  }
  const std::size_t zoomStart = [&] {
    std::size_t i = 0;
    while (i < sizes.size() && sizes[i] >= 0.9f * s - 1e-5f) ++i;
    return i;
  }();
  EXPECT_NEAR(static_cast<double>(zoomStart), 50.0, 1.0) << "the zoom begins when the shake has ended";
  EXPECT_FLOAT_EQ(sizes[zoomStart - 1], 0.9f * s);
  // Zoom: to 0.01 of that in one second (0.009 of the size before the shake), then the reload.
  EXPECT_NEAR(sizes.back(), 0.01f * (0.9f * s), 1e-5f * s);
  EXPECT_NEAR(sizes.back() / s, 0.009f, 1e-6f);
  EXPECT_NEAR(static_cast<double>(sizes.size() - zoomStart), 100.0, 1.0);
  ASSERT_EQ(f.sceneLoads(), 2) << "the game scene, then again";
  EXPECT_EQ(f.gm()->point(), 0) << "a fresh run controller";
  EXPECT_EQ(f.trace.Of("scene").back()["name"], "Game");
}

TEST(GameRun, EasyAndExtremeRunsStoreTheirOwnBest) {
  struct Case {
    game::Difficulties d;
    const char* key;
  };
  for (const Case c :
       {Case{game::Difficulties::Easy, "EASY_BEST_SCORE"}, Case{game::Difficulties::Extreme, "EXTREME_BEST_SCORE"}}) {
    GameFixture f(21);
    f.Launch();
    game::AutoplayConfig::enabled = true;
    game::AutoplayConfig::difficulty = c.d;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 2; }, 100 * 100));
    game::AutoplayConfig::forceMissNext = true;
    ASSERT_TRUE(f.RunUntil([&] { return f.gm()->gameOver(); }, 100 * 30));
    EXPECT_EQ(f.h.engine().store().GetInt(c.key, -1), 2) << c.key;
    EXPECT_EQ(game::Util::GetBestScore(), 0) << "the Normal best is left alone";
    EXPECT_EQ(game::Util::GetLastScore(), 2);
  }
}

TEST(GameRun, PauseStopsTheGameButAPassedBlockStartsLeavingOnTime) {
  GameFixture f;
  f.RecordTrace();
  f.Launch();
  f.h.Seconds(5.0);
  f.StartRunning(game::Difficulties::Normal);
  game::GameManager& gm = *f.gm();
  // Wait for a block step to end: its block's delayed exit is now due in 0.34 s.
  game::CubeElement* reached = gm.nextTargets.front();
  const engine::Vec3 reachedCell = reached->gameObject().position();
  ASSERT_TRUE(f.RunUntil([&] { return gm.nextTargets.front() != reached; }, 100));
  f.Back();  // Escape: pause
  f.h.Frame();
  EXPECT_EQ(f.h.engine().time().timeScale, 0.0f);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::Paused);
  EXPECT_TRUE(gm.PauseScreen->activeSelf());
  EXPECT_EQ(f.trace.Of("music").back()["op"], "pause");
  const engine::Vec3 figureAt = f.player()->gameObject().position();
  const std::size_t blocksBefore = f.blocks().size();
  f.h.Seconds(1.0);
  // The exit started on time (its tweens exist) but stands still until the resume.
  EXPECT_TRUE(f.h.engine().tweens().IsTweening(&reached->gameObject()));
  EXPECT_FLOAT_EQ(reached->gameObject().localScale().x, 1.0f);
  EXPECT_FALSE(reached->gameObject().destroyed());
  EXPECT_EQ(f.player()->gameObject().position(), figureAt) << "the figure stands still";
  EXPECT_EQ(f.blocks().size(), blocksBefore) << "the builder waits too";
  f.Back();  // Escape again: resume
  f.h.Frame();
  EXPECT_EQ(f.h.engine().time().timeScale, 1.0f);
  EXPECT_EQ(f.state().GamePauseState, game::PauseState::InGameplay);
  EXPECT_FALSE(gm.PauseScreen->activeSelf());
  EXPECT_EQ(f.trace.Of("music").back()["op"], "resume");
  f.h.Seconds(0.35);
  EXPECT_FALSE(HasBlockAt(f, reachedCell)) << "the exit animation ran after the resume";
  EXPECT_NE(f.player()->gameObject().position(), figureAt);
}

TEST(GameRun, OnATelevisionThePauseOverlayFocusesItsCloseButtonAFrameLater) {
  GameFixture f;
  f.Launch([](game::GlobalVars& g) { g.FIRETV = true; });
  f.StartRunning();
  auto* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  f.gm()->OnClickPause();
  EXPECT_NE(events->currentSelectedGameObject(), f.gm()->PauseCloseButton) << "a frame later";
  f.h.Frame();
  EXPECT_EQ(events->currentSelectedGameObject(), f.gm()->PauseCloseButton);
  f.gm()->OnClickPauseClose();
}

TEST(GameRun, SoundsOffPlaysNoEffects) {
  GameFixture f(2);
  f.RecordTrace();
  f.Launch([](game::GlobalVars& g) { g.soundsOn = false; });
  game::AutoplayConfig::enabled = true;
  ASSERT_TRUE(f.RunUntil([&] { return f.gm()->point() >= 2; }, 100 * 100));
  EXPECT_TRUE(f.trace.Of("sfx").empty());
  f.h.Frame();
}

}  // namespace
