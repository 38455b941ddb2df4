// Where the window opens: inside a display that is there now, never larger than it, and the
// remembered file read back only when it is one the game wrote.
#include "engine/platform/window_placement.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/temp_dir.hpp"

namespace engine {
namespace {

// One row of the fitting table. display is an index into displays, so 1 means the second one.
struct FitRow {
  const char* name;
  WindowPlacement wanted;
  std::vector<ScreenRect> displays;
  WindowPlacement fitted;
  int display;
};

WindowPlacement At(int x, int y, int w, int h) { return {x, y, w, h, true, false}; }
// Without a position x and y mean nothing; the zeros just fill the slots.
WindowPlacement Centred(int w, int h) { return {0, 0, w, h, false, false}; }

const ScreenRect kLaptop{0, 0, 1280, 720};
// Starts at x 1280, where the laptop's display ends, so x 1500 lies on this one alone.
const ScreenRect kRightMonitor{1280, 0, 1920, 1080};

TEST(WindowPlacement, OpensOnAVisibleDisplayAndNeverLargerThanIt) {
  // Shrinking uses one factor for both sides: 720x1280 on a display 720 high is scaled by 0.5625
  // to 405x720, and 1600x1000 by the smaller of 0.8 and 0.72 to 1152x720. The position is judged
  // with the shrunken size: at full height y has to be 0, while x 10 stays because 10 + 1152 fits
  // in 1280. A right edge at 1100 + 400 = 1500 is pushed back, giving x = 1280 - 400 = 880.
  const std::vector<FitRow> rows = {
      {"fits as it is", At(100, 50, 400, 600), {kLaptop}, At(100, 50, 400, 600), 0},
      {"too tall keeps its shape", Centred(720, 1280), {kLaptop}, Centred(405, 720), 0},
      {"partly off the right edge moves in", At(1100, 100, 400, 600), {kLaptop}, At(880, 100, 400, 600), 0},
      {"above the top moves down", At(100, -5, 400, 600), {kLaptop}, At(100, 0, 400, 600), 0},
      {"on a monitor that is gone is centred", At(1500, 100, 400, 600), {kLaptop}, Centred(400, 600), 0},
      {"title bar below the display is centred", At(100, 800, 400, 600), {kLaptop}, Centred(400, 600), 0},
      {"on the second monitor stays there",
       At(1500, 100, 400, 600),
       {kLaptop, kRightMonitor},
       At(1500, 100, 400, 600),
       1},
      {"sized for the big monitor shrinks on the small one",
       At(10, 10, 1600, 1000),
       {kLaptop, kRightMonitor},
       At(10, 0, 1152, 720),
       0},
      {"no display known is left alone", At(5000, 5000, 400, 600), {}, At(5000, 5000, 400, 600), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const FittedPlacement got = FitToDisplays(row.wanted, row.displays);
    EXPECT_EQ(got.display, row.display);
    EXPECT_EQ(got.placement.hasPosition, row.fitted.hasPosition);
    if (row.fitted.hasPosition) {
      EXPECT_EQ(got.placement.x, row.fitted.x);
      EXPECT_EQ(got.placement.y, row.fitted.y);
    }
    EXPECT_EQ(got.placement.width, row.fitted.width);
    EXPECT_EQ(got.placement.height, row.fitted.height);
  }
}

TEST(WindowPlacement, WhatIsSavedIsReadBack) {
  testing_support::TempDir dir;
  // The folder sub does not exist yet, so the save has to create it.
  const auto file = dir.path() / "sub" / "window.json";
  // A negative x is a valid place, as on a monitor left of the main one.
  WindowPlacement p{-300, 40, 500, 700, true, true};
  ASSERT_TRUE(SaveWindowPlacement(file, p));
  const auto back = LoadWindowPlacement(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -300);
  EXPECT_EQ(back->y, 40);
  EXPECT_EQ(back->width, 500);
  EXPECT_EQ(back->height, 700);
  EXPECT_TRUE(back->hasPosition);
  EXPECT_TRUE(back->fullscreen);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    EXPECT_EQ(entry.path().filename(), "window.json") << "no temporary file is left behind";
}

TEST(WindowPlacement, APlantedLinkIsNeverWrittenThrough) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "window.json";
  const auto victim = dir.path() / "victim.txt";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the save
  // runs.
  std::ofstream(victim) << "keep me";
  // Where the old game put its temporary file, and the file itself.
  std::filesystem::create_symlink(victim, file.string() + ".tmp");
  ASSERT_TRUE(SaveWindowPlacement(file, WindowPlacement{10, 20, 400, 600, true, false}));
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  ASSERT_TRUE(LoadWindowPlacement(file));
}

TEST(WindowPlacement, AFileTheGameDidNotWriteIsIgnored) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "window.json";
  // 4294967696 is 2^32 + 400 and would pass as 400 if cut to 32 bits; 18446744073709551615 would
  // turn into -1; x 2147483600 plus a width of 400 goes past the largest 32-bit int. The last row
  // is valid JSON behind 5000 blanks, so its length is what gets it refused.
  for (const std::string& text : std::vector<std::string>{
           "", "not json", "[1,2]", R"({"width":400})", R"({"width":"400","height":600})",
           R"({"width":20,"height":600})", R"({"width":400,"height":99999})", R"({"width":4294967696,"height":600})",
           R"({"width":400,"height":18446744073709551615})", R"({"width":400,"height":600,"x":2147483600,"y":0})",
           R"({"width":400,"height":600,"x":0,"y":-2147483648})",
           R"({"width":400,"height":600,"x":9223372036854775807,"y":0})",
           std::string(5000, ' ') + R"({"width":400,"height":600})"}) {
    SCOPED_TRACE(text.substr(0, 40));
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_FALSE(LoadWindowPlacement(file));
  }
  EXPECT_FALSE(LoadWindowPlacement(dir.path() / "missing.json"));
  // A size without a place is still a size.
  std::ofstream(file, std::ios::trunc) << R"({"width":400,"height":600,"x":"left"})";
  // An unusable x drops the position but not the size, and fullscreen, which the text leaves out,
  // reads as false.
  const auto sized = LoadWindowPlacement(file);
  ASSERT_TRUE(sized);
  EXPECT_FALSE(sized->hasPosition);
  EXPECT_FALSE(sized->fullscreen);
}

}  // namespace
}  // namespace engine
