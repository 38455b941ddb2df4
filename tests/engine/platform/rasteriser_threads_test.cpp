// The software rasteriser's thread count the game asks for when the player has not chosen one.
#include "engine/platform/sdl/rasteriser_threads.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {
namespace {

TEST(RasteriserThreads, OneThreadPerMillionPixelsOfTheLargestDisplayWithinTheCores) {
  struct Case {
    long long pixels;
    int cores, threads;
  };
  // Pixels are divided by a million and rounded up, then held between one and the core count: 1920
  // x 1080 is 2,073,600 pixels, so 3 threads, while 3840 x 2160 asks for 9 and gets 4 on 4 cores.
  // Zero or negative input still gives one.
  for (const Case& c :
       {Case{1280LL * 720, 15, 1}, Case{1000000, 15, 1}, Case{1000001, 15, 2}, Case{1920LL * 1080, 15, 3},
        Case{2560LL * 1440, 15, 4}, Case{3840LL * 2160, 15, 9}, Case{3840LL * 2160, 4, 4}, Case{7680LL * 4320, 64, 34},
        Case{0, 8, 1}, Case{1920LL * 1080, 0, 1}, Case{-5, -1, 1}})
    EXPECT_EQ(RasteriserThreadsFor(c.pixels, c.cores), c.threads) << c.pixels << " pixels, " << c.cores << " cores";
}

TEST(RasteriserThreads, APlayersOwnCountIsKeptAndTheGamesIsTakenOutAgain) {
  const char* had = std::getenv("LP_NUM_THREADS");
  // Copied because setenv may invalidate the pointer getenv returned; later "had" serves only as a
  // null test.
  const std::string saved = had ? had : "";
  for (const char* theirs : {"0", "6", ""}) {
    setenv("LP_NUM_THREADS", theirs, 1);
    EXPECT_FALSE(ChooseRasteriserThreads(1920LL * 1080, 15)) << "'" << theirs << "'";
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), theirs);
  }
  unsetenv("LP_NUM_THREADS");
  ASSERT_TRUE(ChooseRasteriserThreads(1920LL * 1080, 15));
  ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
  ForgetRasteriserThreads();
  EXPECT_EQ(std::getenv("LP_NUM_THREADS"), nullptr);
  // When the variable was unset at the start, ForgetRasteriserThreads has already left it so.
  if (had) setenv("LP_NUM_THREADS", saved.c_str(), 1);
}

}  // namespace
}  // namespace engine
