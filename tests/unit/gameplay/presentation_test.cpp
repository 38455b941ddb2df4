// Music, click sounds, highlights, button colours and mobile-only hiding.
#include <gtest/gtest.h>

#include "assets/sound_bank.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "gameplay/presentation/on_select_sound.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

struct Launched {
  Launched() {
    f.RecordTrace();
    f.Launch();
    audio = game::AudioManager::Instance();
    // The main menu starts the last difficulty's music; these tests start from silence.
    audio->StopMusic();
    menuOps = f.trace.Of("music").size();
  }
  // What happened to the music since the launch.
  std::vector<std::string> MusicOps() {
    std::vector<std::string> ops;
    const auto lines = f.trace.Of("music");
    for (std::size_t i = menuOps; i < lines.size(); ++i)
      ops.push_back(lines[i]["op"].get<std::string>() + " " + std::to_string(lines[i]["index"].get<int>()));
    return ops;
  }
  std::size_t menuOps = 0;
  GameFixture f;
  game::AudioManager* audio = nullptr;
};

TEST(AudioManager, OneForTheLaunchWithTwoMusicPlayersAndATrackPerDifficulty) {
  Launched l;
  ASSERT_NE(l.audio, nullptr);
  EXPECT_EQ(l.audio->MusicSources.size(), 2u);
  EXPECT_EQ(l.audio->MusicCount(), 3);
  EXPECT_TRUE(l.audio->gameObject().persistent());
  l.f.gm()->DOGameOver();
  ASSERT_TRUE(l.f.RunUntil([&] { return l.f.sceneLoads() >= 2; }, 400));
  EXPECT_EQ(game::AudioManager::Instance(), l.audio) << "the same one after the game scene reloads";
  EXPECT_EQ(l.f.world().FindObjectsOfType<game::AudioManager>().size(), 1u);
}

TEST(AudioManager, PlayMusicIgnoresBadIndexesAndMusicOff) {
  Launched l;
  l.audio->PlayMusic(2, true);
  ASSERT_EQ(l.MusicOps(), (std::vector<std::string>{"play 2"}));
  EXPECT_TRUE(l.audio->MusicSources[0]->isPlaying());
  EXPECT_EQ(l.audio->MusicSources[0]->clip, game::SoundBank::Get().Music(2));
  EXPECT_TRUE(l.audio->MusicSources[0]->loop);
  EXPECT_FALSE(l.audio->MusicSources[1]->isPlaying()) << "only the first player gets a track";
  l.audio->PlayMusic(3, true);   // as many as there are tracks: nothing
  l.audio->PlayMusic(-1, true);  // negative: nothing
  l.f.state().musicOn = false;
  l.audio->PlayMusic(0, true);  // music off: neither stops nor starts
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 2"}));
  EXPECT_TRUE(l.audio->MusicSources[0]->isPlaying());
  l.f.state().musicOn = true;
  l.audio->PlayMusic(1, false);
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 2", "stop 2", "play 1"}));
  EXPECT_FALSE(l.audio->MusicSources[0]->loop);
}

TEST(AudioManager, PauseThenResumeGoesOnWhereItStopped) {
  Launched l;
  auto& rec = l.f.h.platform().recorder();
  l.audio->ResumeMusic();  // nothing paused: changes nothing
  EXPECT_TRUE(l.MusicOps().empty());
  l.audio->PlayMusic(0, true);
  l.f.h.Seconds(1.0);
  l.audio->PauseMusic();
  const int voice = [&] {
    for (int v = 0; v < 16; ++v)
      if (rec.IsPlaying(v) && rec.PlayheadSeconds(v) > 0.5) return v;
    return -1;
  }();
  ASSERT_GE(voice, 0);
  const double at = rec.PlayheadSeconds(voice);
  l.f.h.Seconds(2.0);
  EXPECT_DOUBLE_EQ(rec.PlayheadSeconds(voice), at) << "paused";
  l.audio->ResumeMusic();
  l.f.h.Seconds(0.5);
  EXPECT_NEAR(rec.PlayheadSeconds(voice), at + 0.5, 0.02);
  l.audio->ResumeMusic();  // not paused any more: nothing
  l.audio->StopMusic();
  l.audio->StopMusic();  // nothing playing: nothing
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 0", "pause 0", "resume 0", "stop 0"}));
}

TEST(AudioManager, ClickPlaysOnlyWithSoundsOn) {
  Launched l;
  l.audio->PlaySoundFX_Click();
  l.f.state().soundsOn = false;
  l.audio->PlaySoundFX_Click();
  const auto sfx = l.f.trace.Of("sfx");
  ASSERT_EQ(sfx.size(), 1u);
  EXPECT_EQ(sfx[0]["clip"], "FX_Click");
}

// Two focusable buttons with highlight decorations, and the manager that holds them.
struct FocusScene {
  explicit FocusScene(engine::World& world) {
    engine::World::Batch batch(world);
    auto& managerObject = world.CreateObject("HighlightManager");
    manager = &managerObject.AddComponent<game::HighlightManager>();
    for (int i = 0; i < 2; ++i) {
      auto& button = world.CreateObject("Button" + std::to_string(i));
      button.AddComponent<engine::Button>();
      auto& highlight = world.CreateObject("Highlight", &button);
      highlight.SetActive(false);
      auto& sound = button.AddComponent<game::OnSelectSound>();
      sound.ButtonHighlight = &highlight;
      buttons[i] = &button;
      highlights[i] = &highlight;
      manager->Highlights.push_back(&highlight);
    }
  }
  game::HighlightManager* manager = nullptr;
  engine::GameObject* buttons[2] = {};
  engine::GameObject* highlights[2] = {};
};

