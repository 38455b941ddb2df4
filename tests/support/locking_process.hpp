#pragma once
#include <sys/types.h>

#include <filesystem>

namespace testing_support {

// Another program holding a settings file locked, as a backup tool or `sqlite3` might (the
// store_locker tool): it takes the lock and keeps it until released, or until the test ends.
class LockingProcess {
 public:
  enum class Kind {
    Exclusive,  // nothing else may read or write (exclusive locking mode)
    Write,      // a write transaction left open: others read, nobody else writes
  };
  LockingProcess(const std::filesystem::path& file, Kind kind);
  ~LockingProcess();
  LockingProcess(const LockingProcess&) = delete;
  LockingProcess& operator=(const LockingProcess&) = delete;

  bool holding() const { return holding_; }
  // Ends the lock and waits for the child to go.
  void Release();

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

}  // namespace testing_support
