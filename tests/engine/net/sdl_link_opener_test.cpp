/*
 * Checks how a link reaches the desktop's opener, with a real child process standing in for the
 * browser. The fixture puts a folder holding a shell script first on PATH; the script leaves what
 * it saw in files beside itself. The child runs on its own, so a test waits in Received before it
 * looks at either file.
 */
#include "engine/platform/sdl/sdl_link_opener.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/temp_dir.hpp"

namespace {

// Puts a stand-in xdg-open first on PATH that writes down the arguments it was given.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto script = dir.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "ls -l /proc/$$/fd > \"$(dirname \"$0\")/fds.txt\"\n"
                             "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
                             "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n";
    ::chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied into a string, since the setenv below may invalidate the pointer getenv returned.
    oldPath = path ? path : "";
    ::setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", oldPath.c_str(), 1); }

  // What the stand-in received, once it has run (it runs detached from us).
  std::string Received(double waitSeconds) {
    const auto file = dir.path() / "args.txt";
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    // The script renames args.tmp to args.txt as its last step, so once that name exists its
    // content is complete and fds.txt is already written.
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  testing_support::TempDir dir;
  std::string oldPath;
};

TEST_F(FakeXdgOpen, PassesTheLinkAsOneArgumentWithNoShellInBetween) {
  // ${IFS} expands to blanks in a shell, so the commands could run there without a literal space,
  // which would get the link refused.
  const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(touch${IFS}pwned)|c`touch${IFS}pwned`";
  ASSERT_TRUE(engine::OpenLinkWithSdl(url));
  EXPECT_EQ(Received(10.0), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
}

TEST_F(FakeXdgOpen, TheBrowserInheritsNoDescriptorOfTheGame) {
  // What the game holds open: a settings file, a socket, neither marked close-on-exec.
  const int file = ::open((dir.path() / "settings.db").c_str(), O_RDWR | O_CREAT, 0600);
  int sockets[2];
  ASSERT_GE(file, 0);
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  ASSERT_TRUE(engine::OpenLinkWithSdl("https://example.com/game"));
  ASSERT_NE(Received(10.0), "");
  std::ifstream in(dir.path() / "fds.txt");
  std::stringstream fds;
  fds << in.rdbuf();
  // ls -l prints what each descriptor points to: a path for a file, socket:[number] for a socket.
  EXPECT_EQ(fds.str().find("settings.db"), std::string::npos) << fds.str();
  EXPECT_EQ(fds.str().find("socket:"), std::string::npos) << fds.str();
  ::close(file);
  ::close(sockets[0]);
  ::close(sockets[1]);
}

TEST_F(FakeXdgOpen, RefusesUnsafeLinksWithoutStartingAnything) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://x.com/a b"})
    EXPECT_FALSE(engine::OpenLinkWithSdl(url)) << url;
  // No file is expected, so this waits the full half second; a stream that did not open yields an
  // empty string.
  EXPECT_EQ(Received(0.5), "");
}

}  // namespace
