#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One copy of the game per data folder: a lock on a file in the folder, held while the process
// lives and gone with it (a killed process leaves no stale lock behind).
//
// The copy that holds it can also listen for a later copy's request to bring its window to the
// front: a FIFO in the folder, made fresh by the holder, the player's own (0600), read without
// waiting. Nothing but "come to the front" passes through it, and only between copies of one
// player on one machine.
class FolderLock {
 public:
  enum class Result {
    Taken,
    HeldElsewhere,  // another running copy (or the runner) holds it
    Failed,         // the folder or its lock file cannot be used; `error` says why
  };
  static constexpr const char* kFileName = "running.lock";
  static constexpr const char* kAskFileName = "running.fifo";

  // Takes the folder's lock without waiting; `lock` holds it when the result is Taken.
  static Result Take(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock, std::string& error);
  // A later copy: asks the copy holding `folder` to bring its window to the front. False when
  // nobody there listens (the runner holds the folder, or the holder could not listen) or the
  // FIFO is not the holder's (another kind of file, another owner); nothing is written then.
  static bool AskHolderToShow(const std::filesystem::path& folder);

  // The holder: makes the FIFO later copies ask through. False (with `error`) when it cannot.
  bool Listen(std::string& error);
  // The holder, once a frame or so: whether a later copy asked since the last call. Never waits.
  bool ShowAsked();

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
  int fd_;
  int ask_ = -1;
  std::filesystem::path folder_;
};

}  // namespace engine
