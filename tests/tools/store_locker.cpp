// Another program holding a settings file locked, as a backup tool or `sqlite3` might:
//   store_locker FILE exclusive|write
// takes the lock, writes "ready" (or "failed") to standard output, and keeps the lock until its
// standard input ends; then it lets go without changing anything.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool exclusive = std::strcmp(argv[2], "exclusive") == 0;
  sqlite3* db = nullptr;
  const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM settings WHERE 0;"
                              : "BEGIN IMMEDIATE; DELETE FROM settings WHERE 0;";
  const bool ok = sqlite3_open(argv[1], &db) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA busy_timeout=5000;", nullptr, nullptr, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  std::fputs(ok ? "ready\n" : "failed\n", stdout);
  std::fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok ? 0 : 1;
}
