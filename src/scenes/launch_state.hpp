#pragma once

namespace game {

// Puts back every class-wide piece of the game that outlives an engine (the state's instance
// and flags, Util's fields, the scene values and build settings, the analytics sinks and their
// queues, the server and banner controllers, the screen controller, the presentation helpers,
// the tap events, the autoplay bot's settings), so the next launch in the same process starts
// as a fresh one. Tests and benchmarks call it between launches; a player's process never needs it.
void ResetLaunchState();

}  // namespace game
