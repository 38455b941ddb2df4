// Where nothing is drawn (the headless runner), the work that only feeds pixels is left undone:
// buttons write no tints and the flying bits keep the place and turn they were thrown with.
// Everything else the game does stays the same, frame for frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/presentation/run_feel.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

struct Played {
  std::vector<std::string> trace;   // every line, as the runner would write it
  std::vector<std::string> frames;  // what the game reads, a line a frame
  int bitFrames = 0;                // frames with bits in flight
  int bitsMoved = 0;                // frames a flying bit's place or turn changed
  int tintsWritten = 0;             // frames where a button's picture was not in its own colour
};

std::string Bits(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

Played Play(bool draws, game::Difficulties difficulty, std::uint64_t seed) {
  Played out;
  GameFixture f(seed);
  f.h.platform().draws = draws;
  f.RecordTrace();
  game::AutoplayConfig::Seed(seed);
  game::AutoplayConfig::enabled = true;
  game::AutoplayConfig::difficulty = difficulty;
  game::AutoplayConfig::missRate = 0.05f;
  f.Launch();
  struct Was {
    engine::Vec3 position;
    glm::quat turn;
  };
  std::vector<Was> was;
  for (int frame = 0; frame < 90 * 60 && f.sceneLoads() < 4; ++frame) {
    f.h.Frame();
    std::string line;
    if (game::GameManager* gm = f.gm()) {
      line += std::to_string(gm->point()) + (gm->gameOver() ? " over" : "");
      if (game::Player* p = f.player()) {
        const engine::Vec3 at = p->gameObject().position();
        line += Bits(&at, sizeof at);
      }
    }
    if (const engine::Camera* cam = f.camera()) {
      const engine::Vec3 eye = cam->gameObject().position();
      const float size = cam->ViewSize();
      line += Bits(&eye, sizeof eye) + Bits(&size, sizeof size);
    }
    if (auto* feel = f.world().FindObjectOfType<game::RunFeel>()) {
      line += " bits " + std::to_string(feel->BitsFlying());
      if (feel->BitsFlying() > 0) ++out.bitFrames;
    }
    std::vector<engine::GameObject*> bits;
    for (auto* r : f.world().FindObjectsOfType<engine::MeshRenderer>())
      if (r->gameObject().name() == "Bit") bits.push_back(&r->gameObject());
    was.resize(bits.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const Was now{bits[i]->localPosition(), bits[i]->localRotation()};
      if (bits[i]->activeSelf() && std::memcmp(&now, &was[i], sizeof now) != 0) ++out.bitsMoved;
      was[i] = now;
    }
    for (auto* button : f.world().FindObjectsOfType<engine::Button>())
      if (const auto* image = button->gameObject().GetComponent<engine::Image>();
          image && button->isActiveAndEnabled() && button->currentTint() != engine::Color(1, 1, 1, 1)) {
        ++out.tintsWritten;
        break;
      }
    out.frames.push_back(line);
  }
  // From the game scene on (what the launch writes before it carries the frame count of the
  // harness before).
  bool inScene = false;
  for (const auto& l : f.trace.Lines())
    if (inScene = inScene || l["kind"] == "scene"; inScene) out.trace.push_back(l.dump());
  return out;
}

TEST(UndrawnLook, NothingTheGameReadsChangesWhereNothingIsDrawn) {
  const struct {
    game::Difficulties difficulty;
    std::uint64_t seed;
  } cases[] = {{game::Difficulties::Easy, 2}, {game::Difficulties::Normal, 5}, {game::Difficulties::Extreme, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    const Played drawn = Play(true, c.difficulty, c.seed);
    const Played undrawn = Play(false, c.difficulty, c.seed);
    ASSERT_EQ(drawn.frames.size(), undrawn.frames.size());
    for (std::size_t i = 0; i < drawn.frames.size(); ++i)
      ASSERT_EQ(drawn.frames[i], undrawn.frames[i]) << "frame " << i;
    EXPECT_EQ(drawn.trace, undrawn.trace);
    EXPECT_GT(drawn.trace.size(), 100u);
    // Bits flew in both; drawn they tumble every frame, undrawn they only move when thrown.
    EXPECT_GT(drawn.bitFrames, 60);
    EXPECT_EQ(drawn.bitFrames, undrawn.bitFrames);
    EXPECT_GT(drawn.bitsMoved, 1000);
    EXPECT_GT(undrawn.bitsMoved, 0);
    EXPECT_LT(undrawn.bitsMoved * 5, drawn.bitsMoved) << undrawn.bitsMoved << " of " << drawn.bitsMoved;
    // The disabled buttons on the screens over a run show their grey drawn, nothing undrawn.
    EXPECT_GT(drawn.tintsWritten, 0);
    EXPECT_EQ(undrawn.tintsWritten, 0);
  }
}

}  // namespace
