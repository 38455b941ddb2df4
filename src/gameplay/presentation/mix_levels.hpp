#pragma once

// How loud music and effects play. Every clip is made with its peak at -1 dBFS; at these levels
// the music and an effect peaking together still stay under -1 dBFS, and the limiter on the
// master output catches the rare pile-up of several effects over the music.
namespace game::mix_levels {
inline constexpr float kMusic = 0.45f;
inline constexpr float kEffects = 0.5f;
}  // namespace game::mix_levels
