/*
 * Carries the runner's autoplay settings into the static fields of AutoplayConfig. Those fields
 * are shared by the whole process, so a value set here holds until a later call overwrites it.
 */
#include "autoplay_link.hpp"

#include "core/difficulty.hpp"
#include "ui/autoplay_bot.hpp"

namespace sim {

bool ConfigureAutoplay(bool enabled, const std::string& difficulty, double missRate, std::string& error) {
  // The name is looked up before anything is written, so an unknown one leaves the bot's settings
  // as they were.
  const game::DifficultyRow* row = game::FindDifficultyNamed(difficulty);
  if (!row) {
    error = "unknown difficulty " + difficulty;
    return false;
  }
  game::AutoplayConfig::enabled = enabled;
  game::AutoplayConfig::difficulty = row->difficulty;
  game::AutoplayConfig::missRate = static_cast<float>(missRate);
  return true;
}

void SeedAutoplay(std::uint64_t seed) { game::AutoplayConfig::Seed(seed ^ 0x9E3779B97F4A7C15ull); }

void SetAutoplayReaction(double seconds) { game::AutoplayConfig::reaction = static_cast<float>(seconds); }

void ForceAutoplayMiss() { game::AutoplayConfig::missRate = 1.0f; }

}  // namespace sim