TEST(OnSelectSound, FocusClicksOnceShowsItsHighlightAndRefocusesAFrameLater) {
  Launched l;
  FocusScene scene(l.f.world());
  auto* events = engine::EventSystem::current();
  ASSERT_NE(events, nullptr);
  scene.highlights[1]->SetActive(true);
  events->SetSelectedGameObject(scene.buttons[0]);
  EXPECT_TRUE(scene.highlights[0]->activeSelf());
  EXPECT_FALSE(scene.highlights[1]->activeSelf()) << "only one highlight shows";
  l.f.h.Frames(3);
  EXPECT_EQ(events->currentSelectedGameObject(), scene.buttons[0]) << "re-focused";
  EXPECT_EQ(l.f.trace.Of("sfx").size(), 1u) << "one click although focused twice";
  EXPECT_FALSE(scene.buttons[0]->GetComponent<game::OnSelectSound>()->skipSelect);
  events->SetSelectedGameObject(scene.buttons[1]);
  l.f.h.Frames(3);
  EXPECT_EQ(l.f.trace.Of("sfx").size(), 2u);
  EXPECT_FALSE(scene.highlights[0]->activeSelf());
  EXPECT_TRUE(scene.highlights[1]->activeSelf());
}

TEST(OnSelectSound, NoClickWithSoundsOff) {
  Launched l;
  FocusScene scene(l.f.world());
  l.f.state().soundsOn = false;
  engine::EventSystem::current()->SetSelectedGameObject(scene.buttons[0]);
  l.f.h.Frames(3);
  EXPECT_TRUE(l.f.trace.Of("sfx").empty());
  EXPECT_TRUE(scene.highlights[0]->activeSelf());
}

TEST(HighlightAndColorManagers, TheFirstInstanceSurvivesALaterOneIsSharedWhileItsSceneLives) {
  Launched l;
  auto& first = l.f.world().CreateObject("Highlights");
  auto& h1 = first.AddComponent<game::HighlightManager>();
  auto& c1 = first.AddComponent<game::ColorManager>();
  EXPECT_TRUE(first.persistent());
  EXPECT_EQ(game::HighlightManager::Instance(), &h1);
  EXPECT_EQ(game::ColorManager::Instance(), &c1);
  auto& second = l.f.world().CreateObject("Highlights2");
  auto& h2 = second.AddComponent<game::HighlightManager>();
  auto& c2 = second.AddComponent<game::ColorManager>();
  EXPECT_FALSE(second.persistent());
  EXPECT_EQ(game::HighlightManager::Instance(), &h2);
  EXPECT_EQ(game::ColorManager::Instance(), &c2);
}

TEST(ColorManager, ChangeColorsAppliesTheEntriesOfTheColourIndex) {
  Launched l;
  auto& world = l.f.world();
  auto& o = world.CreateObject("Colors");
  auto& cm = o.AddComponent<game::ColorManager>();
  const engine::Color n0 = engine::Color::Hex(0x112233), n1 = engine::Color::Hex(0x445566);
  const engine::Color h0 = engine::Color::Hex(0x778899), h1 = engine::Color::Hex(0xAABBCC);
  const engine::Color i0 = engine::Color::Hex(0xDDEEFF), i1 = engine::Color::Hex(0x010203);
  cm.ButtonColors = {n0, n1};
  cm.HighlightButtonColors = {h0, h1};
  cm.InsideButtonColors = {i0, i1};
  auto& outer = world.CreateObject("Outer");
  auto& outerButton = outer.AddComponent<engine::Button>();
  auto& outerImage = outer.AddComponent<engine::Image>();
  outerButton.colors.pressedColor = engine::Color::Hex(0x0F0F0F);
  auto& inner = world.CreateObject("Inner");
  auto& innerButton = inner.AddComponent<engine::Button>();
  innerButton.colors.fadeDuration = 0.25f;
  cm.ButtonsToChange = {&outer};
  cm.InsideButtonsToChange = {&innerButton};
  struct Case {
    int index;
    engine::Color normal, highlighted, inside;
  };
  for (const Case& c : {Case{0, n0, h0, i0}, Case{1, n1, h1, i1}}) {
    l.f.state().ColorIndex = c.index;
    cm.ChangeColors();
    EXPECT_EQ(outerImage.color, c.normal);
    EXPECT_EQ(outerButton.colors.normalColor, c.normal);
    EXPECT_EQ(outerButton.colors.highlightedColor, c.highlighted);
    EXPECT_EQ(outerButton.colors.pressedColor, engine::Color::Hex(0x0F0F0F)) << "other entries unchanged";
    EXPECT_EQ(innerButton.colors.normalColor, c.inside);
    EXPECT_EQ(innerButton.colors.highlightedColor, c.highlighted);
    EXPECT_FLOAT_EQ(innerButton.colors.fadeDuration, 0.25f);
  }
  l.f.state().ColorIndex = 7;  // no such entry: a warning, nothing changes
  cm.ChangeColors();
  EXPECT_EQ(outerImage.color, n1);
}

TEST(DesactivateIfMobile, HidesItsObjectWheneverShownOnAMobilePlatform) {
  for (bool mobile : {false, true}) {
    testing_support::HeadlessEngine h(false);
    h.platform().mobile = mobile;
    auto& o = h.world().CreateObject("DesktopHint");
    o.AddComponent<game::DesactivateIfMobile>();
    EXPECT_EQ(o.activeSelf(), !mobile);
    o.SetActive(true);
    EXPECT_EQ(o.activeSelf(), !mobile) << "each time it is shown";
  }
}

}  // namespace
