#pragma once
#include <string_view>

#include "engine/core/event.hpp"

namespace engine {

class GameObject;

// Shows or hides an interface screen (a subtree), tracing it as a `screen` line (name, shown)
// when that changes anything. A missing screen is skipped.
void ShowScreen(GameObject* screen, bool shown);
// The same, traced under another name than the object's.
void ShowScreen(GameObject* screen, bool shown, std::string_view traceName);
// Raised after ShowScreen has shown or hidden a screen, with the screen and whether it shows.
Event<GameObject*, bool>& ScreenChanges();

}  // namespace engine
