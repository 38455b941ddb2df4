#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// Sound recorded instead of played: which voice plays what, and for how long.
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Event {
    std::string op;  // play, stop, pause, resume, oneshot
    int voice;
    std::string clip;
    double fade = 0;  // seconds the change is heard fading over (0: at once)
  };
  explicit RecordingAudioDevice(const double* clockSeconds) : clock_(clockSeconds) {}
  int CreateVoice() override;
  void ReleaseVoice(int voice) override;
  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  bool IsPlaying(int voice) const override;
  void PlayOneShot(const AudioClip& clip, float volume) override;
  void PlayFadingIn(int voice, const AudioClip& clip, bool loop, float volume, float seconds,
                    float delaySeconds) override;
  void FadeOutAndStop(int voice, float seconds) override;
  void FadeOutAndPause(int voice, float seconds) override;
  void ResumeFadingIn(int voice, float seconds) override;

  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Position inside the voice's clip, in seconds (what a listener would be hearing now).
  double PlayheadSeconds(int voice) const;
  // How loud the voice is heard now, 0 to 1 of its volume: its fades followed, 0 once silent
  // (a voice stopped or paused with a fade is heard until its fade is over).
  double HeardGain(int voice) const;

 private:
  struct Voice {
    bool inUse = false, playing = false, paused = false, loop = false;
    double startedAt = 0, pausedAt = 0, length = 0;
    std::string clip;
    // The gain's last fade: from, to, when it starts and how long it lasts.
    double gainFrom = 1, gainTo = 1, fadeAt = 0, fadeLength = 0;
    double tailUntil = -1;  // stopped, but heard fading until then
  };
  double GainOf(const Voice& v) const;
  void FadeGain(Voice& v, double from, double to, double seconds, double delaySeconds);
  Voice* Find(int voice);
  const double* clock_;
  std::vector<Voice> voices_;
  std::vector<Event> events_;
};

// No window: frames advance by exactly the target frame time, input comes from a script. With
// `paceWhileWorkPending`, a frame takes at least its real time while outside work (a download,
// a decode) is pending, as a real frame would, and otherwise runs as fast as it can be made.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  const char* Name() const override { return "headless"; }
  bool IsMobile() const override { return mobile; }
  double BeginFrame(double targetFrameTime, bool hurried) override;
  void PollInput(InputState& input) override;
  void Render(World&) override {}
  bool Draws() const override { return draws; }
  AudioDevice& Audio() override { return audioDevice ? *audioDevice : audio_; }
  bool OpenURL(const std::string& url) override;
  void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
  Vec2 DisplaySize() const override { return displaySize; }
  std::shared_ptr<Picture> DecodePicture(std::span<const std::uint8_t> bytes) override;

  // Scripted input: applied to the next frame.
  void QueueInput(std::function<void(InputState&)> edit) { queued_.push_back(std::move(edit)); }
  RecordingAudioDevice& recorder() { return audio_; }

  // Another device in place of the recorder (a test that listens through SDL's disk driver).
  AudioDevice* audioDevice = nullptr;
  bool paceWhileWorkPending = false;
  bool mobile = false;
  bool keepScreenOn = false;
  // Nothing is drawn here, but tests read the look the scene would be drawn with; the runner,
  // where nobody does, turns this off (set it before the engine runs a frame).
  bool draws = true;
  Vec2 displaySize{1080.0f, 1920.0f};
  std::vector<std::string> openedUrls;
  // Picture decoding is the real platform's; the runner hands it in.
  std::function<std::shared_ptr<Picture>(std::span<const std::uint8_t>)> decoder;

 private:
  double now_ = 0.0;
  std::chrono::steady_clock::time_point lastFrameStart_ = std::chrono::steady_clock::now();
  RecordingAudioDevice audio_{&now_};
  std::deque<std::function<void(InputState&)>> queued_;
  bool mouseSeen_ = false;
};

}  // namespace engine
