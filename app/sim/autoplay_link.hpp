#pragma once
#include <cstdint>
#include <string>

namespace sim {

// Switches the game's autoplay bot for the runs that follow.
bool ConfigureAutoplay(bool enabled, const std::string& difficulty, double missRate, std::string& error);
// The bot's pace (AutoplayConfig::reaction), in game seconds; 0 reacts at once.
void SetAutoplayReaction(double seconds);
void SeedAutoplay(std::uint64_t seed);
// The bot shows a wrong shape from the next gate on (ends a run that would never end) until
// ConfigureAutoplay is called again.
void ForceAutoplayMiss();

}  // namespace sim
