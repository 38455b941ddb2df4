/*
 * Reads, writes and merges four-entry score tables kept as JSON text. ReadTopScoresText turns a
 * text into numbers and TopScoresText does the reverse. MergeTopScoresTexts reads up to three
 * texts, combines their numbers and writes the best four back. Malformed JSON shows as a false
 * return, not as an exception.
 */
#include "core/top_scores_text.hpp"

#include <algorithm>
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
    // A number outside the int range, such as 3000000000, reads as 0 instead of being cut down.
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
  }
  if (!it->is_string()) return 0;
  const std::string& s = it->get_ref<const std::string&>();
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be one int: "12" gives 12, while "12a" leaves p short of the end and an
  // overflow sets ec, so both give 0.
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
  // Slots from n on keep what the caller put there, which is why the merge starts from zeroed
  // arrays.
  for (std::size_t i = 0; i < n; ++i) scores[i] = ScoreOf((*member)[i]);
  return true;
}

std::string TopScoresText(const char* key, const std::array<int, 4>& scores) {
  std::string text = "{\"";
  text += key;
  text += "\":[";
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (i) text += ',';
    text += "{\"id\":\"" + std::to_string(i) + "\",\"score\":\"" + std::to_string(scores[i]) + "\"}";
  }
  text += "]}";
  return text;
}

std::string MergeTopScoresTexts(const char* key, std::string_view stored, std::string_view session,
                                const std::string* base) {
  std::array<int, 4> saved{}, mine{}, from{};
  ReadTopScoresText(stored, key, saved, nullptr);
  ReadTopScoresText(session, key, mine, nullptr);
  if (base) ReadTopScoresText(*base, key, from, nullptr);
  // What this session added: its entries less the ones it started from (counted, not just seen).
  std::vector<int> added(mine.begin(), mine.end());
  // Each base entry removes one match at most. With base 50,30,0,0 and session 50,50,30,0, a
  // single 50 is left as added; joined to saved 60,50,30,0 it gives 60,50,50,30.
  if (base) {
    for (const int had : from)
      if (auto it = std::find(added.begin(), added.end(), had); it != added.end()) added.erase(it);
  }
  std::vector<int> all(saved.begin(), saved.end());
  all.insert(all.end(), added.begin(), added.end());
  std::sort(all.begin(), all.end(), std::greater<>());
  std::array<int, 4> best{};
  // The saved table supplies four entries by itself, so there are enough to copy even when nothing
  // was added.
  std::copy_n(all.begin(), best.size(), best.begin());
  return TopScoresText(key, best);
}

}  // namespace game
