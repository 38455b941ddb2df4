// The headless runner plays the same game twice from the same seed, content and scenario:
// while a download is in flight its clock keeps to real time, so the content arrives within
// the frames a player would wait for it, and only the timing of the http lines (and so of the
// loading screen) may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/content_site.hpp"
#include "support/sim_process.hpp"

namespace {

using testing_support::RunSim;

// The trace without what hangs on the network's timing. Before the main menu the loading
// screen waits for the downloads, and what they set off comes in the order they end: those
// lines are compared as a set, without frame and time. From the menu on, every line is
// compared in order, its frame and time counted from the menu's first frame. No http lines.
struct Comparable {
  std::vector<std::string> loading;  // sorted
  std::vector<std::string> fromMenu;
};

Comparable ComparableOf(const testing_support::SimResult& r) {
  Comparable c;
  int menuFrame = -1;
  double menuT = 0;
  for (nlohmann::json l : r.trace) {
    if (l["kind"] == "http") continue;
    if (menuFrame < 0 && l["kind"] == "scene" && l["name"] == "Game") {
      menuFrame = l["frame"];
      menuT = l["t"];
    }
    if (menuFrame < 0) {
      l.erase("frame");
      l.erase("t");
      c.loading.push_back(l.dump());
    } else {
      l["frame"] = l["frame"].get<int>() - menuFrame;
      l["t"] = std::lround((l["t"].get<double>() - menuT) * 1000.0);  // milliseconds
      c.fromMenu.push_back(l.dump());
    }
  }
  std::sort(c.loading.begin(), c.loading.end());
  return c;
}

TEST(DeterministicRunner, SameSeedContentAndScenarioGiveTheSameTrace) {
  testing_support::ContentSite site;
  const std::vector<std::string> args{
      "--seed",      "42", "--content-url", site.server.Url(""), "--autoplay", "--runs", "2", "--miss-rate", "0",
      "--run-limit", "20"};
  const auto first = RunSim(args, "");
  const auto second = RunSim(args, "");
  ASSERT_EQ(first.exitCode, 0) << first.stderrText;
  ASSERT_EQ(second.exitCode, 0) << second.stderrText;
  ASSERT_FALSE(first.Of("http").empty()) << "the content came from the server";
  for (const auto& l : first.Of("http")) EXPECT_EQ(l["error"], "") << l.dump();

  const Comparable a = ComparableOf(first), b = ComparableOf(second);
  EXPECT_EQ(a.loading, b.loading);
  ASSERT_EQ(a.fromMenu.size(), b.fromMenu.size());
  int failedGates = 0;
  for (const auto& l : first.Of("gate")) failedGates += l["result"] == "fail";
  EXPECT_EQ(failedGates, 2) << "two runs were played to their end";
  for (std::size_t i = 0; i < a.fromMenu.size(); ++i) ASSERT_EQ(a.fromMenu[i], b.fromMenu[i]) << "line " << i;

  // The admin file arrives within a few frames of asking, not seconds of game time later.
  double asked = -1, arrived = -1;
  for (const auto& l : first.trace) {
    if (l["kind"] == "loading" && l["state"] == "LoadingAdmin" && asked < 0) asked = l["t"];
    if (l["kind"] == "loading" && l["state"] == "LoadingAdminFinished" && arrived < 0) arrived = l["t"];
  }
  ASSERT_GE(asked, 0);
  EXPECT_LT(arrived - asked, 0.5);
}

}  // namespace
