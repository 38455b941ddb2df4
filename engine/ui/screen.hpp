#pragma once
#include <string_view>

namespace engine {

class GameObject;

// Shows or hides an interface screen (a subtree), tracing it as a `screen` line (name, shown)
// when that changes anything. A missing screen is skipped.
void ShowScreen(GameObject* screen, bool shown);
// The same, traced under another name than the object's.
void ShowScreen(GameObject* screen, bool shown, std::string_view traceName);

}  // namespace engine
