#pragma once
#include <string>

namespace engine {

// Opens an http(s) link in the desktop's browser: SDL_OpenURL, or else `xdg-open URL` started
// directly with an argument vector. Never through a shell. Links that IsSafeWebLink refuses are
// refused here too, since this is the last step before another program gets the text.
bool OpenLinkWithSdl(const std::string& url);

}  // namespace engine
