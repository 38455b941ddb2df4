// What the web client costs the frame thread: one OnFrame() poll with nothing to do, with four
// requests waiting on a silent loopback server, and with four requests being answered.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"

namespace {

engine::HttpLimits Patient() {
  engine::HttpLimits l = engine::HttpLimits{};
  l.totalTimeoutMs = 600000;
  l.lowSpeedBytesPerSecond = 0;
  return l;
}

// Listens on a free loopback port and never answers: connections stay open and idle.
struct SilentServer {
  SilentServer() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  }
  ~SilentServer() { ::close(fd); }
  int fd = -1;
  std::string url;
};

struct AnsweringServer {
  AnsweringServer() {
    server.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AnsweringServer() {
    server.stop();
    thread.join();
  }
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

void BM_OnFrameIdle(benchmark::State& state) {
  engine::HttpClient client;
  for (auto _ : state) client.OnFrame();
}
BENCHMARK(BM_OnFrameIdle);

void BM_OnFrameFourWaiting(benchmark::State& state) {
  SilentServer silent;
  engine::HttpClient client;
  std::vector<std::shared_ptr<engine::HttpRequest>> requests;
  for (int i = 0; i < 4; ++i) requests.push_back(client.Get(silent.url, Patient()));
  // Let the connections open and the requests go out before measuring.
  for (int i = 0; i < 50; ++i) {
    client.OnFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto _ : state) client.OnFrame();
  state.counters["in_flight"] = static_cast<double>(client.InFlight());
}
BENCHMARK(BM_OnFrameFourWaiting);

// Four at a time against a real server, each finished one replaced at once: every poll may
// read a response, complete a request and start a new one.
void BM_OnFrameFourAnswered(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  AnsweringServer answering;
  const std::string url = "http://127.0.0.1:" + std::to_string(answering.port) + "/ok";
  engine::HttpClient client;
  std::vector<std::shared_ptr<engine::HttpRequest>> requests;
  for (int i = 0; i < 4; ++i) requests.push_back(client.Get(url, Patient()));
  long completed = 0;
  for (auto _ : state) {
    client.OnFrame();
    for (auto& r : requests)
      if (r->IsDone()) {
        ++completed;
        r = client.Get(url, Patient());
      }
  }
  state.counters["completed"] = static_cast<double>(completed);
  requests.clear();
  client.OnFrame();
  engine::Log::SetEchoToStderr(true);
}
BENCHMARK(BM_OnFrameFourAnswered);

}  // namespace
