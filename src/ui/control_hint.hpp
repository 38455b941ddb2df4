#pragma once
#include <cstdint>

#include "engine/input/input_map.hpp"
#include "engine/input/input_state.hpp"
#include "engine/scene/component.hpp"
#include "util/util.hpp"

namespace engine {
class Text;
}

namespace game {

// On a caption label with a "{}" for a key ("{}: pause"): the label names the player's own
// binding for `action`, the key or, after a pad press, the pad's button, and follows every
// rebinding, the language and the device in the player's hands.
class ControlHint : public engine::Component {
 public:
  engine::ActionId action = 0;
  void OnEnable() override { Refresh(); }
  void Update() override;
  // Sets the label now (it is also set on the first frame).
  void Refresh();

 private:
  std::uint32_t revision_ = 0;
  bool set_ = false;
  engine::InputDevice device_ = engine::InputDevice::Key;
  engine::PadKind pad_ = engine::PadKind::None;
  Util::LanguageType language_ = Util::LanguageType::ENGLISH;
};

// Marks `text` as a hint for `action` with the caption `key`, and sets it.
ControlHint& MarkControlHint(engine::Text& text, const char* key, engine::ActionId action);

}  // namespace game
