#include "startup/loading_state.hpp"

#include "core/global_vars.hpp"
#include "engine/core/trace.hpp"

namespace game {

void SetLoadingState(GlobalVars& state, LoadingState next) {
  if (state.IsLoading == next) return;
  state.IsLoading = next;
  if (!engine::Trace::Enabled()) return;
  engine::Trace::Fields f;
  f["state"] = LoadingStateName(next);
  // Whether a server file fell back to its embedded copy so far.
  f["serverError"] = state.ServerError;
  engine::Trace::Emit("loading", f);
}

}  // namespace game
