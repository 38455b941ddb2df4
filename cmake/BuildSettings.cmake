# Deployment settings of a build. Each is a cache variable: set it with -DNAME=VALUE when
# configuring. The defaults point at hosts that never resolve, so a build made without
# them plays on its embedded content and sends no analytics.
set(SHAPEGATE_CONTENT_BASE_URL "https://content.shapegate.invalid" CACHE STRING "Content server base URL (no trailing slash)")
set(SHAPEGATE_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.shapegate.game" CACHE STRING "Store page of this app (forced update)")
set(SHAPEGATE_DEFAULT_BANNER_IMAGE_URL "https://content.shapegate.invalid/android/datafiles/googleplay/plimbyroad/banners/default.png" CACHE STRING "Banner picture used when a banner names none")
set(SHAPEGATE_BANNER1_LINK "https://play.google.com/store/apps/details?id=com.shapegate.blockhop" CACHE STRING "Embedded admin file: banner 1 store link")
set(SHAPEGATE_BANNER2_LINK "https://play.google.com/store/apps/details?id=com.shapegate.tilerush" CACHE STRING "Embedded admin file: banner 2 store link")
set(SHAPEGATE_BANNER3_LINK "https://play.google.com/store/apps/details?id=com.shapegate.skystack" CACHE STRING "Embedded admin file: banner 3 store link")
set(SHAPEGATE_BANNER1_IMAGE "https://content.shapegate.invalid/android/datafiles/googleplay/plimbyroad/banners/banner1.png" CACHE STRING "Embedded admin file: banner 1 picture")
set(SHAPEGATE_BANNER2_IMAGE "https://content.shapegate.invalid/android/datafiles/googleplay/plimbyroad/banners/banner2.png" CACHE STRING "Embedded admin file: banner 2 picture")
set(SHAPEGATE_BANNER3_IMAGE "https://content.shapegate.invalid/android/datafiles/googleplay/plimbyroad/banners/banner3.png" CACHE STRING "Embedded admin file: banner 3 picture")
# The rate button's store page: the store's app-page address with this app's id.
set(SHAPEGATE_IOS_STORE_BASE_URL "https://apps.apple.com/app/id" CACHE STRING "iOS store app-page base address (the app id follows)")
set(SHAPEGATE_IOS_APP_ID "1110017000" CACHE STRING "The app's iOS store id")
set(SHAPEGATE_ANDROID_STORE_BASE_URL "https://play.google.com/store/apps/details?id=" CACHE STRING "Google Play details-page address (the bundle id follows)")
set(SHAPEGATE_ANDROID_BUNDLE_ID "com.shapegate.game" CACHE STRING "The app's Android bundle id")
set(SHAPEGATE_AMAZON_STORE_BASE_URL "https://www.amazon.com/gp/product/" CACHE STRING "Amazon product-page base address (the product id follows)")
set(SHAPEGATE_AMAZON_ID "B0SHAPEGATE" CACHE STRING "The app's Amazon product id")
set(SHAPEGATE_SOCIAL_PAGE_URL "https://www.facebook.com/shapegate" CACHE STRING "The game's social-network page")

# Analytics and attribution. Empty means the service is missing: nothing is sent to it.
set(SHAPEGATE_GA_ENDPOINT "https://www.google-analytics.com/mp/collect" CACHE STRING "Google Analytics Measurement Protocol endpoint")
set(SHAPEGATE_GA_MEASUREMENT_ID "" CACHE STRING "Google Analytics stream measurement id")
set(SHAPEGATE_GA_API_SECRET "" CACHE STRING "Google Analytics stream API secret")
set(SHAPEGATE_FB_ENDPOINT "https://www.google-analytics.com/mp/collect" CACHE STRING "Firebase (app stream) Measurement Protocol endpoint")
set(SHAPEGATE_FB_APP_ID "" CACHE STRING "Firebase app id")
set(SHAPEGATE_FB_API_SECRET "" CACHE STRING "Firebase app stream API secret")
set(SHAPEGATE_ADJUST_ENDPOINT "https://s2s.adjust.com/event" CACHE STRING "Attribution server-to-server event endpoint")
set(SHAPEGATE_ADJUST_APP_TOKEN "" CACHE STRING "Attribution app token")
set(SHAPEGATE_ADJUST_TOKEN_LAUNCHAPP "" CACHE STRING "Attribution event token: launch")
set(SHAPEGATE_ADJUST_TOKEN_MAINBANNER "" CACHE STRING "Attribution event token: main banner")
set(SHAPEGATE_ADJUST_TOKEN_MOREGAMESBANNER "" CACHE STRING "Attribution event token: more-games banner")
set(SHAPEGATE_ADJUST_TOKEN_MOREGAMESSCREEN "" CACHE STRING "Attribution event token: more-games screen")
set(SHAPEGATE_ADJUST_TOKEN_RESULTSBANNER "" CACHE STRING "Attribution event token: results banner")

# Whether the player is asked before any usage report leaves the machine: ask (the default: the
# first launch asks, the stored answer decides from then on), granted or denied (decided for the
# player by whoever makes the build). A build without analytics or attribution settings never asks.
set(SHAPEGATE_ANALYTICS_CONSENT "ask" CACHE STRING "Usage reports: ask, granted or denied")
set_property(CACHE SHAPEGATE_ANALYTICS_CONSENT PROPERTY STRINGS ask granted denied)
if(NOT SHAPEGATE_ANALYTICS_CONSENT MATCHES "^(ask|granted|denied)$")
  message(FATAL_ERROR "SHAPEGATE_ANALYTICS_CONSENT must be ask, granted or denied, not '${SHAPEGATE_ANALYTICS_CONSENT}'")
endif()

# Memory limits against hostile content.
set(SHAPEGATE_PICTURE_BUDGET_MIB "32" CACHE STRING "Decoded banner pictures held at once, all together, in MiB")

set(SHAPEGATE_VERSION_STRING "${PROJECT_VERSION}" CACHE STRING "Version string shown to the player")
set(SHAPEGATE_BUILD_NUMBER "1110017" CACHE STRING "Build number compared with the server's lowest accepted build")

set(SHAPEGATE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings_values.hpp.in ${SHAPEGATE_GENERATED_DIR}/build_settings_values.hpp @ONLY)
