// The real GL renderer draws interface widgets where the layout puts them: a frame is read
// back and its pixels checked, so a renderer that draws nothing, or draws in the wrong place
// or the wrong colour, fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/install_paths.hpp"
#include "engine/platform/sdl/gl_renderer.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "scenes/game_fonts.hpp"
#include "scenes/ui_builder.hpp"

namespace engine {
namespace {

constexpr int kWidth = 360, kHeight = 640;  // a third of the 1080 x 1920 reference canvas
constexpr Color kBackground = Color::Hex(0x1E3C78);
constexpr Color kButtonColor = Color::Hex(0xE04028);
constexpr Color kCornerColor = Color::Hex(0x30C060);

struct Rgba {
  int r, g, b;
};

class Frame {
 public:
  Frame(std::vector<std::uint8_t> rgba, int width) : rgba_(std::move(rgba)), width_(width) {}
  // x from the left, y from the top, in pixels.
  Rgba At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
  }

 private:
  std::vector<std::uint8_t> rgba_;
  int width_;
};

testing::AssertionResult Near(const Rgba& got, Color want) {
  const int r = static_cast<int>(want.r * 255.0f + 0.5f), g = static_cast<int>(want.g * 255.0f + 0.5f),
            b = static_cast<int>(want.b * 255.0f + 0.5f);
  if (std::abs(got.r - r) <= 3 && std::abs(got.g - g) <= 3 && std::abs(got.b - b) <= 3)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") wanted (" << r
                                     << ", " << g << ", " << b << ")";
}

TEST(UiPixels, AButtonIsDrawnInItsColourWhereItIsAndTheBackgroundElsewhere) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlPlatformOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.fitToDisplay = false;
  const game::FontFiles fonts = game::GameFonts(engine::ProgramFolder());
  options.renderer.fontPath = fonts.regular;
  options.renderer.boldFontPath = fonts.bold;
  SdlPlatform platform(options);
  if (!platform.ok()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
  const Vec2 display = platform.DisplaySize();
  ASSERT_EQ(display, Vec2(kWidth, kHeight)) << "one pixel per point offscreen";

  Engine engine(platform, nullptr);
  World& world = engine.world();
  world.CreateObject("Main Camera").AddComponent<Camera>().backgroundColor = kBackground;
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  // A 600 x 300 button in the middle (200 x 100 pixels), and a 150-unit square in the
  // bottom-left corner (50 pixels).
  GameObject& button = game::ui::Element(world, "Button", &canvas, Vec2(0.5f), Vec2(0.0f), Vec2(600, 300), Vec2(0.5f));
  game::ui::Fill(button, kButtonColor);
  button.AddComponent<Button>();
  game::ui::Fill(game::ui::Element(world, "Corner", &canvas, Vec2(0.0f), Vec2(0.0f), Vec2(150, 150), Vec2(0.0f)),
                 kCornerColor);
  for (int i = 0; i < 3; ++i) engine.RunFrame();  // the button settles on its normal tint

  GlRenderer renderer;  // on the platform's context, drawn without a swap so it can be read
  ASSERT_TRUE(renderer.ok());
  renderer.Render(world, display);
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(renderer.ReadPixels(kWidth, kHeight, rgba));
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  const Frame frame(std::move(rgba), kWidth);

  // Inside the button: x 80..280, y 270..370 from the top.
  for (const auto& [x, y] : {std::pair{180, 320}, {90, 280}, {270, 360}, {90, 360}, {270, 280}})
    EXPECT_TRUE(Near(frame.At(x, y), kButtonColor)) << "button at " << x << ", " << y;
  // Just outside it, and far from everything.
  for (const auto& [x, y] : {std::pair{70, 320}, {290, 320}, {180, 260}, {180, 380}, {20, 20}, {340, 620}, {180, 100}})
    EXPECT_TRUE(Near(frame.At(x, y), kBackground)) << "background at " << x << ", " << y;
  // The corner square: bottom-left, y counted from the top.
  EXPECT_TRUE(Near(frame.At(25, kHeight - 25), kCornerColor));
  EXPECT_TRUE(Near(frame.At(60, kHeight - 25), kBackground));
  EXPECT_TRUE(Near(frame.At(25, kHeight - 60), kBackground));
}

}  // namespace
}  // namespace engine
