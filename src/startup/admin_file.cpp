/*
 * Turns admin file text into the values the game runs on. The embedded copy is parsed, has its
 * placeholders replaced by build settings and is written out as text again. Usable decides whether
 * a parsed document has the structure the game needs, and Read then extracts the switches and
 * banner lists. Parsing here never throws: bad text gives a discarded document, which is tested
 * for before use.
 */
#include "startup/admin_file.hpp"

#include <algorithm>

#include "core/build_settings.hpp"
#include "data/embedded_data.hpp"
#include "engine/core/log.hpp"
#include "startup/server_json.hpp"

namespace game {
namespace {

using nlohmann::json;

// The settings the embedded admin file names.
const std::string* Setting(std::string_view name) {
  // Returns a pointer into the build settings, or null for an unknown name, which Substitute then
  // leaves in the text as written.
  const BuildSettings& s = BuildSettings::Get();
  if (name == "CONTENT_BASE_URL") return &s.CONTENT_BASE_URL;
  if (name == "BANNER1_LINK") return &s.BANNER1_LINK;
  if (name == "BANNER2_LINK") return &s.BANNER2_LINK;
  if (name == "BANNER3_LINK") return &s.BANNER3_LINK;
  if (name == "BANNER1_IMAGE") return &s.BANNER1_IMAGE;
  if (name == "BANNER2_IMAGE") return &s.BANNER2_IMAGE;
  if (name == "BANNER3_IMAGE") return &s.BANNER3_IMAGE;
  return nullptr;
}

std::string Substitute(const std::string& text) {
  // Copies the text piece by piece. The search goes on after the closing brace in the source text,
  // so an inserted value is not itself searched for placeholders.
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find("${", at);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    // No further placeholder, or one that is never closed: the rest is copied unchanged after the
    // loop.
    if (close == std::string::npos) break;
    out.append(text, at, open - at);
    // Leaves out the two opening characters and the brace. For ${CONTENT_BASE_URL} at position 0
    // the brace is at 18, so the name is the 16 characters from position 2.
    const std::string_view name(text.data() + open + 2, close - open - 2);
    if (const std::string* value = Setting(name)) {
      out += *value;
    } else {
      engine::Log::Warning("Embedded admin file: no setting named " + std::string(name));
      out.append(text, open, close + 1 - open);
    }
    at = close + 1;
  }
  out.append(text, at);
  return out;
}

// Placeholders are filled in inside string values only, so a setting can never change the
// file's structure whatever it holds.
void SubstituteAll(json& node) {
  // Walks arrays and objects down to their strings. Object keys, numbers, booleans and nulls stay
  // as they are.
  if (node.is_string()) {
    node = Substitute(node.get<std::string>());
  } else if (node.is_structured()) {
    for (auto& child : node) SubstituteAll(child);
  }
}

Banners BannerFrom(const json& entry, bool firetv) {
  Banners b;
  b.bannerURL = server_json::Text(entry, firetv ? "bannerTVurl" : "bannerurl");
  b.imageURL = server_json::Text(entry, "imageurl");
  return b;
}

}  // namespace

std::string AdminFile::Embedded() {
  const auto text = EmbeddedData::Find(kEmbeddedFileName);
  if (!text || !json::parse(*text, nullptr, false).is_object()) {
    engine::Log::Error("The embedded admin file is missing or unreadable");
    // Still a valid JSON object, so it can be parsed, but Usable rejects it for having no
    // "Features".
    return "{}";
  }
  return FillPlaceholders(*text);
}

std::string AdminFile::FillPlaceholders(std::string_view templateText) {
  json doc = json::parse(templateText, nullptr, false);
  if (doc.is_discarded()) return std::string(templateText);
  SubstituteAll(doc);
  // The text is written anew with an indent of 2, so its layout can differ from the template's
  // even where nothing was replaced.
  return doc.dump(2);
}

bool AdminFile::UsableText(std::string_view text, std::string* why) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (why) *why = "is not valid JSON";
    return false;
  }
  return Usable(doc, why);
}

bool AdminFile::Usable(const json& doc, std::string* why) {
  auto no = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // The order of the tests matters: indexing a const document needs the key and the element to
  // exist, so each test relies on the ones before it.
  if (!doc.is_object()) return no("is not a JSON object");
  if (server_json::Array(doc, "Features").empty()) return no("has no \"Features\" entry");
  if (!doc["Features"][0].is_object()) return no("has a \"Features\" entry that is not an object");
  if (server_json::Array(server_json::First(doc, "Features"), "Ads").empty()) return no("has no \"Ads\" entry");
  return true;
}

AdminContent AdminFile::Read(const json& doc, bool firetv, int bannerSlots, std::vector<std::string>* warnings) {
  using namespace server_json;
  AdminContent c;
  c.ADMINFILEVERSION = Int(doc, "AdminFileVersion");
  const json& features = First(doc, "Features");
  c.ServerMaintenance = Text(features, "ServerMaintenance");
  const json& forced = First(features, "ForcedUpdate");
  c.ForcedUpdateFlag = Text(forced, "Flag");
  c.versionNumber = Int(forced, "Data");
  const json& ads = First(features, "Ads");
  c.BannersToShowWritten = Int(ads, "BannersToShow");
  // std::clamp needs its upper bound to be no less than the lower one, so a negative slot count
  // becomes 0 first. With 5 slots a written 7 gives 5, and a written -2 gives 0.
  bannerSlots = std::max(bannerSlots, 0);
  c.BannersToShow = std::clamp(c.BannersToShowWritten, 0, bannerSlots);
  if (warnings && c.BannersToShow != c.BannersToShowWritten)
    warnings->push_back(
        c.BannersToShowWritten < 0
            ? "Admin file: BannersToShow " + std::to_string(c.BannersToShowWritten) + " is negative; showing no banners"
            : "Admin file: BannersToShow " + std::to_string(c.BannersToShowWritten) + " is more than the " +
                  std::to_string(bannerSlots) + " banners the game can show; showing " + std::to_string(bannerSlots));

  const json& banners = Array(ads, "Banners");
  c.BannerList.reserve(static_cast<std::size_t>(c.BannersToShow));
  // BannerList ends up with exactly BannersToShow entries, so an index below that count is valid
  // even when the file lists fewer banners.
  for (int i = 0; i < c.BannersToShow; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < banners.size()) {
      c.BannerList.push_back(BannerFrom(banners[at], firetv));
    } else {
      // Cleared by hand so that the entry is empty whatever a new Banners starts with.
      Banners missing;  // no entry: empty link and picture
      missing.bannerURL.clear();
      missing.imageURL.clear();
      c.BannerList.push_back(std::move(missing));
    }
  }
  const json& results = Array(ads, "ResultsBanners");
  for (const json& entry : results) {
    // Tested before adding, so exactly 16 entries pass without a warning and the 17th stops the
    // loop.
    if (static_cast<int>(c.ResultsBannerList.size()) == kMaxResultsBanners) {
      if (warnings)
        warnings->push_back("Admin file: only the first " + std::to_string(kMaxResultsBanners) + " of " +
                            std::to_string(results.size()) + " ResultsBanners are used");
      break;
    }
    c.ResultsBannerList.push_back(BannerFrom(entry, firetv));
  }
  return c;
}

}  // namespace game
