#pragma once
#include <functional>

namespace engine {
class Text;
}

namespace game {

// What the run asks of the screens: the in-game score label and the main menu's score texts.
// The scene builder wires it to the screen controller, so the run knows nothing of the screens'
// own code; a run without screens (a test of the run alone) leaves it empty.
struct RunScreen {
  // The in-game score label, taken by the first score written when the run has none of its own.
  std::function<engine::Text*()> scoreLabel;
  // Writes the main menu's Extreme best, best and last scores, in that order.
  std::function<void(int extremeBest, int best, int last)> showScores;
};

}  // namespace game
