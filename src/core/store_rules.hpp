#pragma once

namespace engine {
class SettingsStore;
}

namespace game {

// How each saved key meets a value saved elsewhere, or one this launch could not read: the
// player's id and the counters that only grow keep what is saved (counters the larger), best
// scores the higher, boards the best four of both, settings this session's only where the
// player changed them.
void RegisterStoreRules(engine::SettingsStore& store);

// A counter that only grows, held at the int's end instead of wrapping round.
inline int PlusOne(int count) { return count == 2147483647 ? count : count + 1; }

}  // namespace game
