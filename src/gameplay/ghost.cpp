/*
 * Records the figure's path during a run and replays an earlier path as a ghost. The trail samples
 * position and shape on the run clock, then seals them into one path with the day, score and game
 * data hash when the run ends. On a daily run that set a new best, that path is offered to the
 * ghost board. The ghost picks its path once at start, then looks it up each frame by the same
 * clock, so both figures are compared at equal times since the drop.
 */
#include "gameplay/ghost.hpp"

#include <algorithm>

#include "core/daily_road.hpp"
#include "core/player_preferences.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "gameplay/game_manager.hpp"
#include "gameplay/player.hpp"
#include "replay/race.hpp"
#include "replay/recording.hpp"
#include "startup/server_controller.hpp"

namespace game {

std::string SceneContent(engine::Component& in) {
  const auto* server = in.gameObject().world().FindObjectOfType<ServerController>();
  // Without a server controller the hash is an empty string.
  return server ? ContentHash(server->jsonData) : std::string();
}

// --- the trail ---------------------------------------------------------------------

void FigureTrail::Start() {
  gm_ = gameObject().world().FindObjectOfType<GameManager>();
  recorder_.Begin();
  if (!gm_) return;
  gm_->OnRunOver.Add([this](CubeElement*) {
    const auto path = Finish();
    if (DailyRoad::active && DailyRoad::lastWasBest) GhostBoard::Offer(path);
  });
}

// Adds nothing before the drop, when the clock is negative, or once the path is sealed.
void FigureTrail::Take() {
  if (!gm_ || !gm_->player || finished_) return;
  const double clock = gm_->RunClock();
  if (clock < 0.0) return;
  recorder_.Add(static_cast<float>(clock), gm_->player->gameObject().position(), gm_->player->shape);
}

void FigureTrail::Update() {
  // The figure as the last frame left it (its steps move it after the updates), at that frame's
  // time and in the shape it had then: what a ghost shows at the same time.
  if (!gm_ || finished_ || !gm_->player) return;
  const double clock = gm_->RunClock();
  if (clock < 0.0) return;
  // The first update has no earlier frame to record and only stores its clock and shape. With
  // clocks 0.00 and 0.02, the second update records the position it finds under 0.00.
  if (lastClock_ >= 0.0)
    recorder_.Add(static_cast<float>(lastClock_), gm_->player->gameObject().position(), lastShape_);
  lastClock_ = clock;
  lastShape_ = gm_->player->shape;
}

std::shared_ptr<const FigurePath> FigureTrail::Finish() {
  if (finished_) return finished_;
  // Update leaves the newest moment pending, so the closing point has to be added before the
  // recorder is finished.
  Take();  // where the run ends
  auto path = std::make_shared<FigurePath>(recorder_.Finish());
  path->day = DailyRoad::day;
  path->score = gm_ ? gm_->point() : 0;
  path->content = SceneContent(*this);
  finished_ = std::move(path);
  return finished_;
}

// --- the ghost ---------------------------------------------------------------------

void FigureGhost::Start() {
  gm_ = gameObject().world().FindObjectOfType<GameManager>();
  // Remembered because Update must tell a race that was dropped later from a run that never was
  // one.
  raced_ = RaceRoad::active;
  // A race takes precedence: if it has no path, the daily best is not looked up instead.
  if (PlayerPreferences::Ghost() && raced_) {
    path_ = RaceRoad::start().path;
    if (path_)
      engine::Log::Info("The raced run (score " + std::to_string(path_->score) + ", a path of " +
                        std::to_string(path_->points.size()) + " points) runs on the road as a ghost");
  } else if (PlayerPreferences::Ghost() && DailyRoad::active) {
    path_ = GhostBoard::For(DailyRoad::day, SceneContent(*this));
  }
  if (path_ && !raced_)
    engine::Log::Info("Today's best run (score " + std::to_string(path_->score) + ", a path of " +
                      std::to_string(path_->points.size()) + " points) runs on the road as a ghost");
  // The members start as shown with alpha -1, so this first call gets past the early return in
  // Show and really switches the shape objects off.
  Show(false, SHAPE::SPHERE, 0.0f);
}

void FigureGhost::Show(bool on, SHAPE shape, float alpha) {
  if (on == shown_ && shape == shape_ && alpha == alpha_) return;
  for (std::size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i]) shapes[i]->SetActive(on && static_cast<int>(i) == static_cast<int>(shape));
  if (material && alpha != alpha_) {
    engine::Color c = color;
    c.a = color.a * alpha;
    material->SetColor(c);
  }
  shown_ = on;
  shape_ = shape;
  alpha_ = alpha;
}

void FigureGhost::Update() {
  // From the landing (both figures drop alike) to this run's own end.
  // A race whose road turned out otherwise at the drop has no ghost from then on.
  if (raced_ && !RaceRoad::active) path_.reset();
  if (!path_ || !gm_ || !gm_->landed() || gm_->gameOver()) {
    // Passing the current shape and alpha back leaves the material alone; only the objects are
    // switched off.
    Show(false, shape_, alpha_);
    return;
  }
  const float t = static_cast<float>(gm_->RunClock());
  const FigurePath::Point p = path_->At(t, cursor_);
  const float past = t - path_->End();
  // Full strength up to the path's end, then a linear fade: 0.2 s past it gives 1 - 0.2 / 0.5 =
  // 0.6, and from 0.5 s on the ghost is hidden.
  const float alpha = past <= 0.0f ? 1.0f : std::max(0.0f, 1.0f - past / kFadeSeconds);
  gameObject().SetPosition(engine::Vec3(p.x, p.y, p.z));
  Show(alpha > 0.0f, p.shape, alpha);
}

}  // namespace game
