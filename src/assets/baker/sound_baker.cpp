// sound_baker PCM INDEX: makes every sound of the game with its synthesizer and writes them for
// the build to put into the game: PCM gets the samples of all of them, one after another
// (16-bit, the byte order of the machine that builds, which is the one that plays them);
// INDEX gets a line per sound, in the bank's order: {"name", first sample, samples, rate,
// channels}. The game then has nothing to make at run time.
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "assets/sound_recipes.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: sound_baker PCM INDEX\n", stderr);
    return 2;
  }
  std::vector<const game::SoundRecipe*> recipes;
  for (const auto& r : game::kMusicRecipes) recipes.push_back(&r);
  for (const auto& r : game::kEffectRecipes) recipes.push_back(&r);
  // Each sound has its own noise generator, so making them side by side changes nothing.
  std::vector<std::future<engine::AudioClip>> made;
  for (const auto* r : recipes) made.push_back(std::async(std::launch::async, r->make));

  std::ofstream pcm(argv[1], std::ios::binary | std::ios::trunc);
  std::ofstream index(argv[2], std::ios::trunc);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const engine::AudioClip clip = made[i].get();
    if (clip.name != recipes[i]->name || clip.samples.empty()) {
      std::fprintf(stderr, "sound_baker: %s came out as '%s' with %zu samples\n", recipes[i]->name, clip.name.c_str(),
                   clip.samples.size());
      return 1;
    }
    pcm.write(reinterpret_cast<const char*>(clip.samples.data()),
              static_cast<std::streamsize>(clip.samples.size() * sizeof(std::int16_t)));
    index << "{\"" << clip.name << "\", " << offset << "u, " << clip.samples.size() << "u, " << clip.sampleRate << ", "
          << clip.channels << "},\n";
    offset += clip.samples.size();
  }
  pcm.close();
  index.close();
  if (!pcm || !index) {
    std::fprintf(stderr, "sound_baker: %s or %s could not be written\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
