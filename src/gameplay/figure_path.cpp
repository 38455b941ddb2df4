/*
 * Records a figure's movement as a short list of corner points, plays it back, and holds the best
 * such path. Begin, then Add for each frame, then Finish yield a FigurePath, which At reads at a
 * given run time. The recorder holds the latest position back as pending and keeps it once a later
 * one leaves the straight line or changes shape. GhostBoard guards its one shared path with a
 * mutex.
 */
#include "gameplay/figure_path.hpp"

#include <glm/geometric.hpp>

namespace game {

FigurePath::Point FigurePath::At(float t, std::size_t& cursor) const {
  if (points.empty()) return {};
  // The cursor is only a hint: when time has gone back or the cursor is out of range, the search
  // starts over.
  if (cursor >= points.size() || points[cursor].t > t) cursor = 0;
  while (cursor + 1 < points.size() && points[cursor + 1].t <= t) ++cursor;
  const Point& a = points[cursor];
  if (cursor + 1 >= points.size() || t <= a.t) {
    Point p = a;
    p.t = t;
    return p;
  }
  const Point& b = points[cursor + 1];
  // Here a.t < t < b.t, so the divisor is above zero. Between points at 1 and 3, t = 1.5 gives f =
  // 0.25.
  const float f = (t - a.t) / (b.t - a.t);
  return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.shape};
}

void FigurePathRecorder::Begin() {
  points_.clear();
  points_.reserve(FigurePath::kMostPoints);
  havePending_ = haveVelocity_ = full_ = false;
}

void FigurePathRecorder::Keep(const FigurePath::Point& p) {
  if (points_.size() >= FigurePath::kMostPoints) {
    full_ = true;
    return;
  }
  points_.push_back(p);
}

bool FigurePathRecorder::Add(float t, engine::Vec3 position, SHAPE shape) {
  if (full_) return false;
  const FigurePath::Point p{t, position.x, position.y, position.z, shape};
  if (points_.empty()) {
    Keep(p);
    haveVelocity_ = false;
    return !full_;
  }
  const FigurePath::Point& last = havePending_ ? pending_ : points_.back();
  if (t <= last.t) return true;  // no time has passed (a pause)
  if (shape != last.shape) {
    // The new shape counts from this point on.
    if (havePending_) Keep(pending_);
    Keep(p);
    havePending_ = haveVelocity_ = false;
    return !full_;
  }
  const FigurePath::Point& a = points_.back();
  const engine::Vec3 from(a.x, a.y, a.z);
  if (haveVelocity_) {
    // Still on the line from the last kept point at the pace it left it with? Against that one
    // line, a slow drift (a small change of pace) shows as it adds up.
    const engine::Vec3 expected = from + velocity_ * (t - a.t);
    if (glm::length(position - expected) <= kTolerance) {
      pending_ = p;
      return true;
    }
    // The pending point was the last one on the old line, so it becomes the corner, and the new
    // pace is measured from it.
    Keep(pending_);
    const engine::Vec3 via(pending_.x, pending_.y, pending_.z);
    velocity_ = (position - via) / (t - pending_.t);
  } else {
    velocity_ = (position - from) / (t - a.t);
    haveVelocity_ = true;
  }
  pending_ = p;
  havePending_ = true;
  return !full_;
}

FigurePath FigurePathRecorder::Finish() const {
  FigurePath path;
  path.points.reserve(points_.size() + 1);
  path.points.assign(points_.begin(), points_.end());
  // Without the pending point the path would end at its last corner, before the recording did.
  if (havePending_ && path.points.size() < FigurePath::kMostPoints) path.points.push_back(pending_);
  return path;
}

void GhostBoard::Offer(std::shared_ptr<const FigurePath> path) {
  if (!path || path->points.empty()) return;
  std::lock_guard lock(mutex_);
  // An equal score on the same day leaves the held path in place.
  if (!best_ || path->day > best_->day || (path->day == best_->day && path->score > best_->score))
    best_ = std::move(path);
}

std::shared_ptr<const FigurePath> GhostBoard::For(int day, const std::string& content) {
  std::lock_guard lock(mutex_);
  if (best_ && best_->day == day && best_->content == content) return best_;
  return nullptr;
}

void GhostBoard::Reset() {
  std::lock_guard lock(mutex_);
  best_.reset();
}

}  // namespace game
