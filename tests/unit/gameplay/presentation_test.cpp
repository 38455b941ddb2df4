// Music, click sounds, highlights, button colours and mobile-only hiding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "assets/sound_bank.hpp"
#include "core/settings_keys.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/presentation/desactivate_if_mobile.hpp"
#include "gameplay/presentation/on_select_sound.hpp"
#include "support/game_fixture.hpp"

using namespace gameplay_test;

namespace {

// Common start of the tests below: a launched game with its trace recorded and the menu's music
// stopped. The trace is switched on before the launch, so the launch's own lines are in it as
// well.
struct Launched {
  Launched() {
    f.RecordTrace();
    f.Launch();
    audio = game::AudioManager::Instance();
    // The main menu starts the last difficulty's music; these tests start from silence.
    audio->StopMusic();
    // Taken after StopMusic, so that the stop is counted as part of the launch and MusicOps starts
    // out empty.
    menuOps = f.trace.Of("music").size();
  }
  // What happened to the music since the launch.
  std::vector<std::string> MusicOps() {
    std::vector<std::string> ops;
    const auto lines = f.trace.Of("music");
    // Skips the lines of the launch; each later line turns into an operation and its track index,
    // such as "play 2".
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
  // The reload comes after the shake and zoom of the game over, about 150 frames together, so 400
  // leave ample room.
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
  // One new play adds two lines here: track 2 was still running through the ignored calls, so its
  // stop is reported before track 1 starts.
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 2", "stop 2", "play 1"}));
  // By now index 0 is the player that took track 1, so this reads the new track's loop flag and
  // not that of the one fading out.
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
  // Searched right after PauseMusic, while the pause fade still keeps the voice sounding. The
  // half-second limit picks the track that has played for a second over a sound that has only just
  // begun; -1 means that no voice fits.
  const int voice = [&] {
    for (int v = 0; v < 16; ++v)
      if (rec.IsPlaying(v) && rec.PlayheadSeconds(v) > 0.5) return v;
    return -1;
  }();
  ASSERT_GE(voice, 0);
  // Read before another frame runs and compared exactly two seconds later, so the playhead may not
  // move on during the pause fade either.
  const double at = rec.PlayheadSeconds(voice);
  l.f.h.Seconds(2.0);
  EXPECT_DOUBLE_EQ(rec.PlayheadSeconds(voice), at) << "paused";
  l.audio->ResumeMusic();
  l.f.h.Seconds(0.5);
  // The playhead goes on from its old place: paused at 1.0 s, it should stand near 1.5 s now. A
  // restart from the beginning would give about 0.5 s.
  EXPECT_NEAR(rec.PlayheadSeconds(voice), at + 0.5, 0.02);
  l.audio->ResumeMusic();  // not paused any more: nothing
  l.audio->StopMusic();
  l.audio->StopMusic();  // nothing playing: nothing
  // Seven calls, four lines: resuming when nothing is paused and stopping when nothing plays leave
  // no trace.
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 0", "pause 0", "resume 0", "stop 0"}));
}

TEST(AudioManager, ClickPlaysOnlyWithSoundsOn) {
  Launched l;
  l.audio->PlaySoundFX_Click();
  l.f.state().soundsOn = false;
  l.audio->PlaySoundFX_Click();
  const auto sfx = l.f.trace.Of("sfx");
  // Two clicks were asked for, but the one with sounds off must not even reach the trace.
  ASSERT_EQ(sfx.size(), 1u);
  EXPECT_EQ(sfx[0]["clip"], "FX_Click");
}

// --- fades ---------------------------------------------------------------------

// How loud a music player is heard now (0 to 1 of its volume).
double Heard(Launched& l, const engine::AudioSource* s) {
  // A null player, or one without a voice (an id below 0), counts as silence, so the recorder is
  // never asked about a voice that does not exist.
  return s && s->voiceId() >= 0 ? l.f.h.platform().recorder().HeardGain(s->voiceId()) : 0.0;
}

// Real seconds since the launch, as the sound's fades count them.
double Clock(GameFixture& f) { return f.h.engine().time().unscaledTime; }

// Frames until `done`, at most `seconds` of them; how long it took.
double SecondsUntil(Launched& l, const std::function<bool()>& done, double seconds) {
  const double from = Clock(l.f);
  while (!done() && Clock(l.f) - from < seconds) l.f.h.Frame();
  // If the condition never comes true, the loop gives up and this is the limit or slightly more,
  // so the caller gets a number to compare and the test does not hang. A condition that holds at
  // the start gives 0.
  return Clock(l.f) - from;
}

TEST(AudioManager, ANewTrackRisesOnOnePlayerWhileTheLastFadesOnTheOther) {
  Launched l;
  l.f.h.Seconds(2.0);  // the menu's track has faded out
  l.audio->PlayMusic(0, true);
  // Kept as a pointer because a track change swaps the entries of MusicSources: this player is
  // found at index 1 after the next PlayMusic.
  engine::AudioSource* first = l.audio->MusicSources[0];
  // No frame has run since PlayMusic, so this is the gain at the very start of the rise.
  EXPECT_LT(Heard(l, first), 0.05) << "from silence it rises";
  const double rise = SecondsUntil(
      l, [&] { return Heard(l, first) > 0.99; }, 5.0);
  EXPECT_NEAR(rise, game::AudioManager::kRiseFromSilence, 0.1);

  l.audio->PlayMusic(1, true);
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 0", "stop 0", "play 1"})) << "reported as before";
  engine::AudioSource* now = l.audio->MusicSources[0];
  engine::AudioSource* before = l.audio->MusicSources[1];
  ASSERT_NE(now, first) << "the new track is on the other player";
  EXPECT_EQ(before, first);
  EXPECT_EQ(now->clip, game::SoundBank::Get().Music(1)) << "and that one is first now";
  EXPECT_FALSE(before->isPlaying()) << "the last track is stopped as far as the game can tell";
  // outAt and inAt stay at -1 until their gain first crosses its threshold, so each keeps only the
  // first such moment. peakSum keeps the loudest frame of both players together: gains of 0.4 and
  // 0.6 add up to 1.0, whereas two tracks at full gain would give 2.0.
  double peakSum = 0.0, outAt = -1.0, inAt = -1.0;
  const double changed = Clock(l.f);
  while (Clock(l.f) - changed < 1.5) {
    l.f.h.Frame();
    const double t = Clock(l.f) - changed;
    const double out = Heard(l, before), in = Heard(l, now);
    peakSum = std::max(peakSum, out + in);
    if (outAt < 0 && out < 0.01) outAt = t;
    if (inAt < 0 && in > 0.99) inAt = t;
  }
  EXPECT_LE(peakSum, 1.0 + 1e-6) << "together never louder than one track";
  EXPECT_NEAR(outAt, game::AudioManager::kCrossfade, 0.1);
  EXPECT_NEAR(inAt, game::AudioManager::kCrossfade, 0.1);

  // Changed again before the last fade is over: the quieter player takes the new track.
  l.audio->PlayMusic(2, true);
  l.f.h.Frames(6);
  // Both players are busy at this point, one rising with track 2 and one still falling. The new
  // track has to take over one of them and must again end up at index 0.
  l.audio->PlayMusic(0, true);
  EXPECT_EQ(l.audio->MusicSources[0]->clip, game::SoundBank::Get().Music(0));
  EXPECT_TRUE(l.audio->MusicSources[0]->isPlaying());
  EXPECT_FALSE(l.audio->MusicSources[1]->isPlaying());
}

TEST(AudioManager, PauseFadesTheMusicDownAndResumeBringsItBack) {
  Launched l;
  l.audio->PlayMusic(2, true);
  l.f.h.Seconds(2.0);
  engine::AudioSource* music = l.audio->MusicSources[0];
  l.audio->PauseMusic();
  // What the game is told and what is heard part ways here: the player reports the pause in the
  // same call, while its voice fades over the following frames.
  EXPECT_TRUE(music->isPaused()) << "paused at once";
  EXPECT_GT(Heard(l, music), 0.9) << "but heard fading";
  EXPECT_NEAR(SecondsUntil(
                  l, [&] { return Heard(l, music) < 0.01; }, 2.0),
              game::AudioManager::kPauseFade, 0.1);
  l.f.h.Seconds(1.0);
  // Exactly zero, not merely under the 0.01 used for the timing above: the fade has to reach its
  // end and stay there while the pause lasts.
  EXPECT_EQ(Heard(l, music), 0.0);
  l.audio->ResumeMusic();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(SecondsUntil(
                  l, [&] { return Heard(l, music) > 0.99; }, 2.0),
              game::AudioManager::kResumeFade, 0.1);
  EXPECT_EQ(l.MusicOps(), (std::vector<std::string>{"play 2", "pause 2", "resume 2"}));
}

// A run ends: its music fades out under the miss, the results card rings its sting (or the
// reward, for a new best) and only then does the track rise again. Without sound effects there
// is nothing to wait for.
struct EndOfRun {
  const char* name;
  // Chooses the stored best score: 0, which the run's 3 points beat, or 50, which the short run
  // stays under.
  bool newBest;
  bool soundsOn;
  const char* sting;  // nullptr: none
};

TEST(AudioManager, AFailFadesTheRunsMusicAndTheResultsMusicRisesAfterTheSting) {
  const EndOfRun cases[] = {{"short of the best", false, true, "FX_Results"},
                            {"a new best", true, true, "FX_Reward"},
                            {"sound effects off", false, false, nullptr}};
  for (const EndOfRun& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture f;
    f.RecordTrace();
    f.Launch([&](game::GlobalVars& g) {
      g.soundsOn = c.soundsOn;
      f.h.engine().store().SetInt(game::keys::kBestScore, c.newBest ? 0 : 50);
    });
    f.StartRunning();
    f.h.Seconds(1.0);
    game::AudioManager* audio = game::AudioManager::Instance();
    // Held by pointer, since the results' track may start on the other player; index 0 is read
    // again for that one further down.
    engine::AudioSource* run = audio->MusicSources[0];
    auto& rec = f.h.platform().recorder();
    // The fade has to start from full gain, otherwise its measured length would not be comparable
    // with kStopFade.
    ASSERT_GT(rec.HeardGain(run->voiceId()), 0.99);
    // Has to come before DOGameOver, which ends the run with the points it finds at that moment.
    if (c.newBest) f.gm()->m_point = 3;
    f.gm()->DOGameOver();
    EXPECT_FALSE(run->isPlaying());
    std::vector<double> out;
    const double failedAt = Clock(f);
    double silentAt = -1.0;
    // The frame limit ends the loop if the scene never reloads; the assertion after it then
    // reports that.
    while (f.sceneLoads() < 2 && out.size() < 400) {
      f.h.Frame();
      out.push_back(rec.HeardGain(run->voiceId()));
      if (silentAt < 0 && out.back() == 0.0) silentAt = Clock(f) - failedAt;
    }
    ASSERT_EQ(f.sceneLoads(), 2);
    // Index 3 is the fourth frame after the fail, early enough to tell a gradual fade from an
    // instant stop.
    EXPECT_GT(out.at(3), 0.7) << "a fade, not a cut";
    // Read from back to front the gains must not fall, so in playing order they never rise: once
    // the fade has begun, this voice does not get louder again before the reload.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
    EXPECT_NEAR(silentAt, game::AudioManager::kStopFade, 0.1);

    // The results: the sting first, then the track.
    const auto sfx = f.trace.Of("sfx");
    const auto music = f.trace.Of("music");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back()["op"], "play");
    bool stung = false;
    // Frame numbers separate a sting of the results from the sounds of the run: it counts only
    // from the frame of the last music line on, which is the start of the results' track.
    for (const auto& l : sfx) stung = stung || (c.sting && l["clip"] == c.sting && l["frame"] >= music.back()["frame"]);
    if (c.sting) {
      EXPECT_TRUE(stung) << c.sting << " rings on the results";
    } else {
      // The empty check has to come first, as back() on an empty list is undefined.
      EXPECT_TRUE(sfx.empty() || sfx.back()["clip"] != "FX_Results");
    }
    engine::AudioSource* results = audio->MusicSources[0];
    // The expected wait is the sting's own length scaled by kStingHeard, so it follows the sound
    // when that is replaced. Without a sting it is 0 and the track should rise at once.
    const double wait =
        c.sting ? game::SoundBank::Get().Effect(c.sting)->Seconds() * game::AudioManager::kStingHeard : 0.0;
    double risingAt = -1.0, fullAt = -1.0;
    // Time zero is the end of the frame in which the second scene load was first seen, not the
    // moment of the fail.
    const double up = Clock(f);
    while (Clock(f) - up < 6.0 && fullAt < 0) {
      const double t = Clock(f) - up;
      // Read before the next frame runs, so the state at time zero is sampled too.
      const double g = rec.HeardGain(results->voiceId());
      if (risingAt < 0 && g > 0.01) risingAt = t;
      if (fullAt < 0 && g > 0.99) fullAt = t;
      f.h.Frame();
    }
    // A track that never rises leaves risingAt at -1, which is at least 1 away from any wait, so
    // it fails here as well.
    EXPECT_NEAR(risingAt, wait, 0.12) << "the track waits for the sting";
    EXPECT_NEAR(fullAt - risingAt, game::AudioManager::kRiseFromSilence, 0.2);
  }
}

// --- clicks ----------------------------------------------------------------------

TEST(AudioManager, EveryMenuPressClicksOnce) {
  Launched l;
  const std::size_t from = l.f.trace.Of("sfx").size();
  // Opening and closing screens, a settings row whose handler clicks itself, a language.
  for (const char* button : {"Settings", "Music", "Music", "Languages", "LanguageGerman"}) {
    SCOPED_TRACE(button);
    // Counted anew for each press, so a button that clicks once by itself and once through its
    // handler fails under its own name.
    const std::size_t before = l.f.trace.Of("sfx").size();
    ASSERT_TRUE(l.f.PressButton(button));
    const auto sfx = l.f.trace.Of("sfx");
    ASSERT_EQ(sfx.size(), before + 1);
    EXPECT_EQ(sfx.back()["clip"], "FX_Click");
  }
  EXPECT_EQ(l.f.trace.Of("sfx").size(), from + 5);
}

TEST(AudioManager, TheTapThatStartsTheRunDoesNotClick) {
  Launched l;
  l.f.StartRun();
  ASSERT_TRUE(l.f.RunUntil([&] { return l.f.gm()->landed(); }, 300));
  // Taken after the landing, so sounds from the menu and the start drop do not count.
  const std::size_t before = l.f.trace.Of("sfx").size();
  l.f.TapTutorial();
  // The tap may well set off other sounds; only the click is ruled out among the lines added
  // since.
  for (std::size_t i = before; i < l.f.trace.Of("sfx").size(); ++i)
    EXPECT_NE(l.f.trace.Of("sfx")[i]["clip"], "FX_Click");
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
      // Hidden from the start, so a highlight found active later was switched on by the focus or
      // by the test itself.
      highlight.SetActive(false);
      auto& sound = button.AddComponent<game::OnSelectSound>();
      sound.ButtonHighlight = &highlight;
      buttons[i] = &button;
      highlights[i] = &highlight;
      // Both highlights are listed with the one manager, as the tests expect focus on one button
      // to hide the highlight of the other.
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
  // Switched on by hand, as if the other button had been focused before. Selecting button 0 must
  // hide it within the call, since no frame runs before the checks.
  scene.highlights[1]->SetActive(true);
  events->SetSelectedGameObject(scene.buttons[0]);
  EXPECT_TRUE(scene.highlights[0]->activeSelf());
  EXPECT_FALSE(scene.highlights[1]->activeSelf()) << "only one highlight shows";
  // Leaves time for the re-focus, which comes a frame after the selection; the click count below
  // is only meaningful once it has happened.
  l.f.h.Frames(3);
  EXPECT_EQ(events->currentSelectedGameObject(), scene.buttons[0]) << "re-focused";
  EXPECT_EQ(l.f.trace.Of("sfx").size(), 1u) << "one click although focused twice";
  // The flag must be down again once the re-focus is over.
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
  // Sounds off silences the click only; the highlight still follows the focus.
  EXPECT_TRUE(scene.highlights[0]->activeSelf());
}

TEST(HighlightAndColorManagers, TheFirstInstanceSurvivesALaterOneIsSharedWhileItsSceneLives) {
  Launched l;
  auto& first = l.f.world().CreateObject("Highlights");
  auto& h1 = first.AddComponent<game::HighlightManager>();
  auto& c1 = first.AddComponent<game::ColorManager>();
  // Adding its managers made the first object persistent. The second object below gets the same
  // components and must stay non-persistent.
  EXPECT_TRUE(first.persistent());
  EXPECT_EQ(game::HighlightManager::Instance(), &h1);
  EXPECT_EQ(game::ColorManager::Instance(), &c1);
  auto& second = l.f.world().CreateObject("Highlights2");
  auto& h2 = second.AddComponent<game::HighlightManager>();
  auto& c2 = second.AddComponent<game::ColorManager>();
  EXPECT_FALSE(second.persistent());
  // The later instance answers although the first one still exists.
  EXPECT_EQ(game::HighlightManager::Instance(), &h2);
  EXPECT_EQ(game::ColorManager::Instance(), &c2);
}

TEST(ColorManager, ChangeColorsAppliesTheEntriesOfTheColourIndex) {
  Launched l;
  auto& world = l.f.world();
  auto& o = world.CreateObject("Colors");
  auto& cm = o.AddComponent<game::ColorManager>();
  // All six colours differ, so a value taken from the wrong list or the wrong index cannot pass
  // unnoticed.
  const engine::Color n0 = engine::Color::Hex(0x112233), n1 = engine::Color::Hex(0x445566);
  const engine::Color h0 = engine::Color::Hex(0x778899), h1 = engine::Color::Hex(0xAABBCC);
  const engine::Color i0 = engine::Color::Hex(0xDDEEFF), i1 = engine::Color::Hex(0x010203);
  cm.ButtonColors = {n0, n1};
  cm.HighlightButtonColors = {h0, h1};
  cm.InsideButtonColors = {i0, i1};
  auto& outer = world.CreateObject("Outer");
  auto& outerButton = outer.AddComponent<engine::Button>();
  auto& outerImage = outer.AddComponent<engine::Image>();
  // A recognisable value set beforehand, like the fade duration of the inner button, to show that
  // ChangeColors leaves the other button settings as they were.
  outerButton.colors.pressedColor = engine::Color::Hex(0x0F0F0F);
  auto& inner = world.CreateObject("Inner");
  auto& innerButton = inner.AddComponent<engine::Button>();
  innerButton.colors.fadeDuration = 0.25f;
  // This list takes whole objects, and both the Button and the Image on them are coloured; the
  // inside list takes the Button itself.
  cm.ButtonsToChange = {&outer};
  cm.InsideButtonsToChange = {&innerButton};
  struct Case {
    int index;
    engine::Color normal, highlighted, inside;
  };
  // One index picks from all three lists: index 1 gives n1, h1 and i1. The highlight colour is
  // shared by the outer and the inner button.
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
  // n1 was left by the last valid index, 1; each list has two entries, so 7 lies outside them.
  EXPECT_EQ(outerImage.color, n1);
}

TEST(DesactivateIfMobile, HidesItsObjectWheneverShownOnAMobilePlatform) {
  for (bool mobile : {false, true}) {
    testing_support::HeadlessEngine h(false);
    // Set before the component is added, because the object must already be hidden right after
    // that, without a frame in between.
    h.platform().mobile = mobile;
    auto& o = h.world().CreateObject("DesktopHint");
    o.AddComponent<game::DesactivateIfMobile>();
    EXPECT_EQ(o.activeSelf(), !mobile);
    // On a mobile platform this is undone within the call itself: no frame runs before the check.
    o.SetActive(true);
    EXPECT_EQ(o.activeSelf(), !mobile) << "each time it is shown";
  }
}

}  // namespace
