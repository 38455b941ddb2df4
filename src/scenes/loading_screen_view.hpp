#pragma once
#include "util/util.hpp"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace game {

class LoadingPicture;

// The loading scene's interface: the loading picture (title, the three shapes, a progress bar
// with its caption) and the screens the loading sequence can stop at, hidden until needed.
struct LoadingScreenView {
  engine::GameObject* canvas = nullptr;
  LoadingPicture* picture = nullptr;
  engine::GameObject* VersionMenu = nullptr;
  engine::Button* VersionButton = nullptr;
  engine::GameObject* ErrorMenu = nullptr;
  engine::Button* ErrorButton = nullptr;
  engine::GameObject* MaintenanceMenu = nullptr;
};

// Builds it on a canvas of 1080 x 1920 reference units matching width and height equally, laid
// out from the centre so that it reads in portrait and landscape alike.
// Its texts in `language` (the launch's, from the store or the system: LaunchTextLanguage).
LoadingScreenView BuildLoadingScreen(engine::World& world, Util::LanguageType language = Util::LanguageType::ENGLISH);

}  // namespace game
