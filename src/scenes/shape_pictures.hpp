#pragma once
#include <memory>

namespace engine {
struct Picture;
}

namespace game {

// Pictures drawn in code for the interface (white on transparent, tinted by the Image colour):
// the triangle of the three shapes and the tap of the hint before a run, which the interface's
// own rectangles and circles cannot draw. Made once and shared.
std::shared_ptr<const engine::Picture> TrianglePicture();
// A tap on the screen: a dot and its ripples.
std::shared_ptr<const engine::Picture> TapPicture();

}  // namespace game
