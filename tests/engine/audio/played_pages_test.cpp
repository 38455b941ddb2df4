#include "engine/audio/played_pages.hpp"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/mapped_samples.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

class PlayedPagesTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSamples = (2 << 20) / 2;
  void SetUp() override {
    std::vector<std::int16_t> pattern(kSamples);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::int16_t>(i * 7);
    mapped_ = std::make_unique<testing_support::MappedSamples>(dir_.path() / "samples.raw", pattern);
    ASSERT_EQ(mapped_->samples().size(), kSamples);
  }
  // Reads every sample, as the mixer does when it plays them; true if each is what was written.
  bool PlayAll() const {
    bool same = true;
    const auto samples = mapped_->samples();
    for (std::size_t i = 0; i < samples.size(); ++i) same &= samples[i] == static_cast<std::int16_t>(i * 7);
    return same;
  }
  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::MappedSamples> mapped_;
};

TEST_F(PlayedPagesTest, PlayedPagesLeaveTheResidentSetAndComeBackAsTheyWere) {
  ASSERT_TRUE(PlayAll());
  EXPECT_EQ(mapped_->ResidentKib(), 2048);
  // Three quarters played: those pages go, the rest stay.
  PlayedPages::Release(mapped_->samples(), 0, kSamples * 3 / 4);
  EXPECT_EQ(mapped_->ResidentKib(), 512);
  EXPECT_TRUE(PlayAll()) << "played again, the samples are what they were";
  EXPECT_EQ(mapped_->ResidentKib(), 2048);
}

TEST_F(PlayedPagesTest, OnlyWholePagesInsideTheRangeGo) {
  const long page = sysconf(_SC_PAGESIZE) / 1024;
  const std::size_t aPage = static_cast<std::size_t>(page) * 1024 / 2;  // samples
  struct Case {
    std::size_t from, to;
    long gone;  // KiB
  } cases[] = {
      {0, aPage - 1, 0},                          // less than a page
      {1, 2 * aPage, page},                       // the first page is shared with sample 0
      {aPage, 3 * aPage + 5, 2 * page},           // the last one with what follows
      {5 * aPage, 4 * aPage, 0},                  // an empty range
      {kSamples - aPage, kSamples + 1000, page},  // past the end: up to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    ASSERT_TRUE(PlayAll());
    PlayedPages::Release(mapped_->samples(), c.from, c.to);
    EXPECT_EQ(mapped_->ResidentKib(), 2048 - c.gone);
  }
}

}  // namespace
}  // namespace engine
#endif
