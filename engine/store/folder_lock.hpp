#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// One copy of the game per data folder: a lock on a file in the folder, held while the process
// lives and gone with it (a killed process leaves no stale lock behind).
class FolderLock {
 public:
  enum class Result {
    Taken,
    HeldElsewhere,  // another running copy (or the runner) holds it
    Failed,         // the folder or its lock file cannot be used; `error` says why
  };
  static constexpr const char* kFileName = "running.lock";

  // Takes the folder's lock without waiting; `lock` holds it when the result is Taken.
  static Result Take(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock, std::string& error);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
