#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/types.hpp"
#include "gameplay/shape.hpp"

namespace game {

// Where a run's figure went and in which shape, on the run clock (game seconds since the start
// drop): the points where its straight, even movement changes (a corner, a speed step, a shape
// change), so that between two points it moves in a straight line at an even pace. Enough to
// draw the figure again on the same road; a few KB for a long run.
struct FigurePath {
  struct Point {
    float t = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    SHAPE shape = SHAPE::SPHERE;  // from this point to the next
  };
  int day = 0;          // the daily road's day it was played on
  int score = 0;        // what the run scored
  std::string content;  // hash of the game data it was played with
  std::vector<Point> points;

  static constexpr std::size_t kMostPoints = 4096;

  // The figure at run time `t`: between two points, the straight line between them; before the
  // first, the first; after the last, the last. `cursor` makes a run of rising times cheap (start
  // it at 0).
  Point At(float t, std::size_t& cursor) const;
  // When the run ended (the last point's time), or -1 for an empty path.
  float End() const { return points.empty() ? -1.0f : points.back().t; }
};

// Takes a figure path down frame by frame, keeping only the points where its movement changes.
// Reserves its room at once: taking a point down allocates nothing.
class FigurePathRecorder {
 public:
  // Distance a position may lie off the straight line before a point is kept.
  static constexpr float kTolerance = 0.002f;

  void Begin();
  // The figure at run time t (times not after the last one's are ignored). False once full.
  bool Add(float t, engine::Vec3 position, SHAPE shape);
  // The path so far, with the last position taken as its end.
  FigurePath Finish() const;
  bool empty() const { return points_.empty() && !havePending_; }

 private:
  void Keep(const FigurePath::Point& p);
  std::vector<FigurePath::Point> points_;
  FigurePath::Point pending_{};  // the last position taken, not kept yet
  bool havePending_ = false;
  engine::Vec3 velocity_{0.0f};  // the pace the last kept point was left with
  bool haveVelocity_ = false;
  bool full_ = false;
};

// The best figure path the game knows for today's road: the best daily run of this launch, or
// the one the game kept in its data folder (read on a thread of its own). Any thread may offer.
class GhostBoard {
 public:
  // Keeps `path` when it is of a later day than the one held, or of the same day with more
  // points scored.
  static void Offer(std::shared_ptr<const FigurePath> path);
  // The path held for `day` played with `content`, or none.
  static std::shared_ptr<const FigurePath> For(int day, const std::string& content);
  static void Reset();

 private:
  static inline std::mutex mutex_;
  static inline std::shared_ptr<const FigurePath> best_;
};

}  // namespace game
