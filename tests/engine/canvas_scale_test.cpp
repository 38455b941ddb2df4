// The canvas's scale: the reference size blended between width and height, and never a canvas
// smaller than the least size given for the display's orientation.
#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"

namespace engine {
namespace {

struct ScaleCase {
  const char* name;
  Vec2 display;
  Vec2 canvas;  // the canvas size wanted, in its own units
};

TEST(CanvasScale, TheCanvasIsNeverSmallerThanTheLeastSizeOfItsOrientation) {
  Canvas canvas;  // 1080 x 1920, halfway between width and height
  canvas.minimumUpright = Vec2(1080, 1700);
  canvas.minimumWide = Vec2(1540, 1040);
  const ScaleCase cases[] = {
      // The reference shape and its turn: the blend alone.
      {"phone", {540, 960}, {1080, 1920}},
      {"television", {1280, 720}, {1920, 1080}},
      // Nearly square, upright: the blend would give 1358 x 1528, short of 1700 high.
      {"near-square upright", {800, 900}, {800.0f * 1700.0f / 900.0f, 1700}},
      // Square counts as wide: the blend's 1440 x 1440 is short of 1540 across.
      {"square", {1024, 1024}, {1540, 1540}},
      // A tall phone: the blend's width of 966 is short of 1080.
      {"tall phone", {1080, 2400}, {1080, 2400}},
  };
  for (const ScaleCase& c : cases) {
    const Vec2 size = canvas.SizeFor(c.display);
    EXPECT_NEAR(size.x, c.canvas.x, 1.0f) << c.name;
    EXPECT_NEAR(size.y, c.canvas.y, 1.0f) << c.name;
  }
  // Without least sizes the blend stands.
  Canvas plain;
  EXPECT_NEAR(plain.SizeFor(Vec2(800, 900)).y, 1527.5f, 1.0f);
}

}  // namespace
}  // namespace engine
