#pragma once
#include <cstdint>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/time/game_clock.hpp"

namespace engine {

// Runs timed routines: each starts at once up to its first wait, then resumes in the frame
// its wait ends. A routine ends with its owner component.
class Routines {
 public:
  explicit Routines(const GameClock& clock) : clock_(clock) {}
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;
  ~Routines();

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component* owner);
  void StopAll();
  void Tick();
  std::size_t Count() const;
  const GameClock& clock() const { return clock_; }

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    std::uint64_t id;
    bool dead;
  };
  bool Ready(const Entry& e) const;
  void Resume(Entry& e);
  void Compact();

  const GameClock& clock_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int running_ = 0;
};

}  // namespace engine
