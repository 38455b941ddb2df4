#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Values a scene designer sets on scene objects (build switches such as FIRETV, tuning such
// as numMaxOfCubeInScene). The scenes hold their own defaults; the headless runner can
// override any of them by name before launch, and components read the overrides at creation.
class SceneValues {
 public:
  static void Set(std::string name, std::string value) { Map()[std::move(name)] = std::move(value); }
  static void Clear() { Map().clear(); }
  static std::optional<std::string> Find(std::string_view name);
  static bool Bool(std::string_view name, bool fallback);
  static int Int(std::string_view name, int fallback);
  static float Float(std::string_view name, float fallback);
  static std::string Text(std::string_view name, const std::string& fallback);

 private:
  static std::map<std::string, std::string, std::less<>>& Map();
};

}  // namespace game
