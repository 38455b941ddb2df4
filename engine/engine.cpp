#include "engine/engine.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace detail {
double ScaledNow() { return Engine::Current().time().time; }
double RealNow() { return Engine::Current().time().unscaledTime; }
int FrameNow() { return Engine::Current().time().frameCount; }
}  // namespace detail

Engine::Engine(Platform& platform, std::unique_ptr<SettingsStore> store)
    : platform_(platform), store_(store ? std::move(store) : std::make_unique<SettingsStore>()) {
  assert(!current_ && "one engine at a time");
  current_ = this;
  world_.onObjectRemoved = [this](GameObject& o) {
    tweens_.KillLinkedTo(o);
    triggers_.Forget(o);
    EventSystem::ForgetEverywhere(o);
  };
  world_.onComponentRemoved = [this](Component& c) { routines_.StopOwnedBy(&c); };
}

Engine::~Engine() {
  routines_.StopAll();
  tweens_.KillAll(false);
  world_.Clear();
  if (current_ == this) current_ = nullptr;
}

void Engine::ReopenStore(const std::function<void()>& whileClosed) {
  const std::filesystem::path file = store_->file();
  store_.reset();  // closes the file before it is opened again
  if (whileClosed) whileClosed();
  store_ = file.empty() ? std::make_unique<SettingsStore>() : std::make_unique<SettingsStore>(file.parent_path());
}

void Engine::AddService(FrameService* service) {
  if (std::find(services_.begin(), services_.end(), service) == services_.end()) services_.push_back(service);
}

void Engine::RemoveService(FrameService* service) { std::erase(services_, service); }

void Engine::ApplySceneLoad(int index) {
  // Routines and tweens of the removed objects end with them; persistent ones go on.
  world_.UnloadScene();
  clock_.timeSinceLevelLoad = 0.0;
  // The scene's line comes before anything its objects do as they wake (store writes,
  // reports, music, texts), so a trace split by scene gives them to their own scene.
  if (Trace::Enabled()) {
    Trace::Fields f;
    f["name"] = scenes_.NameOf(index);
    Trace::Emit("scene", f);
  }
  scenes_.Build(index, world_);
  if (onSceneLoaded) onSceneLoaded(scenes_.NameOf(index), index);
}

void Engine::RunFrame() {
  const bool hurried = clock_.hurry;
  clock_.hurry = false;
  const double real = platform_.BeginFrame(clock_.TargetFrameTime(), hurried);
  if (!clock_.fixedSteps) {
    Step(real, true, hurried, true);
    return;
  }
  // Fixed steps: every step is one period of game time, whatever the frame took, so a run
  // plays the same frame by frame on any machine. Frames land a little either side of their
  // period; what they are owed or ahead is carried, and a frame that is a period or more
  // behind (a stall, a still screen's longer wait) catches up with extra steps drawn once.
  const double step = clock_.TargetFrameTime();
  owed_ = std::clamp(owed_ + real - step, -step, kMostCatchUpSteps * step);
  int extra = 0;
  while (owed_ + 1e-9 >= step && extra < kMostCatchUpSteps) {
    owed_ -= step;
    ++extra;
  }
  for (int i = 0; i <= extra; ++i) Step(step, i == 0, hurried, i == extra);
}

void Engine::RunUndrawnSteps(int steps) {
  const double step = clock_.TargetFrameTime();
  for (int i = 0; i < steps && !quitRequested(); ++i) Step(step, i == 0, false, false);
  // The real time these took is not owed to the game clock.
  owed_ = 0.0;
}

void Engine::Step(double delta, bool pollInput, bool hurried, bool drawn) {
  clock_.Advance(delta);
  Trace::SetClock(clock_.frameCount, clock_.unscaledTime);
  input_.BeginFrame();
  actions_.Clear();
  // A catch-up step has no new input: what is held stays held.
  if (pollInput) platform_.PollInput(input_);
  // What the store's writer read or merged meanwhile reaches the game at a frame's start.
  store_->Poll();

  const auto pending = scenes_.TakePending();
  if (pending) ApplySceneLoad(*pending);

  world_.FlushPending();
  world_.RunStarts();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnFrame();
  if (onInputReady) onInputReady(input_);
  actions_.Map(input_, platform_.IsMobile());
  world_.RunUpdates();
  routines_.Tick();
  tweens_.Tick(clock_.deltaTime, clock_.unscaledDeltaTime);
  triggers_.Tick(world_);
  world_.FlushPending();
  TraceTextChanges(world_);
  world_.RemovePending();
  // A hurried frame moves the game on without showing it, unless a period has passed since the
  // last frame drawn or a scene has just been built (its first look is not held back).
  const double sinceDrawn = clock_.unscaledTime - lastDrawnAt_;
  if (drawn && (!hurried || pending || sinceDrawn >= clock_.TargetFrameTime() - kDrawSlack)) {
    const auto renderStarted = std::chrono::steady_clock::now();
    platform_.Render(world_);
    // A picture is up from when it was shown, not from when its frame began: after a long
    // frame (the first one, which builds the driver's programs) the next period starts at its
    // end, and the loading's next steps are not drawn at once for nobody to see. A platform
    // that draws nothing keeps its clock's own time.
    const double renderSeconds =
        platform_.Draws() ? std::chrono::duration<double>(std::chrono::steady_clock::now() - renderStarted).count()
                          : 0.0;
    lastDrawnAt_ = clock_.unscaledTime + renderSeconds;
  } else {
    platform_.SkipRender();
  }
}

}  // namespace engine
