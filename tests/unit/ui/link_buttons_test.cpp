// The menus' buttons that leave the game for a web page: rate, the social page and the
// more-games banners. Every link goes through the safe opener, which the trace shows.
#include <gtest/gtest.h>

#include "core/build_settings.hpp"
#include "core/scene_values.hpp"
#include "support/menu_fixture.hpp"
#include "ui/link_buttons.hpp"

using namespace menu_test;

namespace {

// "url opened|refused" of every link since `from`.
std::vector<std::string> Links(const MenuFixture& f, std::size_t from) {
  // Refused links are listed too, so an empty result means that no link was even tried, which
  // differs from one entry ending in " refused".
  std::vector<std::string> out;
  for (const auto& l : f.Since(from, "url"))
    out.push_back(l["url"].get<std::string>() + (l["opened"].get<bool>() ? " opened" : " refused"));
  return out;
}

// The parameter is true for the Amazon build and false for the Android one.
class RateButton : public testing::TestWithParam<bool> {};

TEST_P(RateButton, OpensTheStorePageOfTheBuild) {
  const bool amazon = GetParam();
  MenuFixture f;
  // Set before Launch, so the scene already starts as the wanted build.
  game::SceneValues::Set("isAmazon", amazon ? "true" : "false");
  f.Launch();
  const game::BuildSettings& s = game::BuildSettings::Get();
  const std::string page =
      amazon ? s.AMAZON_STORE_BASE_URL + s.AMAZON_ID : s.ANDROID_STORE_BASE_URL + s.ANDROID_BUNDLE_ID;
  EXPECT_EQ(f.ui()->URL_STORE(), page);
  EXPECT_TRUE(f.ui()->URL_STORE().ends_with(amazon ? s.AMAZON_ID : s.ANDROID_BUNDLE_ID));
  EXPECT_EQ(f.ui()->url_ios(), s.IOS_STORE_BASE_URL + s.IOS_APP_ID);
  ASSERT_TRUE(f.PressButton("Settings"));
  // Marked after the settings are open, so the list holds only what the Rate press causes.
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("Rate"));
  EXPECT_EQ(Links(f, from), std::vector<std::string>{page + " opened"});
  // Stops the test here when nothing was opened, since back() on an empty container is undefined.
  ASSERT_FALSE(f.h.platform().openedUrls.empty());
  EXPECT_EQ(f.h.platform().openedUrls.back(), page);
}
// Gives the two runs readable names: true becomes "Amazon", false "Android".
INSTANTIATE_TEST_SUITE_P(Builds, RateButton, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "Amazon" : "Android"; });

TEST(SocialButton, OpensTheSocialPageThenReportsToBothSinks) {
  MenuFixture f;
  f.Launch();
  const std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("Facebook"));
  EXPECT_EQ(Links(f, from), std::vector<std::string>{game::BuildSettings::Get().SOCIAL_PAGE_URL + " opened"});
  // The whole list is compared, so a missing, repeated or swapped report fails as well.
  EXPECT_EQ(f.ReportsSince(from), (std::vector<std::string>{"ga event Facebook", "fb event Facebook"}));
}

TEST(SocialButton, OnATelevisionTheAddressIsShownInstead) {
  MenuFixture f;
  // The flag goes in through Launch's callback, and the two seconds that follow give the menu time
  // to settle before its objects are read.
  f.Launch([](game::GlobalVars& g) { g.FIRETV = true; });
  f.h.Seconds(2.0);
  EXPECT_FALSE(f.ui()->FBButton->activeInHierarchy());
  EXPECT_TRUE(f.ui()->FBText->activeInHierarchy());
}

// The banners' links come from the server: only plain web links are opened.
TEST(MoreGamesBanners, OpenTheirLinkThroughTheSafeOpenerAndSkipAnEmptyOne) {
  MenuFixture f;
  f.Launch([](game::GlobalVars& g) {
    // One banner for each case: index 0 has a web link, 1 an empty one and 2 a link to a local
    // file.
    g.BannerList.resize(3);
    g.BannerList[0].bannerURL = "https://games.example.org/first";
    g.BannerList[1].bannerURL = "";
    g.BannerList[2].bannerURL = "file:///etc/passwd";
  });
  ASSERT_TRUE(f.PressButton("MoreGames"));
  std::size_t from = f.Mark();
  ASSERT_TRUE(f.PressButton("MoreGamesBanner0"));
  const std::string first = "https://games.example.org/first";
  EXPECT_EQ(Links(f, from), std::vector<std::string>{first + " opened"});
  EXPECT_EQ(f.ReportsSince(from), (std::vector<std::string>{"ga event More Games Banner 0 " + first,
                                                            "fb event More Games Banner 0 " + first}));
  from = f.Mark();
  // The count is taken before the press, so the check below shows that the refused link never
  // reached the platform, beyond the trace saying so.
  const std::size_t opened = f.h.platform().openedUrls.size();
  ASSERT_TRUE(f.PressButton("MoreGamesBanner2"));
  EXPECT_EQ(Links(f, from), std::vector<std::string>{"file:///etc/passwd refused"});
  EXPECT_EQ(f.h.platform().openedUrls.size(), opened);

  // The plain variant opens nothing for an empty link.
  from = f.Mark();
  f.ui()->MoreGamesBannerClickNew(1);
  // With three banners the valid indexes are 0 to 2, so 7 lies past the end. Neither this call nor
  // the empty link before it may leave a trace entry, not even a refused one.
  f.ui()->MoreGamesBannerClickNew(7);  // no such banner
  EXPECT_TRUE(Links(f, from).empty());
  // The same method with a good link proves that the silence above came from the links and not
  // from a method that does nothing. The old mark still serves, as nothing was traced since.
  f.ui()->MoreGamesBannerClickNew(0);
  EXPECT_EQ(Links(f, from), std::vector<std::string>{first + " opened"});
}

// Both addresses are opened on one click, the app link first, and the exact list checks that
// order.
TEST(LinkComponents, TheLikeButtonOpensTheAppLinkThenTheWebPageAndOpenUrlBindsItselfOnce) {
  MenuFixture f;
  f.Launch();
  engine::GameObject& o = f.world().CreateObject("LinkButtons", f.Object("Canvas"));
  auto& like = o.AddComponent<game::ButtonLike>();
  like.facebookApp = "https://social.example.org/app-page";
  like.facebookAddress = "https://social.example.org/page";
  std::size_t from = f.Mark();
  like.OnClickedFacebookLikeButton();
  EXPECT_EQ(Links(f, from), (std::vector<std::string>{"https://social.example.org/app-page opened",
                                                      "https://social.example.org/page opened"}));
  // The Button is added to the same object before ButtonOpenUrl, so it is there to be found when
  // that component binds.
  auto& button = o.AddComponent<engine::Button>();
  auto& open = o.AddComponent<game::ButtonOpenUrl>();
  open.URL = "https://www.example.org/news";
  // The second frame would expose a component that binds on every frame: the one click below would
  // then open the page twice and the list would hold two entries.
  f.h.Frames(2);  // its first frame binds it
  from = f.Mark();
  button.Click();
  EXPECT_EQ(Links(f, from), std::vector<std::string>{"https://www.example.org/news opened"}) << "exactly once";
}

}  // namespace
