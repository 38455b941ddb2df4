#pragma once
#include "ui/screens/screen_host.hpp"

namespace engine {
class GameObject;
}

namespace game {

// One screen of the game scene: what shows it, and what the back key does while it is on
// top. Screens sit on the screen controller's ScreenStack; only the top one takes the
// pointer, the keys and the remote.
class Screen {
 public:
  explicit Screen(ScreenHost& host) : host_(host), views_(host.Views()) {}
  virtual ~Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The object that shows the screen; only what lies under it takes input while the screen is
  // on top. Null for the screen at the bottom, which takes in the whole canvas.
  virtual engine::GameObject* Root() const = 0;
  // Escape, or back on a remote or phone.
  virtual void Back() = 0;

  bool Shown() const;

 protected:
  ScreenHost& host_;
  MenuViews& views_;  // every screen's widgets, this one's among them
};

}  // namespace game
