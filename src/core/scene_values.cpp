/*
 * Holds named overrides as text and converts them when a component asks. Each typed getter returns
 * the caller's fallback when the name is absent; Bool, Int and Float also do so, with a warning,
 * when the text does not parse.
 */
#include "core/scene_values.hpp"

#include <charconv>

#include "engine/core/charconv.hpp"
#include "engine/core/log.hpp"

namespace game {

std::map<std::string, std::string, std::less<>>& SceneValues::Map() {
  // Built on first use, so Set works even during static initialisation. The transparent comparator
  // lets Find look up a string_view without building a string.
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

std::optional<std::string> SceneValues::Find(std::string_view name) {
  auto it = Map().find(name);
  if (it == Map().end()) return std::nullopt;
  return it->second;
}

bool SceneValues::Bool(std::string_view name, bool fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  // Only these exact spellings count: "TRUE" gets the warning and the fallback.
  if (*v == "true" || *v == "1" || *v == "on" || *v == "True") return true;
  if (*v == "false" || *v == "0" || *v == "off" || *v == "False") return false;
  engine::Log::Warning("Scene value " + std::string(name) + " is not a switch: " + *v);
  return fallback;
}

int SceneValues::Int(std::string_view name, int fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  int out = 0;
  auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
  // The end pointer must reach the end of the text, so "12px" is refused although 12 was parsed.
  // Empty text and numbers too large for int set the error code.
  if (ec != std::errc() || p != v->data() + v->size()) {
    engine::Log::Warning("Scene value " + std::string(name) + " is not a whole number: " + *v);
    return fallback;
  }
  return out;
}

float SceneValues::Float(std::string_view name, float fallback) {
  auto v = Find(name);
  if (!v) return fallback;
  float out = 0;
  auto [p, ec] = engine::FromChars(v->data(), v->data() + v->size(), out);
  if (ec != std::errc() || p != v->data() + v->size()) {
    engine::Log::Warning("Scene value " + std::string(name) + " is not a number: " + *v);
    return fallback;
  }
  return out;
}

std::string SceneValues::Text(std::string_view name, const std::string& fallback) {
  auto v = Find(name);
  // An override set to empty text still replaces the fallback.
  return v ? *v : fallback;
}

}  // namespace game
