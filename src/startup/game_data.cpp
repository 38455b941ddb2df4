/*
 * Fills the speed tables and thresholds in GlobalVars from the game-data JSON. The text is parsed
 * and checked first; then each list is emptied and refilled from its own key, so a successful call
 * leaves nothing of the previous tables.
 */
#include "startup/game_data.hpp"

#include "core/global_vars.hpp"
#include "data/embedded_data.hpp"
#include "startup/server_json.hpp"

namespace game {

std::string_view GameData::Embedded() { return EmbeddedData::Find(kEmbeddedFileName).value_or("{}"); }

bool GameData::Apply(std::string_view text, GlobalVars& g) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  // This test must stay ahead of the first write to g, so that a refused text changes nothing.
  // Valid JSON such as [1, 2] is refused too.
  if (doc.is_discarded() || !doc.is_object()) return false;
  using namespace server_json;
  g.GADEBUG = Text(doc, "googleAnalyticsDebug");
  g.Speeds.clear();
  g.Speeds20.clear();
  g.ExtremeSpeeds.clear();
  g.EasySpeeds.clear();
  g.SpeedMilestones.clear();
  g.Speed20Milestones.clear();
  g.ExtremeSpeedMilestones.clear();
  g.EasySpeedMilestones.clear();
  g.StartingScoreThreshold = Int(doc, "StartingScoreThreshold");
  g.NewSpeedsThreshold = Int(doc, "NewSpeedsThreshold");
  // Lists beyond this length are no table a run could use; keep hostile files bounded.
  constexpr std::size_t kMaxEntries = 1000;
  auto floats = [&](const char* key, std::vector<float>& out) {
    for (const auto& v : Array(doc, key)) {
      // The cap holds for each list on its own: an array of 1200 keeps its first 1000 values, and
      // Apply still succeeds.
      if (out.size() >= kMaxEntries) break;
      out.push_back(FloatValue(v));
    }
  };
  auto ints = [&](const char* key, std::vector<int>& out) {
    for (const auto& v : Array(doc, key)) {
      if (out.size() >= kMaxEntries) break;
      out.push_back(IntValue(v));
    }
  };
  floats("Speeds", g.Speeds);
  floats("Speeds20", g.Speeds20);
  floats("ExtremeSpeeds", g.ExtremeSpeeds);
  floats("EasySpeeds", g.EasySpeeds);
  ints("SpeedMilestones", g.SpeedMilestones);
  ints("Speed20Milestones", g.Speed20Milestones);
  ints("ExtremeSpeedMilestones", g.ExtremeSpeedMilestones);
  ints("EasySpeedMilestones", g.EasySpeedMilestones);
  return true;
}

}  // namespace game
