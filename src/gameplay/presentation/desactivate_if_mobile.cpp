/*
 * Checks the platform on every enable, so an object shown again on mobile goes straight off.
 */
#include "gameplay/presentation/desactivate_if_mobile.hpp"

#include "engine/engine.hpp"

namespace game {

void DesactivateIfMobile::OnEnable() {
  if (engine::Engine::Current().platform().IsMobile()) gameObject().SetActive(false);
}

}  // namespace game
