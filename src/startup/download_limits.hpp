#pragma once
#include "engine/net/http_limits.hpp"

// How long and how much the game lets each of its downloads take. Every one of them is the
// outside's only way to hold up the loading screen or grow the game's memory. Fields in order:
// connect ms, whole request ms, too slow under bytes/s for seconds, redirects, bytes.
namespace game::download_limits {

// The server's JSON files (a few KiB): a stalled server costs at most 5 s per file, a
// trickling one about 2 s.
inline constexpr engine::HttpLimits ContentFile() { return {3000, 5000, 1024, 2, 3, 256 * 1024}; }

// Banner pictures (usually well under 200 KiB). They download in parallel, so a stalled
// picture server costs the loading screen at most 6 s in all, not per picture.
inline constexpr engine::HttpLimits BannerPicture() { return {3000, 6000, 4096, 3, 3, 2 * 1024 * 1024}; }

}  // namespace game::download_limits
