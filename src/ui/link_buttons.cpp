#include "ui/link_buttons.hpp"

#include "engine/engine.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/ui/button.hpp"
#include "ui/ui_controller.hpp"

namespace game {

void ButtonLike::OnClickedFacebookLikeButton() {
  const double before = engine::Engine::Current().time().timeSinceLevelLoad;
  engine::OpenLink(facebookApp);
  // Where the app is missing the web page follows; within one press that is always.
  if (engine::Engine::Current().time().timeSinceLevelLoad - before <= 1.0) engine::OpenLink(facebookAddress);
}

void ButtonOpenUrl::Start() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick = [this] { OnClickedOpenURL(); };
}

void ButtonOpenUrl::OnClickedOpenURL() { engine::OpenLink(URL); }

void ButtonRate::OnClickedRate() {
  if (const auto* ui = gameObject().world().FindObjectOfType<UIController>()) engine::OpenLink(ui->URL_STORE());
}

}  // namespace game
