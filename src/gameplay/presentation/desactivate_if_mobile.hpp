#pragma once
#include "engine/scene/component.hpp"

namespace game {

// Hides its object again whenever it is shown on a mobile platform (desktop / TV-only hints).
class DesactivateIfMobile : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace game
