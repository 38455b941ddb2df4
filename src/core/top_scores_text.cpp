#include "core/top_scores_text.hpp"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// A stored score: decimal text as written by SaveHighScores, or a JSON integer; anything
// else reads as 0.
int ScoreOf(const nlohmann::json& entry) {
  if (!entry.is_object()) return 0;
  auto it = entry.find("score");
  if (it == entry.end()) return 0;
  if (it->is_number_integer()) {
    const auto v = it->get<long long>();
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
  }
  if (!it->is_string()) return 0;
  const std::string& s = it->get_ref<const std::string&>();
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

bool ReadTopScoresText(std::string_view text, const char* key, std::array<int, 4>& scores, std::string* warning) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  const auto member = doc.is_object() ? doc.find(key) : doc.end();
  if (doc.is_discarded() || !doc.is_object() || member == doc.end() || !member->is_array()) {
    if (warning) *warning = std::string("Stored top scores under ") + key + " are unreadable; keeping zeros";
    return false;
  }
  const std::size_t n = std::min<std::size_t>(member->size(), 4);
  if (member->size() > 4 && warning)
    *warning = std::string("Stored top scores under ") + key + " have more than four entries; extra ones ignored";
  for (std::size_t i = 0; i < n; ++i) scores[i] = ScoreOf((*member)[i]);
  return true;
}

}  // namespace game
