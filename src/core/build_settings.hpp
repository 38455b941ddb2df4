#pragma once
#include <string>
#include <string_view>

namespace game {

// Deployment settings of this build (CMake cache variables, see cmake/BuildSettings.cmake).
// The headless runner may override any of them by name for a test (`--set GA_ENDPOINT=...`).
struct BuildSettings {
  std::string CONTENT_BASE_URL;
  std::string STORE_PAGE_URL;
  std::string DEFAULT_BANNER_IMAGE_URL;
  std::string BANNER1_LINK, BANNER2_LINK, BANNER3_LINK;
  std::string BANNER1_IMAGE, BANNER2_IMAGE, BANNER3_IMAGE;
  // The rate button's store page (store base addresses and this app's ids in each store).
  std::string IOS_STORE_BASE_URL, IOS_APP_ID, ANDROID_STORE_BASE_URL, ANDROID_BUNDLE_ID, AMAZON_STORE_BASE_URL,
      AMAZON_ID;
  std::string SOCIAL_PAGE_URL;
  std::string GA_ENDPOINT, GA_MEASUREMENT_ID, GA_API_SECRET;
  std::string FB_ENDPOINT, FB_APP_ID, FB_API_SECRET;
  std::string ADJUST_ENDPOINT, ADJUST_APP_TOKEN;
  std::string ADJUST_TOKEN_LAUNCHAPP, ADJUST_TOKEN_MAINBANNER, ADJUST_TOKEN_MOREGAMESBANNER,
      ADJUST_TOKEN_MOREGAMESSCREEN, ADJUST_TOKEN_RESULTSBANNER;
  // "ask", "granted" or "denied": whether usage reports wait for the player's answer.
  std::string ANALYTICS_CONSENT = "ask";
  std::string VERSION_STRING;
  int BUILD_NUMBER = 0;
  int PICTURE_BUDGET_MIB = 32;  // decoded banner pictures held at once, all together

  static BuildSettings& Get();
  // Restores the compiled values (tests).
  static void Reset();
  // Overrides one setting by name; false when no setting has that name or the value is bad.
  bool Set(std::string_view name, std::string_view value);
  // Whether the content server is the one this build was made with (not one set for a test).
  bool ContentServerIsCompiledIn() const;
};

}  // namespace game
