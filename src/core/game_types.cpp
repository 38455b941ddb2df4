/*
 * Supplies a printable name for each loading state and starts a new banner on the build's default
 * picture, leaving its link empty.
 */
#include "core/game_types.hpp"

#include "core/build_settings.hpp"

namespace game {

Banners::Banners() : imageURL(BuildSettings::Get().DEFAULT_BANNER_IMAGE_URL) {}

const char* LoadingStateName(LoadingState state) {
  switch (state) {
    case LoadingState::AppStart: return "AppStart";
    case LoadingState::LoadingAdmin: return "LoadingAdmin";
    case LoadingState::LoadingAdminFinished: return "LoadingAdminFinished";
    case LoadingState::LoadingData: return "LoadingData";
    case LoadingState::LoadingDataFinished: return "LoadingDataFinished";
    case LoadingState::LoadingTimeOut: return "LoadingTimeOut";
    case LoadingState::ServerAllDataFinished: return "ServerAllDataFinished";
    case LoadingState::ServerError: return "ServerError";
    case LoadingState::StartMenus: return "StartMenus";
    case LoadingState::NetworkError: return "NetworkError";
    case LoadingState::InitLoading: return "InitLoading";
  }
  // Reached by an integer cast that matches no state, such as 5. Without a default case, compilers
  // can warn when a new state lacks a name.
  return "Unknown";
}

}  // namespace game
