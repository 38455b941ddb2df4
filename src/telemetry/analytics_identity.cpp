/*
 * Supplies the player's identifier, falling back to a random GUID when the stored one fails the
 * format check. The fallback is made once and then reused, so repeated calls in one process agree
 * for as long as the stored value stays unusable.
 */
#include "telemetry/analytics_identity.hpp"

#include <random>

#include "core/global_vars.hpp"

namespace game {
namespace {

// Not the game's seeded generator: drawing from it here would change the road for a given seed.
const std::string& ProcessGuid() {
  static const std::string guid = [] {
    std::random_device device;
    std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint64_t hi = bits(), lo = bits();
    // Sets the version 4 and variant bits of a random UUID, so the third group starts with 4 and
    // the fourth with 8, 9, a or b.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
      const std::uint64_t word = i < 8 ? hi : lo;
      const auto byte = static_cast<unsigned>((word >> ((7 - (i % 8)) * 8)) & 0xFF);
      // Four bytes make eight digits, so the hyphens land at characters 8, 13, 18 and 23, where
      // IsGuid expects them.
      if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    }
    return out;
  }();
  return guid;
}

}  // namespace

bool AnalyticsIdentity::IsGuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::string AnalyticsIdentity::PlayerId() {
  const GlobalVars* state = GlobalVars::Instance();
  if (state && IsGuid(state->UserGUID)) return state->UserGUID;
  return ProcessGuid();
}

std::string AnalyticsIdentity::AppInstanceId() {
  std::string id = PlayerId();
  std::erase(id, '-');
  return id;
}

}  // namespace game
