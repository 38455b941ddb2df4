#pragma once
#include <string>

namespace engine {

// Opens an http(s) link in the desktop's browser: `xdg-open URL` started directly with an
// argument vector and no descriptor of the game's, or else (where that cannot be) SDL_OpenURL.
// Never through a shell. Links that IsSafeWebLink refuses are
// refused here too, since this is the last step before another program gets the text.
bool OpenLinkWithSdl(const std::string& url);

}  // namespace engine
