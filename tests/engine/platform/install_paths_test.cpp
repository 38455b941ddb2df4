// An installed program finds its files under the prefix it was installed to, wherever that is.
#include "engine/platform/install_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace engine {
namespace {

// Makes the parent folders first, since an ofstream creates the file but not its directories.
void Touch(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "font";
}

TEST(InstallPaths, AFileIsFoundUnderTheProgramsOwnPrefixFirst) {
  testing_support::TempDir prefix;
  // The prefix is this folder's parent, so the places searched lie beside "games", not inside it.
  const auto games = prefix.path() / "games";
  std::filesystem::create_directories(games);
  const std::filesystem::path systemFolder = "/usr/share/fonts/truetype/dejavu";
  auto find = [&](std::string_view file, const std::filesystem::path& programFolder) {
    return FindInstalledFile(file, programFolder, {"share/app/fonts", "share/fonts/truetype/dejavu"}, systemFolder);
  };
  EXPECT_EQ(find("DejaVuSans.ttf", games), systemFolder / "DejaVuSans.ttf") << "nothing under the prefix: the fallback";
  // With no program folder there is no prefix to search, which leaves only the fallback.
  EXPECT_EQ(find("DejaVuSans.ttf", {}), systemFolder / "DejaVuSans.ttf");

  const auto packaged = prefix.path() / "share/fonts/truetype/dejavu/DejaVuSans.ttf";
  Touch(packaged);
  EXPECT_EQ(find("DejaVuSans.ttf", games), packaged);
  // In std::filesystem the parent of "games/" is "games" itself, so a prefix taken without care
  // for the slash would be one level too deep.
  EXPECT_EQ(find("DejaVuSans.ttf", games.string() + "/"), packaged) << "a folder given with a trailing slash";

  const auto own = prefix.path() / "share/app/fonts/DejaVuSans.ttf";
  Touch(own);
  // Both copies exist by now, so only the order of the list decides. The "bin" folder was never
  // created.
  EXPECT_EQ(find("DejaVuSans.ttf", prefix.path() / "bin"), own) << "the first folder wins";
  EXPECT_EQ(find("DejaVuSans-Bold.ttf", games), systemFolder / "DejaVuSans-Bold.ttf");
}

TEST(InstallPaths, TheProgramFolderHoldsTheRunningProgram) {
  const std::filesystem::path folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "engine_tests"));
}

}  // namespace
}  // namespace engine
