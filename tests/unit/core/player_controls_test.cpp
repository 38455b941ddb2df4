// The player's own controls: what naming a key or button for an action does (added, taken off,
// moved from another action, or refused so nobody is ever locked out), and the table through
// the settings file and back, as the next launch reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/controls.hpp"
#include "core/settings_keys.hpp"
#include "engine/store/settings_store.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Binding;
using engine::InputDevice;
using game::BindResult;
namespace a = game::actions;
namespace keys = engine::keys;
namespace pad = engine::pad;

std::vector<Binding> Shipped() {
  const auto d = game::DefaultControls();
  return {d.begin(), d.end()};
}

bool Has(const std::vector<Binding>& t, engine::ActionId action, InputDevice device, int code) {
  return std::any_of(t.begin(), t.end(),
                     [&](const Binding& b) { return b.action == action && b.device == device && b.code == code; });
}

bool SameTable(const std::vector<Binding>& x, std::span<const Binding> y) { return game::SameControls(x, y); }

TEST(PlayerControls, NamingAPressForAnActionFromTheShippedTable) {
  struct Case {
    const char* name;
    engine::ActionId action;
    InputDevice device;
    int code;
    BindResult result;
    engine::ActionId other;  // moved from / would lose its last
    bool bound;              // the action has it afterwards
  } cases[] = {
      {"a new key", a::Shape, InputDevice::Key, 'q', BindResult::Added, a::Shape, true},
      {"a mouse button", a::Pause, InputDevice::MouseButton, engine::mouse::Right, BindResult::Added, a::Pause, true},
      {"a pad button", a::Shape, InputDevice::PadButton, pad::X, BindResult::Added, a::Shape, true},
      {"one it has: off again", a::Shape, InputDevice::Key, keys::Return, BindResult::Removed, 0, false},
      {"its only pad button stays", a::Shape, InputDevice::PadButton, pad::A, BindResult::KeepsOne, a::Shape, true},
      // The menus' and the run's actions share keys (Space selects and changes the shape) ...
      {"select's key for the shape: both", a::Shape, InputDevice::Key, keys::Up, BindResult::Added, a::Shape, true},
      // ... but within one of them a key does one thing: it moves.
      {"space from select to back", a::Back, InputDevice::Key, keys::Space, BindResult::Moved, a::Select, true},
      {"enter from the shape to pause", a::Pause, InputDevice::Key, keys::Return, BindResult::Moved, a::Shape, true},
      {"the shape's only pad button", a::Pause, InputDevice::PadButton, pad::A, BindResult::KeepsOne, a::Shape, false},
      {"the only key of up", a::NavigateDown, InputDevice::Key, keys::Up, BindResult::KeepsOne, a::NavigateUp, false},
      {"escape cancels", a::Shape, InputDevice::Key, keys::Escape, BindResult::Cancelled, 0, false},
      {"a phone's back cancels", a::Shape, InputDevice::Key, keys::AcBack, BindResult::Cancelled, 0, false},
      {"escape stays on pause", a::Pause, InputDevice::Key, keys::Escape, BindResult::Cancelled, 0, true},
      {"F11 is the window's", a::Shape, InputDevice::Key, keys::F11, BindResult::Fixed, 0, false},
      {"the pointer", a::Shape, InputDevice::MouseButton, engine::mouse::Left, BindResult::Pointer, 0, false},
      {"no such pad button", a::Shape, InputDevice::PadButton, 99, BindResult::Fixed, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto table = Shipped();
    const auto before = table;
    const game::BindOutcome out = game::BindPress(table, c.action, c.device, c.code);
    EXPECT_EQ(out.result, c.result);
    if (c.result == BindResult::Moved || c.result == BindResult::KeepsOne) {
      EXPECT_EQ(out.other, c.other);
    }
    EXPECT_EQ(Has(table, c.action, c.device, c.code), c.bound);
    const bool changes =
        c.result == BindResult::Added || c.result == BindResult::Removed || c.result == BindResult::Moved;
    if (!changes) {
      EXPECT_TRUE(SameTable(table, before)) << "a refusal changes nothing";
    }
    if (c.result == BindResult::Moved) {
      EXPECT_FALSE(Has(table, c.other, c.device, c.code)) << "gone from where it was";
    }
    // Whatever happened, every action keeps a key and a pad button, and Escape goes back and pauses.
    for (const game::ControlAction& ca : game::ControlActions()) {
      const auto mine = game::BindingsOf(table, ca.action);
      EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const Binding& b) { return b.device == InputDevice::Key; }))
          << ca.name;
      EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const Binding& b) {
        return b.device == InputDevice::PadButton;
      })) << ca.name;
    }
    EXPECT_TRUE(Has(table, a::Back, InputDevice::Key, keys::Escape));
    EXPECT_TRUE(Has(table, a::Pause, InputDevice::Key, keys::Escape));
  }
}

