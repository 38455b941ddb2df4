#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.hpp"

namespace game {

// What the game takes from an admin file (server switches and banners).
struct AdminContent {
  int ADMINFILEVERSION = 0;
  std::string ServerMaintenance;
  std::string ForcedUpdateFlag;
  int versionNumber = 0;
  int BannersToShow = 0;         // as used: within 0 .. the banner widgets of the game
  int BannersToShowWritten = 0;  // as the file has it
  std::vector<Banners> BannerList;
  std::vector<Banners> ResultsBannerList;
};

// The admin file: every scalar a JSON string (numbers read as numbers too), the switches and
// banners under the first element of "Features" and of its "Ads".
class AdminFile {
 public:
  static constexpr std::string_view kEmbeddedFileName = "admin.json";
  // Results banners beyond this many are not read: each one is a picture download at start-up.
  static constexpr int kMaxResultsBanners = 16;

  // The copy shipped inside the game, with this build's settings put in for its
  // ${CONTENT_BASE_URL}, ${BANNERn_LINK} and ${BANNERn_IMAGE} placeholders.
  static std::string Embedded();
  // The same filling-in for any admin file text; text that is not JSON comes back as it is.
  static std::string FillPlaceholders(std::string_view templateText);

  // A file the game can use: a JSON object whose "Features" and first "Ads" arrays are not
  // empty. Otherwise false, with the reason in `why` ("is not valid JSON", ...).
  static bool UsableText(std::string_view text, std::string* why = nullptr);
  static bool Usable(const nlohmann::json& doc, std::string* why = nullptr);

  // Reads the file as the game does. Banner links come from "bannerTVurl" on television
  // builds, "bannerurl" otherwise. BannersToShow outside 0 .. bannerSlots is clamped; each
  // such adjustment is described in `warnings`.
  static AdminContent Read(const nlohmann::json& doc, bool firetv, int bannerSlots,
                           std::vector<std::string>* warnings = nullptr);
};

}  // namespace game
