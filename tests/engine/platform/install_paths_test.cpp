// An installed game finds its font under the prefix it was installed to, wherever that is.
#include "engine/platform/install_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace engine {
namespace {

void Touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "font";
}

TEST(InstallPaths, TheFontIsFoundUnderTheProgramsOwnPrefixFirst) {
  testing_support::TempDir prefix;
  const auto games = prefix.path() / "games";
  std::filesystem::create_directories(games);
  const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  EXPECT_EQ(FindFontFile("DejaVuSans.ttf", games), system) << "nothing under the prefix: the system's";
  EXPECT_EQ(FindFontFile("DejaVuSans.ttf", {}), system);

  const auto packaged = prefix.path() / "share/fonts/truetype/dejavu/DejaVuSans.ttf";
  Touch(packaged);
  EXPECT_EQ(FindFontFile("DejaVuSans.ttf", games), packaged);
  // SDL hands the folder over with a trailing slash.
  EXPECT_EQ(FindFontFile("DejaVuSans.ttf", games.string() + "/"), packaged);

  const auto own = prefix.path() / "share/shapegate/fonts/DejaVuSans.ttf";
  Touch(own);
  EXPECT_EQ(FindFontFile("DejaVuSans.ttf", prefix.path() / "bin"), own);
  EXPECT_EQ(FindFontFile("DejaVuSans-Bold.ttf", games), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

}  // namespace
}  // namespace engine
