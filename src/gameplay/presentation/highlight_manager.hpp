#pragma once
#include <vector>

#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Holds the highlight decorations of all buttons so that only one shows at a time. The first
// instance of a launch survives scene changes; a later one becomes the shared instance for as
// long as its scene lives.
class HighlightManager : public engine::Component {
 public:
  static HighlightManager* Instance() { return _instance; }
  static bool created() { return created_; }
  static void ResetStatics() {
    _instance = nullptr;
    created_ = false;
  }

  std::vector<engine::GameObject*> Highlights;

  void Awake() override;
  void OnDestroy() override;
  void Unhighlight();

 private:
  static inline HighlightManager* _instance = nullptr;
  static inline bool created_ = false;
};

}  // namespace game
