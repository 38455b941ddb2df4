// Languages, background colours and button colour sets, the more-games banners and the store
// page.
#include "core/build_settings.hpp"
#include "core/global_vars.hpp"
#include "engine/net/link_policy.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "gameplay/presentation/audio_manager.hpp"
#include "telemetry/fcm_controller.hpp"
#include "telemetry/google_analytics_controller.hpp"
#include "ui/banner_controller.hpp"
#include "ui/captions.hpp"
#include "ui/screens/screens.hpp"
#include "ui/ui_controller.hpp"
#include "util/captions.hpp"
#include "util/util.hpp"

namespace game {
namespace {

template <class T>
const T* At(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// Hides every marker and shows the one at `selected` (none when it is outside the list).
void Mark(const std::vector<engine::GameObject*>& markers, int selected) {
  for (engine::GameObject* m : markers)
    if (m) m->SetActive(false);
  if (auto* const* m = At(markers, selected); m && *m) (*m)->SetActive(true);
}

void Click() {
  const GlobalVars* g = GlobalVars::Instance();
  if (g && g->soundsOn)
    if (auto* audio = AudioManager::Instance()) audio->PlaySoundFX_Click();
}

}  // namespace

// --- languages ----------------------------------------------------------------

namespace {
// Two numberings: the saved language and the text table's order differ.
void ChooseLanguage(UIController& ui, Languages saved, Util::LanguageType texts, const char* reported,
                    bool toFirebase) {
  if (GlobalVars* g = GlobalVars::Instance()) {
    g->Language = saved;
    g->PutSettings();
  }
  Util::SetText(texts);
  ui.SetLangText();
  GoogleAnalyticsController::reportLanguageClickEvent(reported);
  if (toFirebase) FCMController::reportLanguageClickEvent(reported);
}
}  // namespace

void UIController::LanguageENGLISHClicked() {
  ChooseLanguage(*this, Languages::ENGLISH, Util::LanguageType::ENGLISH, "ENGLISH", true);
}
// Spanish goes to Google Analytics only.
void UIController::LanguageSPANISHClicked() {
  ChooseLanguage(*this, Languages::SPANISH, Util::LanguageType::SPANISH, "SPANISH", false);
}
void UIController::LanguageFRENCHClicked() {
  ChooseLanguage(*this, Languages::FRENCH, Util::LanguageType::FRENCH, "FRENCH", true);
}
void UIController::LanguagePORTClicked() {
  ChooseLanguage(*this, Languages::PORTUGUESE, Util::LanguageType::PORT, "PORT", true);
}
void UIController::LanguageGERMANClicked() {
  ChooseLanguage(*this, Languages::GERMAN, Util::LanguageType::GERMAN, "GERMAN", true);
}

void UIController::SetLangText() {
  if (HelpText) HelpText->text = Util::HelpText;
  if (HelpImageText) HelpImageText->text = Util::HelpText;
  SetLangMarkers();
  SetColorMarkers();
  // The tutorial hint and the main menu's score captions follow the language at once too,
  // rather than at the next scene load.
  // (A player who knows the game reads the call to start there, in large letters, instead.)
  if (tutorialText)
    tutorialText->text =
        tutorialText->fontSize >= 80.0f ? std::string(captions::Text("tutorial.tapToStart")) : Util::HelpText;
  SetBestText(Util::GetBestScore());
  SetExtremeBestText(Util::GetExtremeBestScore());
  SetLastText(Util::GetLastScore());
  // Every caption of every screen, shown or not, and the two rows whose text is their state.
  RefreshCaptions(gameObject().world());
  screens_->settings.ShowSoundRow();
  screens_->settings.ShowMusicRow();
  screens_->settings.ShowPreferenceRows();
}

void UIController::SetLangMarkers() { Mark(LanguageMarkers, static_cast<int>(Util::Language)); }

// --- colours ------------------------------------------------------------------

void UIController::SetColorMarkers() {
  const GlobalVars* g = GlobalVars::Instance();
  Mark(ColorMarkers, g ? g->CurrentColor : 0);
}

void UIController::OnColorClicked(int color) {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  g->CurrentColor = color;
  g->PutSettings();
  ChangeBGColor();
  const std::string name = ColorTypeName(g->CurrentColor);
  SetColorMarkers();
  Click();
  GoogleAnalyticsController::reportColorClickEvent(name);
}

void UIController::ChangeBGColor() {
  GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  // A stored choice outside the list shows the default background and stays as stored.
  const engine::Color* background = At(Colors, g->CurrentColor);
  if (!background) background = At(Colors, 0);
  if (cam && background) cam->backgroundColor = *background;
  if (g->CurrentColor >= 0 && g->CurrentColor <= 6) g->ColorIndex = 1;
  ChangeColors();
}

void UIController::ChangeColors() {
  const GlobalVars* g = GlobalVars::Instance();
  if (!g) return;
  const int set = g->ColorIndex;
  const engine::Color* button = At(ButtonColors, set);
  const engine::Color* highlight = At(HighlightButtonColors, set);
  const engine::Color* inside = At(InsideButtonColors, set);
  for (engine::GameObject* o : ButtonsToChange) {
    if (!o) continue;
    if (auto* image = o->GetComponent<engine::Image>(); image && button) image->color = *button;
    if (auto* b = o->GetComponent<engine::Button>()) {
      if (button) b->colors.normalColor = *button;
      if (highlight) b->colors.highlightedColor = *highlight;
    }
  }
  for (std::size_t i = 0; i < PanelsToChange.size(); ++i) {
    engine::GameObject* o = PanelsToChange[i];
    const engine::Color* color = i == 0 ? At(ButtonColors, 2) : button;
    if (!o || !color) continue;
    if (auto* image = o->GetComponent<engine::Image>()) image->color = *color;
  }
  for (engine::Button* b : InsideButtonsToChange) {
    if (!b) continue;
    if (inside) b->colors.normalColor = *inside;
    if (highlight) b->colors.highlightedColor = *highlight;
  }
}

// --- banners and the store page -----------------------------------------------------

void UIController::MoreGamesBannerClickNew(int index) {
  const GlobalVars* g = GlobalVars::Instance();
  const Banners* banner = g ? At(g->BannerList, index) : nullptr;
  if (banner && !banner->bannerURL.empty()) engine::OpenLink(banner->bannerURL);
}

void UIController::MoreGamesBannerClick(int index) {
  if (BannerController* banners = BannerController::Instance()) banners->OnBannerClicked(index);
}

std::string UIController::url_ios() const { return BuildSettings::Get().IOS_STORE_BASE_URL + iD_iOS; }
std::string UIController::url_android() const { return BuildSettings::Get().ANDROID_STORE_BASE_URL + bundleIdAndroid; }
std::string UIController::url_amazon() const { return BuildSettings::Get().AMAZON_STORE_BASE_URL + amazonID; }
std::string UIController::URL_STORE() const { return isAmazon ? url_amazon() : url_android(); }

}  // namespace game
