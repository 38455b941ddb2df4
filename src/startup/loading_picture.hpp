#pragma once
#include <array>

#include "core/game_types.hpp"
#include "engine/scene/component.hpp"
#include "util/util.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The moving parts of the loading picture: the progress bar fills as the stages of the loading
// sequence advance (and creeps on while a download is under way, so a slow server never looks
// like a frozen game), the caption names the stage, and the three shape icons bob in turn.
class LoadingPicture : public engine::Component {
 public:
  engine::RectTransform* Fill = nullptr;  // the bar's fill, anchored at its left end
  float fillWidth = 640.0f;               // the fill's width when full
  float minFillWidth = 28.0f;             // a rounded bar never gets thinner than it is tall
  engine::Text* Caption = nullptr;
  Util::LanguageType language = Util::LanguageType::ENGLISH;  // the caption's
  std::array<engine::GameObject*, 3> Icons{};

  // Where the bar is heading for a stage (0..1); `stageSeconds` is how long it has lasted.
  static float TargetProgress(LoadingState state, int bannersLoaded, int bannersToShow, double stageSeconds);
  // The caption table's key of a stage's caption ("loading.data"); empty for none.
  static const char* CaptionFor(LoadingState state);

  float progress() const { return shown_; }

  void Start() override;
  void Update() override;

 private:
  void Apply();
  float shown_ = 0.0f;
  LoadingState stage_ = LoadingState::InitLoading;
  double stageStarted_ = 0.0;
  const char* caption_ = nullptr;
};

}  // namespace game
