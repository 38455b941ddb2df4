/*
 * Queues finished runs and reads of the best run, and works through them in order on one
 * background thread. Callers only touch the queue, under the mutex, while the worker does the file
 * work with the mutex released. The destructor lets the queue drain before it joins the thread.
 */
#include "replay/run_keeper.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "util/whole_file.hpp"

namespace game {
namespace {

bool SafeName(const std::string& mode) {
  return !mode.empty() && mode.size() <= 32 &&
         std::all_of(mode.begin(), mode.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// The thread starts here and uses the mutex, queue and flags at once, so worker_ has to stay the
// last member declared.
RunKeeper::RunKeeper(std::filesystem::path folder) : folder_(std::move(folder)), worker_([this] { Work(); }) {}

RunKeeper::~RunKeeper() {
  {
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::filesystem::path RunKeeper::LastFile(const std::filesystem::path& folder, const std::string& mode) {
  return folder / ("last-" + mode + ".replay");
}

std::filesystem::path RunKeeper::BestFile(const std::filesystem::path& folder, const std::string& mode) {
  return folder / ("best-" + mode + ".replay");
}

bool RunKeeper::Keep(const std::string& mode, Recording recording, int score) {
  if (!SafeName(mode)) return false;
  {
    std::lock_guard lock(mutex_);
    // Bounded: a disk that cannot keep up loses the oldest runs, never the newest.
    if (queue_.size() >= kMostQueued) queue_.pop_front();
    queue_.push_back(Job{mode, std::move(recording), score, nullptr});
  }
  wake_.notify_one();
  return true;
}

bool RunKeeper::ReadBest(const std::string& mode, std::function<void(Recording)> then) {
  if (!SafeName(mode) || !then) return false;
  {
    std::lock_guard lock(mutex_);
    // Reads share the bound with runs: a read pushed out of the queue never calls its callback.
    if (queue_.size() >= kMostQueued) queue_.pop_front();
    queue_.push_back(Job{mode, Recording{}, 0, std::move(then)});
  }
  wake_.notify_one();
  return true;
}

bool RunKeeper::Flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, since Work takes a job out before writing it; busy_ covers that
  // job.
  return done_.wait_for(lock, limit, [this] { return queue_.empty() && !busy_; });
}

void RunKeeper::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // The wait also ends on stop_, but only an empty queue ends the thread, so jobs queued before
    // the stop are still done.
    if (queue_.empty()) return;  // stopping, nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked while the disk works, so Keep and ReadBest do not wait for a write. The job was
    // moved out, so nobody else touches it.
    lock.unlock();
    Write(job);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

void RunKeeper::Write(const Job& job) {
  if (job.read) {
    Recording best;
    std::string why;
    if (ReadRecording(BestFile(folder_, job.mode).string(), best, why) && !best.runs.empty()) job.read(std::move(best));
    return;
  }
  const std::string text = RecordingJson(job.recording);
  if (text.size() > kMostBytes) {
    engine::Log::Info("The " + job.mode + " run is not kept for replay: its session is longer than a replay keeps");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string error;
  if (!WriteWholeFile(LastFile(folder_, job.mode).string(), text, error)) {
    engine::Log::Warning("The last run could not be kept: " + error);
    return;
  }
  // The best so far is the file's own score; a file that is missing or not one the game wrote
  // gives way to this run.
  Recording best;
  std::string why;
  const bool haveBest = ReadRecording(BestFile(folder_, job.mode).string(), best, why) && !best.runs.empty();
  // Runs without a path all count as day -1, so they compete on score alone.
  const auto dayOf = [](const Recording& r) {
    return r.runs.empty() || !r.runs.back().path ? -1 : r.runs.back().path->day;
  };
  // On the same day a best of 40 stays against a new 40 or 39 and gives way to 41. A best of 40
  // from day 12 gives way to a 10 from day 13.
  if (haveBest && dayOf(best) == dayOf(job.recording) && best.runs.back().score >= job.score) return;
  if (!WriteWholeFile(BestFile(folder_, job.mode).string(), text, error))
    engine::Log::Warning("The best run could not be kept: " + error);
}

}  // namespace game
