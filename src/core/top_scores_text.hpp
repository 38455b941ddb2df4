#pragma once
#include <array>
#include <string>
#include <string_view>

namespace game {

// A stored top-score table, as SaveHighScores writes it: {"KEY":[{"id":"0","score":"12"},...]}.
// Anything else is read as far as it is sound: entries past the fourth are ignored and a score
// that is not a whole number reads as 0. False (with `scores` untouched) when the text is not a
// table of that name; `warning` says what was wrong whenever something was.
bool ReadTopScoresText(std::string_view text, const char* key, std::array<int, 4>& scores, std::string* warning);

// The text SaveHighScores stores for a table.
std::string TopScoresText(const char* key, const std::array<int, 4>& scores);

// A table saved elsewhere meets this session's: the session's entries that are not in what it
// was made from (`base`, none when the session never read the table) join the saved ones, and
// the best four of them all are kept.
std::string MergeTopScoresTexts(const char* key, std::string_view stored, std::string_view session,
                                const std::string* base);

}  // namespace game
