// The window file: it sits in the player's data folder, so anything may be in it. A file read
// back must be within the bounds the window code relies on.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/window_placement.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("shapegate-fuzz-window-" + std::to_string(getpid()) + ".json");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (const auto p = engine::LoadWindowPlacement(file)) {
    if (p->width < 160 || p->height < 160 || p->width > 16384 || p->height > 16384) std::abort();
    if (p->hasPosition && (p->x < -(1 << 20) || p->x > (1 << 20) || p->y < -(1 << 20) || p->y > (1 << 20)))
      std::abort();
    const engine::ScreenRect displays[] = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
    const auto fitted = engine::FitToDisplays(*p, displays);
    if (fitted.placement.width < 1 || fitted.placement.height < 1) std::abort();
  }
  return 0;
}
