#include "assets/sound_bank.hpp"

#include <chrono>
#include <future>
#include <mutex>

#include "assets/music_tracks.hpp"
#include "assets/sound_effects.hpp"

namespace game {

using Clip = std::shared_ptr<const engine::AudioClip>;

// One clip, made once: by a worker when prepared, otherwise by whoever asks first. Each clip
// has its own generator, so making clips side by side gives the same samples as one by one.
class SoundBank::Slot {
 public:
  using Maker = engine::AudioClip (*)();
  Slot(std::string_view name, Maker make) : name_(name), make_(make) {}

  std::string_view name() const { return name_; }

  void Prepare() {
    std::lock_guard lock(mutex_);
    if (!made_.valid()) made_ = std::async(std::launch::async, Make, make_).share();
  }

  Clip Get() {
    std::shared_future<Clip> made;
    {
      std::lock_guard lock(mutex_);
      if (!made_.valid()) made_ = std::async(std::launch::deferred, Make, make_).share();
      made = made_;
    }
    return made.get();
  }

  bool Ready() {
    std::lock_guard lock(mutex_);
    return made_.valid() && made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

 private:
  static Clip Make(Maker make) { return std::make_shared<const engine::AudioClip>(make()); }

  std::string_view name_;
  Maker make_;
  std::mutex mutex_;
  std::shared_future<Clip> made_;
};

SoundBank::SoundBank() {
  // In the order of the difficulty values, then the effects.
  music_.push_back(std::make_unique<Slot>("Music_Easy", &music::Easy));
  music_.push_back(std::make_unique<Slot>("Music_Extreme", &music::Extreme));
  music_.push_back(std::make_unique<Slot>("Music_Normal", &music::Normal));
  effects_.push_back(std::make_unique<Slot>("FX_Start", &effects::Start));
  effects_.push_back(std::make_unique<Slot>("FX_DoorOK", &effects::DoorOk));
  effects_.push_back(std::make_unique<Slot>("FX_DoorMiss", &effects::DoorMiss));
  effects_.push_back(std::make_unique<Slot>("FX_Reward", &effects::Reward));
  effects_.push_back(std::make_unique<Slot>("FX_NewCharacter", &effects::NewCharacter));
  effects_.push_back(std::make_unique<Slot>("FX_Click", &effects::Click));
}

// A clip still being made on a worker is waited for when its slot goes (std::async's rule).
SoundBank::~SoundBank() = default;

const SoundBank& SoundBank::Get() {
  static const SoundBank bank;
  return bank;
}

std::unique_ptr<SoundBank> SoundBank::Synthesize() {
  auto bank = std::make_unique<SoundBank>();
  for (int i = 0; i < bank->MusicCount(); ++i) bank->PrepareMusic(i);
  bank->PrepareEffects();
  for (int i = 0; i < bank->MusicCount(); ++i) bank->Music(i);
  bank->Effects();
  return bank;
}

int SoundBank::MusicCount() const { return static_cast<int>(music_.size()); }

Clip SoundBank::Music(int index) const {
  if (index < 0 || index >= MusicCount()) return nullptr;
  return music_[static_cast<std::size_t>(index)]->Get();
}

Clip SoundBank::Effect(std::string_view name) const {
  for (const auto& slot : effects_)
    if (slot->name() == name) return slot->Get();
  return nullptr;
}

std::vector<Clip> SoundBank::Effects() const {
  std::vector<Clip> out;
  for (const auto& slot : effects_) out.push_back(slot->Get());
  return out;
}

void SoundBank::PrepareMusic(int index) const {
  if (index >= 0 && index < MusicCount()) music_[static_cast<std::size_t>(index)]->Prepare();
}

void SoundBank::PrepareEffects() const {
  for (const auto& slot : effects_) slot->Prepare();
}

bool SoundBank::MusicReady(int index) const {
  return index >= 0 && index < MusicCount() && music_[static_cast<std::size_t>(index)]->Ready();
}

}  // namespace game
