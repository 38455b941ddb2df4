/*
 * Shows the main and results banner pictures, steps both to the next ad and opens the link behind
 * a pressed one. The current ads are kept in GlobalVars, while the controller remembers which
 * results picture its widget really shows. The click handlers open a link first and then report
 * that same link to both analytics sinks.
 */
#include "ui/banner_controller.hpp"

#include "core/global_vars.hpp"
#include "engine/core/log.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/ui/image.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"

namespace game {
namespace {

template <class T>
bool InRange(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

std::string LinkOf(const GlobalVars& g, int ad) {
  return InRange(g.BannerList, ad) ? g.BannerList[static_cast<std::size_t>(ad)].bannerURL : std::string();
}

}  // namespace

void BannerController::Awake() { _instance = this; }

void BannerController::OnDestroy() {
  // Another controller may have taken the place since, and its pointer must stay.
  if (_instance == this) _instance = nullptr;
}

void BannerController::Start() { ShowMain(); }

// A banner whose picture never arrived shows the widget's own picture from the scene.
void BannerController::ShowMain() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g || !MainBanner) return;
  // Saved once per widget, before its picture is first replaced. Saving on each call would make
  // the previous ad the fallback picture.
  if (mainOwnPictureOf_ != MainBanner) {
    mainOwnPicture_ = MainBanner->sprite;
    mainOwnPictureOf_ = MainBanner;
  }
  auto picture = g->MainPicture(g->thisAd);
  MainBanner->sprite = picture ? std::move(picture) : mainOwnPicture_;
}

void BannerController::rotateAd() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  g->thisAd += 1;
  // With three banners to show the index runs 0, 1, 2, 0. With none or one it stays at 0.
  if (g->thisAd >= g->BannersToShow) g->thisAd = 0;
  g->thisAdResults += 1;
  if (g->thisAdResults >= static_cast<int>(g->ResultsBannerList.size())) g->thisAdResults = 0;
  // When the next ad has no picture, the old one stays up and shownResults_ stays with it,
  // although thisAdResults has moved on.
  if (auto picture = g->ResultsPicture(g->thisAdResults); ResultsBanner && picture) {
    ResultsBanner->sprite = std::move(picture);
    shownResults_ = g->ResultsSource(g->thisAdResults);
  }
  ShowMain();
}

bool BannerController::ResultsHasPicture() const {
  const GlobalVars* g = GlobalVars::Instance();
  return ResultsBanner && g && g->HasResultsPicture(g->thisAdResults);
}

void BannerController::OpenURL() {
  if (const GlobalVars* g = GlobalVars::Instance()) OpenURL(g->thisAd);
}

std::string BannerController::OpenURL(int ad) {
  const GlobalVars* g = GlobalVars::Instance();
  // A bad index gives an empty link, which the click handlers still report.
  if (!g || !InRange(g->BannerList, ad)) {
    engine::Log::Warning("No banner " + std::to_string(ad) + " to open");
    return {};
  }
  std::string link = LinkOf(*g, ad);
  engine::OpenLink(link);
  return link;
}

void BannerController::OnBannerClicked(int index) {
  const std::string link = OpenURL(index);
  GoogleAnalyticsController::reportBannerButtonEvent(index, link);
  FCMController::reportBannerButtonEvent(index, link);
}

void BannerController::MainBannerClick() {
  const GlobalVars* g = GlobalVars::Instance();
  const std::string link = OpenURL(g ? g->thisAd : 0);
  GoogleAnalyticsController::reportMainBannerEvent(link);
  FCMController::reportMainBannerEvent(link);
}

void BannerController::ResultsBannerClick() {
  const GlobalVars* g = GlobalVars::Instance();
  std::string link;
  // Goes by the ad on show, since thisAdResults may already point to one without a picture.
  if (g && InRange(g->ResultsBannerList, shownResults_)) {
    // The results banner shows a results picture: its own link, not the main banner's.
    link = g->ResultsBannerList[static_cast<std::size_t>(shownResults_)].bannerURL;
    engine::OpenLink(link);
  } else {
    // This call opens the main banner's link as well as returning it, so it is not opened again
    // here.
    link = OpenURL(g ? g->thisAd : 0);
  }
  GoogleAnalyticsController::reportResultsBannerEvent(link);
  FCMController::reportResultsBannerEvent(link);
}

}  // namespace game
