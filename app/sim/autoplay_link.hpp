#pragma once
#include <cstdint>
#include <string>

namespace sim {

// Switches the game's autoplay bot for the runs that follow.
bool ConfigureAutoplay(bool enabled, const std::string& difficulty, double missRate, std::string& error);
void SeedAutoplay(std::uint64_t seed);
// The bot shows a wrong shape from the next gate on (ends a run that would never end) until
// ConfigureAutoplay is called again.
void ForceAutoplayMiss();

}  // namespace sim
