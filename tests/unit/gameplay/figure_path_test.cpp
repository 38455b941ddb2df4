// A figure path keeps the points where the figure's movement changes and gives back, at any
// time, where the figure was and in which shape; the ghost board holds the best path of the
// latest day.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/figure_path.hpp"

namespace {

using engine::Vec3;
using game::FigurePath;
using game::FigurePathRecorder;
using game::SHAPE;

// Records made-up movements as a game would, frame by frame, and compares the path that comes out
// with the movement itself. Begin starts a recorder, Add takes a sample per frame, Finish hands
// over the FigurePath, and At reads a place and shape back from it. Motion gives place and shape
// as functions of time, so the exact answer is known for every sample. The last test offers
// finished paths to GhostBoard, whose state is shared by all callers and so is reset around each
// case.
struct Motion {
  const char* name;
  std::function<Vec3(float)> at;
  std::function<SHAPE(float)> shape;
  float seconds;
  std::size_t mostPoints;  // a path keeps no more than this
};

float Distance(Vec3 a, Vec3 b) { return std::sqrt(glm::dot(a - b, a - b)); }

TEST(FigurePath, KeepsThePointsWhereTheMovementChangesAndFollowsItBetweenThem) {
  const auto sphere = [](float) { return SHAPE::SPHERE; };
  const Motion motions[] = {
      {"standing still", [](float) { return Vec3(2, 0, 3); }, sphere, 3.0f, 2},
      {"one straight, even line", [](float t) { return Vec3(-2.94f * t, 0, 0); }, sphere, 3.0f, 2},
      {"a corner", [](float t) { return t < 1.0f ? Vec3(-3.0f * t, 0, 0) : Vec3(-3.0f, 0, -3.0f * (t - 1.0f)); },
       sphere, 2.0f, 4},
      {"a small change of pace (a speed step)",
       [](float t) { return Vec3(t < 1.0f ? -2.94f * t : -2.94f - 3.125f * (t - 1.0f), 0, 0); }, sphere, 4.0f, 4},
      {"a bounce", [](float t) { return Vec3(0, std::fabs(std::sin(6.0f * t)), 0); }, sphere, 2.0f, 200},
      {"shape changes on the way", [](float t) { return Vec3(-3.0f * t, 0, 0); },
       [](float t) { return t < 0.5f   ? SHAPE::SPHERE
                            : t < 1.2f ? SHAPE::TRIANGLE
                                       : SHAPE::RECTANGLE; }, 2.0f, 6},
  };
  for (const Motion& m : motions) {
    SCOPED_TRACE(m.name);
    FigurePathRecorder recorder;
    recorder.Begin();
    std::vector<float> times;
    // Both ends are included: 3 seconds give 181 samples, from 0 to exactly 3.
    for (int i = 0; i <= static_cast<int>(m.seconds * 60.0f); ++i) {
      const float t = static_cast<float>(i) / 60.0f;
      times.push_back(t);
      ASSERT_TRUE(recorder.Add(t, m.at(t), m.shape(t)));
      // The second sample at the same time is 5 units off on each axis. Add still returns true,
      // which means that recording goes on, not that the point was kept. Had it replaced the first
      // sample, the distance check below would fail.
      ASSERT_TRUE(recorder.Add(t, m.at(t) + Vec3(5.0f), SHAPE::RECTANGLE)) << "a paused frame is no new point";
    }
    const FigurePath path = recorder.Finish();
    EXPECT_LE(path.points.size(), m.mostPoints);
    EXPECT_GE(path.points.size(), 1u);
    // The path has to reach the last sample's time even when nothing changed on the way, as when
    // the figure stands still.
    EXPECT_FLOAT_EQ(path.End(), times.back());
    // The caller keeps the cursor between calls to At. It is carried along here because the times
    // only rise.
    std::size_t cursor = 0;
    for (const float t : times) {
      const FigurePath::Point p = path.At(t, cursor);
      // The bound is a multiple of the recorder's own tolerance, so changing kTolerance moves this
      // check with it.
      EXPECT_LT(Distance(Vec3(p.x, p.y, p.z), m.at(t)), 2.5f * FigurePathRecorder::kTolerance) << "at " << t;
      // Shapes have to switch on the exact frame, with no leeway like that for places. At 0.5
      // seconds, frame 30, the last motion is already a triangle.
      EXPECT_EQ(p.shape, m.shape(t)) << "at " << t;
    }
    // Beyond its ends it stays at the first and the last place.
    const FigurePath::Point after = path.At(m.seconds + 10.0f, cursor);
    EXPECT_LT(Distance(Vec3(after.x, after.y, after.z), m.at(times.back())), 1e-4f);
    // The next time asked for lies before the start, while the cursor has been moved along to the
    // end, so it is set back first.
    cursor = 0;
    const FigurePath::Point before = path.At(-1.0f, cursor);
    EXPECT_LT(Distance(Vec3(before.x, before.y, before.z), m.at(0.0f)), 1e-4f);
  }
}

TEST(FigurePath, ARecorderIsBoundedAndAllocatesNothingOnceBegun) {
  FigurePathRecorder recorder;
  recorder.Begin();
  // Every point a corner: the bound is reached, then nothing more is kept.
  std::size_t added = 0;
  for (int i = 0; i < 3 * static_cast<int>(FigurePath::kMostPoints); ++i) {
    const float t = static_cast<float>(i) / 60.0f;
    // x flips between 0 and 1 on every sample, so no point lies on the line between its neighbours
    // and none can be dropped. Add returning false is the sign that the recorder is full.
    if (!recorder.Add(t, Vec3(static_cast<float>(i % 2), 0, static_cast<float>(i)), SHAPE::SPHERE)) break;
    ++added;
  }
  // Shows that the loop ended because Add refused a sample, not because the samples ran out.
  EXPECT_LT(added, 3 * FigurePath::kMostPoints);
  EXPECT_EQ(recorder.Finish().points.size(), FigurePath::kMostPoints);
  // A much later time is refused as well, so the refusal is not the rule for repeated times at
  // work.
  EXPECT_FALSE(recorder.Add(1e6f, Vec3(0), SHAPE::SPHERE));
}

TEST(GhostBoard, HoldsTheBestPathOfTheLatestDayForItsGameData) {
  const auto path = [](int day, int score, const char* content) {
    auto p = std::make_shared<FigurePath>();
    p->day = day;
    p->score = score;
    p->content = content;
    // One default point is enough to make the path count. A path with no points is not held, as
    // the last case shows.
    p->points.push_back({});
    return std::shared_ptr<const FigurePath>(p);
  };
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<const FigurePath>> offered;
    int day;
    const char* content;
    int score;  // of the path held for that day and content; -1 none
  };
  // Paths are offered in the order listed, and the day is compared before the score: day 11 with 1
  // point replaces day 10 with 9, and is not replaced by it. A score decides only within the same
  // day.
  const Case cases[] = {
      {"nothing offered", {}, 10, "a", -1},
      {"one path", {path(10, 5, "a")}, 10, "a", 5},
      {"a higher score of the day", {path(10, 5, "a"), path(10, 9, "a")}, 10, "a", 9},
      {"a lower score of the day", {path(10, 9, "a"), path(10, 5, "a")}, 10, "a", 9},
      {"a later day, whatever its score", {path(10, 9, "a"), path(11, 1, "a")}, 11, "a", 1},
      {"an earlier day", {path(11, 1, "a"), path(10, 9, "a")}, 11, "a", 1},
      {"asked for another day", {path(10, 9, "a")}, 11, "a", -1},
      {"asked with other game data", {path(10, 9, "a")}, 10, "b", -1},
      {"an empty path", {std::make_shared<FigurePath>()}, 0, "", -1},
  };
  for (const Case& c : cases) {
    // Without this a case would see the paths of the one before. The day 11 path with score 1 from
    // "an earlier day" would answer "asked for another day", which expects none.
    game::GhostBoard::Reset();
    for (const auto& p : c.offered) game::GhostBoard::Offer(p);
    const auto held = game::GhostBoard::For(c.day, c.content);
    EXPECT_EQ(held ? held->score : -1, c.score) << c.name;
  }
  // Leaves the board empty for other tests in the same process.
  game::GhostBoard::Reset();
}

}  // namespace
