#pragma once

namespace engine {
class GameObject;
}

namespace game {

class UIController;

// One screen of the game scene: what shows it, and what the back key does while it is on
// top. Screens sit on the screen controller's ScreenStack; only the top one takes the
// pointer, the keys and the remote.
class Screen {
 public:
  explicit Screen(UIController& ui) : ui_(ui) {}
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
  UIController& ui_;
};

}  // namespace game
