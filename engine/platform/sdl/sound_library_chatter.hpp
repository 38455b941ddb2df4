#pragma once
#include <string>

namespace engine {

// Holds back what the sound libraries print while a device is looked for (ALSA: "cannot find
// card '0'", ...). With a device those lines are worth seeing; without one they only alarm a
// player, since the game goes on silently and says so in one line. Only the libraries' own
// error reports are held: nothing else written to standard error is touched, so the game and
// other threads keep printing meanwhile. One holder at a time.
class SoundLibraryChatter {
 public:
  SoundLibraryChatter();
  ~SoundLibraryChatter();  // lets the libraries print again, dropping what was held
  SoundLibraryChatter(const SoundLibraryChatter&) = delete;
  SoundLibraryChatter& operator=(const SoundLibraryChatter&) = delete;

  // Lets the libraries print again and returns what they said meanwhile, a line each (at most
  // 64 KiB).
  std::string Release();

 private:
  void* alsa_ = nullptr;
};

}  // namespace engine
