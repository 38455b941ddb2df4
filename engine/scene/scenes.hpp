#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// Scenes by name and build index (their order of registration). Loading replaces every
// loaded scene and takes effect at the start of a later frame.
class Scenes {
 public:
  using Builder = std::function<void(World&)>;

  int Register(std::string name, Builder builder);
  bool RequestLoad(const std::string& name);
  bool RequestLoad(int buildIndex);
  int activeIndex() const { return active_; }
  const std::string& activeName() const;
  int Count() const { return static_cast<int>(scenes_.size()); }
  int IndexOf(const std::string& name) const;
  const std::string& NameOf(int index) const;

  // Engine side.
  std::optional<int> TakePending() {
    auto p = pending_;
    pending_.reset();
    return p;
  }
  bool HasPending() const { return pending_.has_value(); }
  // The scene the next frame builds, if any.
  std::optional<int> pending() const { return pending_; }
  void Build(int index, World& world);

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> scenes_;
  std::optional<int> pending_;
  int active_ = -1;
};

}  // namespace engine
