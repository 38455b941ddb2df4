#pragma once
#include <string>

#include "engine/scene/component.hpp"

namespace game {

// Small button components that open a link. Every link goes through the engine's safe
// opener, which refuses anything but a plain web link.

// Opens the social page: its app link, then its web page.
class ButtonLike : public engine::Component {
 public:
  std::string facebookApp;
  std::string facebookAddress;

  void OnClickedFacebookLikeButton();
};

// Opens `URL`; binds itself to its own button on its first frame, exactly once.
class ButtonOpenUrl : public engine::Component {
 public:
  std::string URL;

  void Start() override;
  void OnClickedOpenURL();
};

// Opens this app's store page, as the screen controller names it.
class ButtonRate : public engine::Component {
 public:
  void OnClickedRate();
};

}  // namespace game
