/*
 * Owns suspended coroutine frames and resumes them against the game clock. Start takes over a
 * routine's handle and runs it to its first wait; each Tick then resumes those whose wait,
 * recorded in the promise, has ended. Stopping only marks entries dead, and Compact destroys their
 * frames once running_ is back to zero.
 */
#include "engine/routine/routines.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"

namespace engine {

// Returning normally sends the coroutine to its final suspend, so Resume finds it done and drops
// it like one that finished.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine failed: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine failed");
  }
}

Routines::~Routines() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle Routines::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  entries_.push_back({h, owner, id, false});
  // Like the platform engines: the routine runs now, up to its first wait.
  Resume(entries_.back());
  return RoutineHandle{id};
}

void Routines::Resume(Entry& e) {
  Routine::Handle h = e.handle;  // not const: some libraries' resume() is not
  h.promise().kind = Routine::WaitKind::None;
  ++running_;
  h.resume();
  --running_;
  // `e` may have moved if the routine started others; find it again by handle.
  if (h.done()) {
    for (auto& x : entries_)
      if (x.handle == h) x.dead = true;
  }
  if (running_ == 0) Compact();
}

bool Routines::Ready(const Entry& e) const {
  const auto& p = e.handle.promise();
  switch (p.kind) {
    case Routine::WaitKind::None: return true;
    case Routine::WaitKind::Frame: return clock_.frameCount > p.frame;
    // The small slack keeps floating-point rounding from costing a wait one more frame.
    case Routine::WaitKind::Scaled: return clock_.time + 1e-9 >= p.wakeAt;
    case Routine::WaitKind::Real: return clock_.unscaledTime + 1e-9 >= p.wakeAt;
    case Routine::WaitKind::Until: return p.until && p.until();
  }
  return true;
}

void Routines::Tick() {
  // Entries added during the loop lie past n, so a routine started by another here is not resumed
  // again in the same Tick.
  const std::size_t n = entries_.size();
  // Held above zero for the whole loop, so the Compact in Resume cannot shift entries under the
  // index.
  ++running_;
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    if (entries_[i].dead || entries_[i].handle.done()) {
      entries_[i].dead = true;
      continue;
    }
    if (!Ready(entries_[i])) continue;
    Resume(entries_[i]);
  }
  --running_;
  Compact();
}

// A routine may stop itself: it runs on to its next wait, and its frame is destroyed after the
// outermost Resume or Tick.
void Routines::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e.id == handle.id) e.dead = true;
  if (running_ == 0) Compact();
}

void Routines::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.dead = true;
  if (running_ == 0) Compact();
}

void Routines::StopAll() {
  for (auto& e : entries_) e.dead = true;
  if (running_ == 0) Compact();
}

std::size_t Routines::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void Routines::Compact() {
  // Destroying a frame that is on the stack would be fatal; only compact when none runs.
  if (running_ != 0) return;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.dead) return false;
    if (e.handle) e.handle.destroy();
    return true;
  });
  entries_.erase(it, entries_.end());
}

}  // namespace engine
