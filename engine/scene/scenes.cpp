/*
 * Keeps scene builders in registration order, so a list position is the build index. RequestLoad
 * only records a valid index in pending_, where a later request replaces an earlier one; Build
 * does the actual work.
 */
#include "engine/scene/scenes.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

int Scenes::Register(std::string name, Builder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(scenes_.size()) - 1;
}

int Scenes::IndexOf(const std::string& name) const {
  // With duplicate names, the first registered wins.
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Scenes::NameOf(int index) const {
  static const std::string none;
  return index >= 0 && index < Count() ? scenes_[static_cast<std::size_t>(index)].name : none;
}

const std::string& Scenes::activeName() const { return NameOf(active_); }

bool Scenes::RequestLoad(const std::string& name) {
  const int i = IndexOf(name);
  if (i < 0) {
    Log::Error("No scene named " + name);
    return false;
  }
  pending_ = i;
  return true;
}

bool Scenes::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= Count()) {
    Log::Error("No scene at build index " + std::to_string(buildIndex));
    return false;
  }
  pending_ = buildIndex;
  return true;
}

void Scenes::Build(int index, World& world) {
  // Set before the builder runs, so code it calls sees the new scene as active.
  active_ = index;
  // Open until Build returns, so components wake after the builder has set their fields.
  World::Batch batch(world);
  scenes_[static_cast<std::size_t>(index)].builder(world);
}

}  // namespace engine
