#pragma once
#include <filesystem>
#include <optional>
#include <span>

namespace engine {

// A rectangle of the desktop, in screen points, top-left origin.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the game window sits on the desktop and whether it fills its display. Kept in the
// player's data folder between launches, apart from the game's own settings.
struct WindowPlacement {
  int x = 0, y = 0;           // top-left, when hasPosition
  int width = 0, height = 0;  // the window's size when not fullscreen
  bool hasPosition = false;
  bool fullscreen = false;
};

// Which display the window belongs to (the one holding most of its top edge, where the title
// bar is) and where it may open there: never larger than that display's usable area (the shape kept),
// and moved inside it when partly off. A window on no display loses its position (to be
// centred on the first display). `displays` are usable areas; empty leaves `wanted` alone.
struct FittedPlacement {
  WindowPlacement placement;
  int display = 0;
};
FittedPlacement FitToDisplays(WindowPlacement wanted, std::span<const ScreenRect> displays);

// Reads the file written by SaveWindowPlacement; nothing when it is missing or unreadable
// (the window then opens at its default size).
std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file);
// Writes it whole (a temporary file renamed over the old one). False when it cannot.
bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

}  // namespace engine
