#pragma once
// Servers on 127.0.0.1 for the web client tests: a real HTTP server with fault routes, and
// raw sockets for the faults an HTTP server cannot show (silence, refusal, reset).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace net_test {

// The HTTP server, in its own thread, on a free port.
class FaultServer {
 public:
  FaultServer() : FaultServer(std::make_unique<httplib::Server>()) {}

  explicit FaultServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
    auto& s = *server_;
    s.set_keep_alive_timeout(1);
    s.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("not here", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& r) {
      r.status = 500;
      r.set_content("server trouble", "text/plain");
    });
    // One byte every quarter second, for ten seconds at most.
    s.Get("/trickle", [this](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 40 && !stopping_; ++i) {
          if (!sink.write("x", 1)) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        sink.done();
        return true;
      });
    });
    // Chunked (no Content-Length): 16 chunks of 64 KiB.
    s.Get("/chunked-mib", [](const httplib::Request&, httplib::Response& r) {
      r.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(64 * 1024, 'c');
        for (int i = 0; i < 16; ++i)
          if (!sink.write(chunk.data(), chunk.size())) return false;
        sink.done();
        return true;
      });
    });
    // /sized/N: N bytes, chunked, so only the write callback can stop it.
    s.Get(R"(/sized/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
      const std::size_t n = std::stoul(q.matches[1]);
      r.set_chunked_content_provider("application/octet-stream", [n](std::size_t, httplib::DataSink& sink) {
        const std::string body(n, 's');
        if (!sink.write(body.data(), body.size())) return false;
        sink.done();
        return true;
      });
    });
    // Announced with Content-Length.
    s.Get("/long", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(300 * 1024, 'l'), "application/octet-stream");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/loop"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    s.Get("/to-ok", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(Url("/ok"));
      r.set_content("a redirect page the game never sees", "text/plain");
    });
    s.Get(R"(/hops/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
      const int left = std::stoi(q.matches[1]);
      r.set_redirect(left <= 1 ? std::string("/ok") : "/hops/" + std::to_string(left - 1));
    });

    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port for the test server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop runs would be lost.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~FaultServer() {
    stopping_ = true;
    server_->stop();
    thread_.join();
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  httplib::Server& server() { return *server_; }
  int port() const { return port_; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

// A TCP socket on a free loopback port. `Listen` makes the kernel complete every handshake
// while nobody ever reads or answers: the stalled server. Bound but not listening, the port
// refuses connections.
class RawSocket {
 public:
  enum class Mode { Refuse, Listen };
  explicit RawSocket(Mode mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("raw socket bind failed");
    if (mode == Mode::Listen && ::listen(fd_, 64) != 0) throw std::runtime_error("listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RawSocket() { ::close(fd_); }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }
  // The port's address; with no path, a base URL that paths are appended to.
  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Accepts connections, reads the request, then hangs up: politely (an empty reply) or with a
// TCP reset.
class HangUpServer {
 public:
  explicit HangUpServer(bool reset) : socket_(RawSocket::Mode::Listen), reset_(reset) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~HangUpServer() {
    stopping_ = true;
    ::shutdown(socket_.fd(), SHUT_RDWR);  // wakes accept()
    thread_.join();
  }
  std::string Url() const { return socket_.Url("/hang-up"); }

 private:
  void Serve() {
    while (!stopping_) {
      const int client = ::accept(socket_.fd(), nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      if (reset_) {
        linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      ::close(client);
    }
  }
  RawSocket socket_;
  bool reset_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace net_test
