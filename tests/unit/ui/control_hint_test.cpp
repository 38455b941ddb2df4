// The hint by the pause button names the player's own keys: the stored ones at launch, a pad's
// glyph once the pad is what the player pressed last (by the kind of pad), in their language.
#include <gtest/gtest.h>

#include <string>

#include "core/controls.hpp"
#include "core/settings_keys.hpp"
#include "engine/ui/text.hpp"
#include "support/menu_fixture.hpp"

using engine::InputDevice;
using engine::InputState;
using engine::PadKind;
using engine::RawPress;
using menu_test::MenuFixture;

namespace {

std::string Hint(const MenuFixture& f) {
  const engine::GameObject* o = f.Object("PauseKeyHint");
  const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no hint>";
}

void PadPress(InputState& in, PadKind kind, int button) {
  in.padKind = kind;
  in.AddPress(RawPress{InputDevice::PadButton, button, true, false, engine::Vec2(0.0f)});
}

TEST(ControlHint, ShippedControlsSayEscAsAlways) {
  MenuFixture f;
  f.Launch();
  f.h.Frame();
  EXPECT_EQ(Hint(f), "Esc: pause");
}

TEST(ControlHint, NamesTheStoredKeysAndThePadsGlyphByItsKind) {
  MenuFixture f;
  // An earlier launch's controls: P and the pad's start button pause too.
  f.h.engine().store().SetString(game::keys::kControlsPause, "key:27 key:112 pad:6");
  f.Launch();
  f.h.Frame();
  EXPECT_EQ(Hint(f), "Esc / P: pause");
  f.StartRunning();  // the hint shows by the pause button

  struct Case {
    PadKind kind;
    const char* hint;
  } cases[] = {
      {PadKind::Xbox, "Menu: pause"},
      {PadKind::PlayStation, "Options: pause"},
      {PadKind::Nintendo, "+: pause"},
      {PadKind::Generic, "Start: pause"},
  };
  for (const Case& c : cases) {
    // Any pad button (here one bound to nothing) makes the pad the device in hand.
    f.h.platform().QueueInput([&c](InputState& in) { PadPress(in, c.kind, engine::pad::Y); });
    f.h.Frame();
    EXPECT_EQ(Hint(f), c.hint);
  }
  // A key again: keys again.
  f.h.platform().QueueInput([](InputState& in) {
    in.AddPress(RawPress{InputDevice::Key, 'z', true, false, engine::Vec2(0.0f)});
  });
  f.h.Frame();
  EXPECT_EQ(Hint(f), "Esc / P: pause");

  // In the player's language.
  f.ui()->LanguageGERMANClicked();
  f.h.Frame();
  EXPECT_EQ(Hint(f), "Esc / P: Pause");
}

TEST(ControlHint, TheStoredKeyPausesTheRun) {
  MenuFixture f;
  f.h.engine().store().SetString(game::keys::kControlsPause, "key:27 key:112 pad:1");
  f.h.engine().store().SetString(game::keys::kControlsShape, "key:113 pad:0");
  f.Launch();
  f.StartRunning();
  auto paused = [&] { return f.state().GamePauseState == game::PauseState::Paused; };
  const auto shapeBefore = f.player()->shape;
  f.h.platform().QueueInput([](InputState& in) {
    in.AddPress(RawPress{InputDevice::Key, 'q', true, false, engine::Vec2(0.0f)});
  });
  f.h.Frame();
  EXPECT_NE(f.player()->shape, shapeBefore) << "Q changes the shape";
  f.h.platform().QueueInput([](InputState& in) {
    in.AddPress(RawPress{InputDevice::Key, 'p', true, false, engine::Vec2(0.0f)});
  });
  f.h.Frame();
  EXPECT_TRUE(paused()) << "P pauses";
}

}  // namespace
