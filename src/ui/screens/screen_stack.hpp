#pragma once
#include <cstdint>
#include <vector>

namespace engine {
class World;
}

namespace game {

class Screen;

// The screens of the game scene in the order they were opened, the main menu at the bottom.
// The top one takes the pointer, the keys and the remote: the interface's input root is its
// root. The stack follows what is shown: a screen that shows joins it at the top, one that
// is hidden leaves it wherever it stands (a picker opened from the settings replaces them).
class ScreenStack {
 public:
  ScreenStack();
  ~ScreenStack();
  ScreenStack(const ScreenStack&) = delete;
  ScreenStack& operator=(const ScreenStack&) = delete;

  // The screen at the bottom, never popped.
  void SetBase(Screen& base);
  // A screen the stack follows: pushed when it shows, popped when it is hidden.
  void Add(Screen& screen);
  // The stack no longer knows the screen (it is going away).
  void Forget(Screen& screen);

  void Push(Screen& screen);
  void Pop(Screen& screen);
  Screen& Top() const;
  bool IsTop(const Screen& screen) const { return &Top() == &screen; }
  bool Holds(const Screen& screen) const;
  std::size_t Size() const { return open_.size(); }

  // Brings the stack in line with what shows (screens shown or hidden by others).
  void Follow();
  // Lets go of the interface's input (the scene is going).
  void Release();

 private:
  void ApplyInputRoot();

  Screen* base_ = nullptr;
  std::vector<Screen*> known_;
  std::vector<Screen*> open_;  // bottom first, without the base
  // The world and its hierarchy's version when the stack last followed it (null: follow again).
  const engine::World* followedWorld_ = nullptr;
  std::uint64_t followedVersion_ = 0;
};

}  // namespace game
