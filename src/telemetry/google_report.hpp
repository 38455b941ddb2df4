#pragma once
#include <string>

namespace game {

// One hit waiting in the Google Analytics sink: an event (category, action, label, value) or a
// screen view (the screen name in Category, the other fields empty).
struct GoogleReport {
  std::string Category;
  std::string Action;
  std::string Label;
  int Value = 0;
};

}  // namespace game
