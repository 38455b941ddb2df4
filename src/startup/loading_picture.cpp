/*
 * Turns the loading stage held in GlobalVars into a bar width, a caption and bobbing icons. Each
 * frame Update copies the stage, restarts the stage clock if it changed, asks TargetProgress for
 * the goal, moves shown_ towards it and lets Apply write the widgets. The game state is only read
 * here, never changed.
 */
#include "startup/loading_picture.hpp"

#include <algorithm>
#include <cmath>

#include "core/global_vars.hpp"
#include "engine/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "util/captions.hpp"

namespace game {
namespace {

// Eases from `from` towards `to` the longer a stage lasts, never quite arriving.
float Creep(float from, float to, double seconds) {
  // After 1.5 s about 63% of the gap is covered: LoadingData, from 0.62 towards 0.8, then stands
  // near 0.73.
  return from + (to - from) * static_cast<float>(1.0 - std::exp(-seconds / 1.5));
}

}  // namespace

float LoadingPicture::TargetProgress(LoadingState state, int bannersLoaded, int bannersToShow, double stageSeconds) {
  switch (state) {
    case LoadingState::InitLoading:
    case LoadingState::AppStart: return 0.05f;
    case LoadingState::LoadingAdmin: return Creep(0.08f, 0.3f, stageSeconds);
    case LoadingState::LoadingAdminFinished: {
      // No banners to show counts as done, which also avoids a division by zero. With 2 of 4
      // loaded the stage starts from 0.32 + 0.14 = 0.46; with all loaded it starts at 0.6 and has
      // nothing left to creep.
      const float done =
          bannersToShow > 0
              ? std::clamp(static_cast<float>(bannersLoaded) / static_cast<float>(bannersToShow), 0.0f, 1.0f)
              : 1.0f;
      return Creep(0.32f + 0.28f * done, 0.6f, stageSeconds);
    }
    case LoadingState::LoadingData: return Creep(0.62f, 0.8f, stageSeconds);
    case LoadingState::LoadingDataFinished:
    case LoadingState::ServerAllDataFinished: return 0.9f;
    case LoadingState::StartMenus:
    case LoadingState::NetworkError:
    case LoadingState::ServerError:
    case LoadingState::LoadingTimeOut: return 1.0f;
  }
  return 1.0f;
}

const char* LoadingPicture::CaptionFor(LoadingState state) {
  switch (state) {
    case LoadingState::InitLoading:
    case LoadingState::AppStart:
    case LoadingState::LoadingAdmin: return "loading.checking";
    case LoadingState::LoadingAdminFinished: return "loading.banners";
    case LoadingState::LoadingData: return "loading.data";
    case LoadingState::LoadingDataFinished:
    case LoadingState::ServerAllDataFinished: return "loading.ready";
    case LoadingState::StartMenus: return "loading.go";
    case LoadingState::NetworkError:
    case LoadingState::ServerError:
    case LoadingState::LoadingTimeOut: return "";
  }
  return "";
}

void LoadingPicture::Start() {
  stageStarted_ = engine::Engine::Current().time().unscaledTime;
  Apply();
}

void LoadingPicture::Update() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  const auto& clock = engine::Engine::Current().time();
  if (g->IsLoading != stage_) {
    stage_ = g->IsLoading;
    stageStarted_ = clock.unscaledTime;
  }
  const float target = TargetProgress(stage_, g->bannersLoaded, g->BannersToShow, clock.unscaledTime - stageStarted_);
  // Glides towards the target and never runs backwards.
  const float step = static_cast<float>(std::min(1.0, clock.unscaledDeltaTime * 6.0));
  // At 60 frames a second the step is 0.1, so a bar at 0.30 heading for 0.90 moves to 0.36. The
  // cap of 1 on the step keeps a long frame from overshooting.
  shown_ = std::max(shown_, shown_ + (target - shown_) * step);
  // The glide alone would only approach the target, so the last 0.002 is jumped.
  if (target - shown_ < 0.002f) shown_ = std::max(shown_, target);
  Apply();

  // The shapes bob one after another while there is something to wait for.
  const bool waiting = stage_ != LoadingState::StartMenus && stage_ != LoadingState::NetworkError;
  for (std::size_t i = 0; i < Icons.size(); ++i) {
    if (!Icons[i]) continue;
    // Each icon trails the one before by 0.9 radians, about a quarter of a second. The negative
    // half of the sine is cut off below, so an icon rests for half of its cycle.
    const double phase = clock.unscaledTime * 3.5 - static_cast<double>(i) * 0.9;
    const float bob = waiting ? 0.12f * static_cast<float>(std::max(0.0, std::sin(phase))) : 0.0f;
    Icons[i]->SetLocalScale(engine::Vec3(1.0f + bob, 1.0f + bob, 1.0f));
  }
}

void LoadingPicture::Apply() {
  if (Fill) Fill->size.x = std::max(minFillWidth, fillWidth * std::clamp(shown_, 0.0f, 1.0f));
  const char* caption = CaptionFor(stage_);
  // Compares addresses, not characters: CaptionFor returns literals, so the text is looked up
  // again only when the key changes. caption_ starts as null, so the first call always writes.
  if (Caption && caption != caption_) {
    Caption->text = *caption ? std::string(captions::Text(caption, language)) : std::string();
    caption_ = caption;
  }
}

}  // namespace game
