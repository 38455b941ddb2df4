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

}  // namespace game
