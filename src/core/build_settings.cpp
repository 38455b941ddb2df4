/*
 * Fills one process-wide set of build settings from compiled constants and lets single values be
 * replaced by name while the program runs. Compiled is the one source of the built-in values: it
 * makes the object on the first Get, and Reset assigns a fresh copy over that same object, so
 * references taken earlier stay valid and see the restored values. Set finds its target through
 * tables that pair a name with a member, and refuses unknown names and bad values.
 */
#include "core/build_settings.hpp"

#include <charconv>
#include <utility>

#include "build_settings_values.hpp"

namespace game {
namespace {
// A setting not copied here keeps its member's default from the header. A new one needs a line
// here, and an entry in Set if it is to be overridden by name.
BuildSettings Compiled() {
  namespace v = build_settings_values;
  BuildSettings s;
  s.CONTENT_BASE_URL = v::kContentBaseUrl;
  s.STORE_PAGE_URL = v::kStorePageUrl;
  s.DEFAULT_BANNER_IMAGE_URL = v::kDefaultBannerImageUrl;
  s.BANNER1_LINK = v::kBanner1Link;
  s.BANNER2_LINK = v::kBanner2Link;
  s.BANNER3_LINK = v::kBanner3Link;
  s.BANNER1_IMAGE = v::kBanner1Image;
  s.BANNER2_IMAGE = v::kBanner2Image;
  s.BANNER3_IMAGE = v::kBanner3Image;
  s.IOS_STORE_BASE_URL = v::kIosStoreBaseUrl;
  s.IOS_APP_ID = v::kIosAppId;
  s.ANDROID_STORE_BASE_URL = v::kAndroidStoreBaseUrl;
  s.ANDROID_BUNDLE_ID = v::kAndroidBundleId;
  s.AMAZON_STORE_BASE_URL = v::kAmazonStoreBaseUrl;
  s.AMAZON_ID = v::kAmazonId;
  s.SOCIAL_PAGE_URL = v::kSocialPageUrl;
  s.GA_ENDPOINT = v::kGaEndpoint;
  s.GA_MEASUREMENT_ID = v::kGaMeasurementId;
  s.GA_API_SECRET = v::kGaApiSecret;
  s.FB_ENDPOINT = v::kFbEndpoint;
  s.FB_APP_ID = v::kFbAppId;
  s.FB_API_SECRET = v::kFbApiSecret;
  s.ADJUST_ENDPOINT = v::kAdjustEndpoint;
  s.ADJUST_APP_TOKEN = v::kAdjustAppToken;
  s.ADJUST_TOKEN_LAUNCHAPP = v::kAdjustTokenLaunchApp;
  s.ADJUST_TOKEN_MAINBANNER = v::kAdjustTokenMainBanner;
  s.ADJUST_TOKEN_MOREGAMESBANNER = v::kAdjustTokenMoreGamesBanner;
  s.ADJUST_TOKEN_MOREGAMESSCREEN = v::kAdjustTokenMoreGamesScreen;
  s.ADJUST_TOKEN_RESULTSBANNER = v::kAdjustTokenResultsBanner;
  s.ANALYTICS_CONSENT = v::kAnalyticsConsent;
  s.VERSION_STRING = v::kVersionString;
  s.BUILD_NUMBER = v::kBuildNumber;
  s.PICTURE_BUDGET_MIB = v::kPictureBudgetMib;
  return s;
}
}  // namespace

BuildSettings& BuildSettings::Get() {
  static BuildSettings settings = Compiled();
  return settings;
}

void BuildSettings::Reset() { Get() = Compiled(); }

// Compares the text and not whether Set was called: an override with the very same address still
// counts as compiled in, while a difference of one trailing slash does not.
bool BuildSettings::ContentServerIsCompiledIn() const {
  return CONTENT_BASE_URL == build_settings_values::kContentBaseUrl;
}

// The first matching name decides the result, and names must match exactly, case included. A field
// is written only after its value has passed, so a refused value leaves the old one in place.
bool BuildSettings::Set(std::string_view name, std::string_view value) {
  struct Named {
    const char* name;
    std::string BuildSettings::*field;
  };
  // Pointers to members, not to the fields of one object, so one static table serves whichever
  // instance Set is called on. ANALYTICS_CONSENT is missing here because text in this table is
  // taken unchecked, and it allows three words only.
  static const Named kText[] = {
      {"CONTENT_BASE_URL", &BuildSettings::CONTENT_BASE_URL},
      {"STORE_PAGE_URL", &BuildSettings::STORE_PAGE_URL},
      {"DEFAULT_BANNER_IMAGE_URL", &BuildSettings::DEFAULT_BANNER_IMAGE_URL},
      {"BANNER1_LINK", &BuildSettings::BANNER1_LINK},
      {"BANNER2_LINK", &BuildSettings::BANNER2_LINK},
      {"BANNER3_LINK", &BuildSettings::BANNER3_LINK},
      {"BANNER1_IMAGE", &BuildSettings::BANNER1_IMAGE},
      {"BANNER2_IMAGE", &BuildSettings::BANNER2_IMAGE},
      {"BANNER3_IMAGE", &BuildSettings::BANNER3_IMAGE},
      {"IOS_STORE_BASE_URL", &BuildSettings::IOS_STORE_BASE_URL},
      {"IOS_APP_ID", &BuildSettings::IOS_APP_ID},
      {"ANDROID_STORE_BASE_URL", &BuildSettings::ANDROID_STORE_BASE_URL},
      {"ANDROID_BUNDLE_ID", &BuildSettings::ANDROID_BUNDLE_ID},
      {"AMAZON_STORE_BASE_URL", &BuildSettings::AMAZON_STORE_BASE_URL},
      {"AMAZON_ID", &BuildSettings::AMAZON_ID},
      {"SOCIAL_PAGE_URL", &BuildSettings::SOCIAL_PAGE_URL},
      {"GA_ENDPOINT", &BuildSettings::GA_ENDPOINT},
      {"GA_MEASUREMENT_ID", &BuildSettings::GA_MEASUREMENT_ID},
      {"GA_API_SECRET", &BuildSettings::GA_API_SECRET},
      {"FB_ENDPOINT", &BuildSettings::FB_ENDPOINT},
      {"FB_APP_ID", &BuildSettings::FB_APP_ID},
      {"FB_API_SECRET", &BuildSettings::FB_API_SECRET},
      {"ADJUST_ENDPOINT", &BuildSettings::ADJUST_ENDPOINT},
      {"ADJUST_APP_TOKEN", &BuildSettings::ADJUST_APP_TOKEN},
      {"ADJUST_TOKEN_LAUNCHAPP", &BuildSettings::ADJUST_TOKEN_LAUNCHAPP},
      {"ADJUST_TOKEN_MAINBANNER", &BuildSettings::ADJUST_TOKEN_MAINBANNER},
      {"ADJUST_TOKEN_MOREGAMESBANNER", &BuildSettings::ADJUST_TOKEN_MOREGAMESBANNER},
      {"ADJUST_TOKEN_MOREGAMESSCREEN", &BuildSettings::ADJUST_TOKEN_MOREGAMESSCREEN},
      {"ADJUST_TOKEN_RESULTSBANNER", &BuildSettings::ADJUST_TOKEN_RESULTSBANNER},
      {"VERSION_STRING", &BuildSettings::VERSION_STRING},
  };
  if (name == "ANALYTICS_CONSENT") {
    if (value != "ask" && value != "granted" && value != "denied") return false;
    ANALYTICS_CONSENT = std::string(value);
    return true;
  }
  for (const auto& n : kText)
    if (name == n.name) {
      this->*(n.field) = std::string(value);
      return true;
    }
  static const std::pair<const char*, int BuildSettings::*> kWhole[] = {
      {"BUILD_NUMBER", &BuildSettings::BUILD_NUMBER},
      {"PICTURE_BUDGET_MIB", &BuildSettings::PICTURE_BUDGET_MIB},
  };
  for (const auto& [wholeName, field] : kWhole) {
    if (name != wholeName) continue;
    int v = 0;
    // The number must use up the whole text: "32" gives 32, while "32MB" stops at the M and " 32"
    // fails at once. A minus sign is accepted, a plus sign is not, and a number too large for int
    // is an error.
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || p != value.data() + value.size()) return false;
    this->*field = v;
    return true;
  }
  return false;
}

}  // namespace game
