/*
 * Stores a surface's colours as a short list of name and colour pairs, searched from the front.
 * One name, chosen at construction, marks the main colour, and the calls that take no property
 * name go through it.
 */
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

// Surface look: named colour properties; the drawing backend reads `colorProperty`.
class Material {
 public:
  explicit Material(std::string name, Color color = Color(), std::string colorProperty = "color")
      : name_(std::move(name)), colorProperty_(std::move(colorProperty)) {
    // Uses the member, because the parameter has already been moved from.
    SetColor(colorProperty_, color);
  }

  const std::string& name() const { return name_; }
  const std::string& colorProperty() const { return colorProperty_; }
  Color color() const { return GetColor(colorProperty_); }
  void SetColor(Color c) { SetColor(colorProperty_, c); }
  void SetColor(const std::string& property, Color c) {
    for (auto& [k, v] : props_)
      if (k == property) {
        v = c;
        return;
      }
    props_.emplace_back(property, c);
  }
  Color GetColor(const std::string& property) const {
    for (auto& [k, v] : props_)
      if (k == property) return v;
    // An unknown name gives a default Color, so only HasProperty can tell unset from set.
    return Color();
  }
  bool HasProperty(const std::string& property) const {
    for (auto& [k, v] : props_)
      if (k == property) return true;
    return false;
  }
  // Unlit materials ignore the light (shadows, glows).
  bool unlit = false;

 private:
  std::string name_;
  std::string colorProperty_;
  std::vector<std::pair<std::string, Color>> props_;
};

}  // namespace engine
