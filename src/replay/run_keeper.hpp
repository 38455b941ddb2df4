#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "replay/recording.hpp"

namespace game {

// Keeps the last and the best recorded run of each way of playing (the difficulties, by their
// names in lower case) in a folder of their own, `replays/` in the data folder, as
// last-normal.replay and best-normal.replay: the file a player attaches to a bug report, or
// plays with `shapegate --replay`. The files are written on a thread of its own (the frame
// never waits for the disk), each as a whole file renamed over the old one. A session too long
// to keep in kMostBytes is not kept. Names come from the game's own table, never from outside
// input; anything but a-z in one is refused.
class RunKeeper {
 public:
  explicit RunKeeper(std::filesystem::path folder);
  ~RunKeeper();  // writes what is queued, then stops
  RunKeeper(const RunKeeper&) = delete;
  RunKeeper& operator=(const RunKeeper&) = delete;

  // A run of `mode` has ended with `score`; its recording is the session up to its end.
  // Returns false (and keeps nothing) for a name that is not a-z only.
  // A run's recording with a figure path (a daily run) is the best of its path's day: a best
  // file of another day gives way to it whatever its score.
  bool Keep(const std::string& mode, Recording recording, int score);
  // Reads the best run kept for `mode` on the keeper's thread and hands it to `then` there
  // (nothing when there is none or it cannot be read). False for a name that is not a-z only.
  bool ReadBest(const std::string& mode, std::function<void(Recording)> then);
  // Waits until everything handed in is written (a quit, a test); false when `limit` passed.
  bool Flush(std::chrono::milliseconds limit);

  static std::filesystem::path LastFile(const std::filesystem::path& folder, const std::string& mode);
  static std::filesystem::path BestFile(const std::filesystem::path& folder, const std::string& mode);
  static constexpr std::size_t kMostBytes = 256 * 1024;
  static constexpr std::size_t kMostQueued = 8;

 private:
  struct Job {
    std::string mode;
    Recording recording;
    int score = 0;
    std::function<void(Recording)> read;  // a read of the best, not a run to keep
  };
  void Work();
  void Write(const Job& job);

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> queue_;
  bool busy_ = false, stop_ = false;
  std::thread worker_;
};

}  // namespace game