TEST(PlayerControls, AnActionHoldsABoundedNumberAndHeldArrowsStillRepeat) {
  auto table = Shipped();
  int added = 0;
  for (int c = 'a'; c <= 'z'; ++c)
    if (game::BindPress(table, a::Shape, InputDevice::Key, c).result == BindResult::Added) ++added;
  EXPECT_EQ(game::BindingsOf(table, a::Shape).size(), game::kMaxBindingsPerAction);
  EXPECT_EQ(game::BindPress(table, a::Shape, InputDevice::Key, '1').result, BindResult::Full);
  // A key for a focus move repeats while held, as the arrows do.
  ASSERT_EQ(game::BindPress(table, a::NavigateDown, InputDevice::Key, 's').result, BindResult::Added);
  for (const Binding& b : table) {
    if (b.code == 's' || b.code == 'a') {
      EXPECT_EQ(b.repeats, b.code == 's') << static_cast<char>(b.code);
    }
  }
}

TEST(PlayerControls, TheTableGoesThroughTheSettingsFileAndBack) {
  testing_support::TempDir dir;
  auto table = Shipped();
  ASSERT_EQ(game::BindPress(table, a::Shape, InputDevice::Key, 'q').result, BindResult::Added);
  ASSERT_EQ(game::BindPress(table, a::Shape, InputDevice::Key, keys::Space).result, BindResult::Removed);
  ASSERT_EQ(game::BindPress(table, a::Pause, InputDevice::PadButton, pad::Start).result, BindResult::Added);
  ASSERT_EQ(game::BindPress(table, a::Pause, InputDevice::MouseButton, engine::mouse::Right).result, BindResult::Added);
  {
    engine::SettingsStore store(dir.path());
    game::StoreControls(store, table);
    ASSERT_TRUE(store.SaveNow());
  }
  {
    engine::SettingsStore store(dir.path());
    EXPECT_EQ(store.GetString(game::keys::kControlsShape), "key:13 key:1073741912 key:1073741943 pad:0 key:113");
    EXPECT_TRUE(SameTable(game::ControlsFromStore(store), table)) << "read back as it was made";
    // Back to the shipped table: the keys go, so a later version's defaults reach this player.
    game::StoreControls(store, Shipped());
    ASSERT_TRUE(store.SaveNow());
  }
  engine::SettingsStore store(dir.path());
  for (const game::ControlAction& ca : game::ControlActions()) EXPECT_FALSE(store.HasKey(ca.storeKey)) << ca.name;
  EXPECT_TRUE(SameTable(game::ControlsFromStore(store), game::DefaultControls()));
}

TEST(PlayerControls, AStoredTableThatMakesNoSenseIsMadeSafe) {
  struct Case {
    const char* name;
    const char* text;  // stored for the shape
    std::vector<std::pair<InputDevice, int>> shape;
  } cases[] = {
      {"good", "key:113 pad:2", {{InputDevice::Key, 'q'}, {InputDevice::PadButton, pad::X}}},
      {"junk among it",
       "key:113 nonsense pad:2 key: pad:99 mouse:1 key:-4 key:113",
       {{InputDevice::Key, 'q'}, {InputDevice::PadButton, pad::X}}},
      // A trigger and a stick's direction read as stored; numbers between the buttons and them,
      // and past them, are nothing.
      {"a trigger and a stick",
       "key:113 pad:33 pad:21 pad:31 pad:34 pad:42",
       {{InputDevice::Key, 'q'},
        {InputDevice::PadButton, pad::RightTrigger},
        {InputDevice::PadButton, pad::LeftStickUp}}},
      {"a trigger alone is a pad button",
       "key:113 pad:32",
       {{InputDevice::Key, 'q'}, {InputDevice::PadButton, pad::LeftTrigger}}},
      {"escape is not the shape's",
       "key:27 key:113 pad:0",
       {{InputDevice::Key, 'q'}, {InputDevice::PadButton, pad::A}}},
      // No pad button left: the shipped ones.
      {"keys alone",
       "key:113",
       {{InputDevice::Key, keys::Space},
        {InputDevice::Key, keys::Return},
        {InputDevice::Key, keys::KeypadEnter},
        {InputDevice::Key, keys::Select},
        {InputDevice::PadButton, pad::A}}},
      {"empty",
       "",
       {{InputDevice::Key, keys::Space},
        {InputDevice::Key, keys::Return},
        {InputDevice::Key, keys::KeypadEnter},
        {InputDevice::Key, keys::Select},
        {InputDevice::PadButton, pad::A}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SettingsStore store;
    store.SetString(game::keys::kControlsShape, c.text);
    // Pause stored without Escape: Escape is there all the same.
    store.SetString(game::keys::kControlsPause, "key:112 pad:1");
    const auto table = game::ControlsFromStore(store);
    std::vector<std::pair<InputDevice, int>> shape;
    for (const Binding& b : game::BindingsOf(table, a::Shape)) shape.emplace_back(b.device, b.code);
    EXPECT_EQ(shape, c.shape);
    EXPECT_TRUE(Has(table, a::Pause, InputDevice::Key, keys::Escape));
    EXPECT_TRUE(Has(table, a::Pause, InputDevice::Key, 'p'));
    EXPECT_TRUE(Has(table, a::Select, InputDevice::Key, keys::Space)) << "an action with nothing stored: shipped";
  }
}

}  // namespace
