/*
 * Keeps the open screens in order and points the event system's input root at the top one's. The
 * base sits outside open_, so it is what Top falls back to when nothing else is open. Screens can
 * be shown and hidden without a call here, so Follow compares known_ with what is visible and
 * repairs open_. Each change to the lists clears followedWorld_, which makes the next Follow do a
 * full pass. The pointers are not owned: a screen has to be forgotten before it dies.
 */
#include "ui/screens/screen_stack.hpp"

#include <algorithm>
#include <cassert>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/event_system.hpp"
#include "ui/screens/screen.hpp"

namespace game {

bool Screen::Shown() const {
  const engine::GameObject* root = Root();
  return root && root->activeInHierarchy();
}

ScreenStack::ScreenStack() {
  known_.reserve(16);
  open_.reserve(16);
}

ScreenStack::~ScreenStack() = default;

void ScreenStack::SetBase(Screen& base) {
  followedWorld_ = nullptr;
  base_ = &base;
  ApplyInputRoot();
}

void ScreenStack::Add(Screen& screen) {
  followedWorld_ = nullptr;
  if (std::find(known_.begin(), known_.end(), &screen) == known_.end()) known_.push_back(&screen);
}

void ScreenStack::Forget(Screen& screen) {
  followedWorld_ = nullptr;
  std::erase(known_, &screen);
  Pop(screen);
}

void ScreenStack::Push(Screen& screen) {
  followedWorld_ = nullptr;
  if (&screen == base_) return;
  // Pushing a screen that is already open moves it to the top, so it stands in the list once.
  std::erase(open_, &screen);
  open_.push_back(&screen);
  ApplyInputRoot();
}

void ScreenStack::Pop(Screen& screen) {
  followedWorld_ = nullptr;
  std::erase(open_, &screen);
  ApplyInputRoot();
}

Screen& ScreenStack::Top() const {
  assert(base_);
  return open_.empty() ? *base_ : *open_.back();
}

bool ScreenStack::Holds(const Screen& screen) const {
  return &screen == base_ || std::find(open_.begin(), open_.end(), &screen) != open_.end();
}

void ScreenStack::Follow() {
  // What shows changes only with the world's hierarchy, and the stack only through its own
  // calls: with neither changed since the last time, the stack is in line already.
  const engine::World* world = engine::Engine::Exists() ? &engine::Engine::Current().world() : nullptr;
  if (world && world == followedWorld_ && world->hierarchyVersion() == followedVersion_) return;
  const Screen* top = open_.empty() ? nullptr : open_.back();
  // Hidden screens leave first and the rest keep their order; newly shown ones then join on top in
  // the order of known_.
  std::erase_if(open_, [](const Screen* s) { return !s->Shown(); });
  for (Screen* s : known_)
    if (s->Shown() && std::find(open_.begin(), open_.end(), s) == open_.end()) open_.push_back(s);
  const Screen* now = open_.empty() ? nullptr : open_.back();
  if (now != top) ApplyInputRoot();
  followedWorld_ = world;
  followedVersion_ = world ? world->hierarchyVersion() : 0;
}

void ScreenStack::Release() {
  followedWorld_ = nullptr;
  // The root is cleared only while it is still this stack's, and before open_ is emptied, since
  // Top() reads it.
  if (auto* events = engine::EventSystem::current(); events && base_ && events->inputRoot == Top().Root())
    events->inputRoot = nullptr;
  open_.clear();
}

void ScreenStack::ApplyInputRoot() {
  if (!base_) return;
  if (auto* events = engine::EventSystem::current()) events->inputRoot = Top().Root();
}

}  // namespace game
