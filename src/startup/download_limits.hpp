#pragma once
#include "engine/net/http_limits.hpp"

// How long and how much the game lets each of its downloads take. Every one of them is the
// outside's only way to hold up the loading screen or grow the game's memory.
namespace game::download_limits {

// The server's JSON files (a few KiB): a stalled server costs at most 5 s per file, a
// trickling one about 2 s.
inline constexpr engine::HttpLimits ContentFile() {
  engine::HttpLimits l;
  l.connectTimeoutMs = 3000;
  l.totalTimeoutMs = 5000;
  l.lowSpeedBytesPerSecond = 1024;
  l.lowSpeedSeconds = 2;
  l.maxRedirects = 3;
  l.maxBytes = 256 * 1024;
  return l;
}

// Banner pictures (usually well under 200 KiB). They download in parallel, so a stalled
// picture server costs the loading screen at most 6 s in all, not per picture.
inline constexpr engine::HttpLimits BannerPicture() {
  engine::HttpLimits l;
  l.connectTimeoutMs = 3000;
  l.totalTimeoutMs = 6000;
  l.lowSpeedBytesPerSecond = 4096;
  l.lowSpeedSeconds = 3;
  l.maxRedirects = 3;
  l.maxBytes = 2 * 1024 * 1024;
  return l;
}

}  // namespace game::download_limits
