// The results screen after a run, the score labels of the main menu and the local boards.
#include <string>

#include "core/global_vars.hpp"
#include "core/settings_keys.hpp"
#include "engine/core/log.hpp"
#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pulse_animation.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/banner_controller.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"
#include "util/util.hpp"

namespace game {
namespace {

void Write(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// Writes a board's entries into its labels, best first; missing labels are skipped.
void FillBoard(const std::array<int, 4>& scores, const std::vector<engine::Text*>& labels) {
  for (std::size_t i = 0; i < scores.size() && i < labels.size(); ++i) Write(labels[i], std::to_string(scores[i]));
}

}  // namespace

void UIController::ShowResults() { screens().results.Open(); }

void UIController::SetBestText(int point) { Write(textBest, Util::BestText + "\n" + std::to_string(point)); }
// The Extreme best carries the same caption as the Normal best.
void UIController::SetExtremeBestText(int point) {
  Write(textExtremeBest, Util::BestText + "\n" + std::to_string(point));
}
void UIController::SetLastText(int point) { Write(textLast, Util::LastText + "\n" + std::to_string(point)); }

void UIController::SetScores() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  FillBoard(g->EasyScores, EasyScoreList);
  FillBoard(g->NormalScores, NormalScoreList);
  FillBoard(g->ExtremeScores, ExtremeScoreList);
}

void UIController::OnClickResultsClose() { screens().results.Close(); }

}  // namespace game
