#pragma once
#include "core/game_types.hpp"

namespace game {

class GlobalVars;

// Moves the loading sequence on: writes GlobalVars::IsLoading and traces the change
// (`loading`: state = the member name, serverError = GlobalVars::ServerError at that moment).
void SetLoadingState(GlobalVars& state, LoadingState next);

}  // namespace game
