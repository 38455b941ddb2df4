// A name server that takes seconds to answer, as on a phone with a broken network. There is no
// such server on a loopback address, so getaddrinfo is stood in for one host name only:
// "dns-stall.test" takes 1.5 s and then fails; every other name goes to the real resolver.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/net/http_client.hpp"

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (node && std::strcmp(node, "dns-stall.test") == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return EAI_AGAIN;
  }
  return real(node, service, hints, result);
}

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

TEST(HttpClientDns, LibcurlResolvesOffTheFrameThread) { EXPECT_TRUE(engine::HttpClient::ResolvesInBackground()); }

// Loose bound: a blocked frame would take the whole 1.5 s lookup.
constexpr double kBlockedFrameMs = 500.0;

TEST(HttpClientDns, ATimeoutDuringASlowLookupDoesNotStallTheFrame) {
  engine::HttpLimits limits = engine::HttpLimits{};
  limits.totalTimeoutMs = 300;
  engine::HttpClient client;
  auto request = client.Get("http://dns-stall.test/admin.json", limits);
  double worstFrame = 0;
  const auto start = Clock::now();
  while (!request->IsDone() && Milliseconds(start) < 5000) {
    const auto frame = Clock::now();
    client.OnFrame();
    worstFrame = std::max(worstFrame, Milliseconds(frame));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->error, "timeout");
  EXPECT_LT(worstFrame, kBlockedFrameMs);
}

TEST(HttpClientDns, DroppingARequestDuringASlowLookupDoesNotStallTheFrame) {
  engine::HttpClient client;
  auto request =
      client.Get("http://dns-stall.test/banner.png", engine::HttpLimits{3000, 6000, 4096, 3, 3, 2 * 1024 * 1024});
  for (int i = 0; i < 20; ++i) {
    client.OnFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(request->IsDone());
  request.reset();
  const auto frame = Clock::now();
  client.OnFrame();
  EXPECT_LT(Milliseconds(frame), kBlockedFrameMs);
  EXPECT_EQ(client.InFlight(), 0u);
}

}  // namespace
