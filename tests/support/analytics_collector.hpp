#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

// A stand-in for the analytics and attribution services on 127.0.0.1: records every POST it
// receives and answers with scripted statuses; it can also hold requests unanswered.
class AnalyticsCollector {
 public:
  struct Request {
    std::string path;
    std::multimap<std::string, std::string> params;  // query (and form fields, as the server parses them)
    std::map<std::string, std::string> form;         // form body fields, decoded
    std::string contentType;
    std::string body;
    nlohmann::json json;  // the body when it is JSON, null otherwise
    std::string Query(const std::string& name) const;
  };

  AnalyticsCollector();
  ~AnalyticsCollector();
  AnalyticsCollector(const AnalyticsCollector&) = delete;
  AnalyticsCollector& operator=(const AnalyticsCollector&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const;

  // Statuses for the next requests, in order; afterwards every request gets 204.
  void AnswerWith(std::vector<int> statuses);
  // While stalled, requests are held (not answered) until Release() or the collector ends.
  void Stall();
  void Release();
  std::size_t HeldCount() const;

  std::vector<Request> Requests() const;
  std::vector<Request> RequestsTo(const std::string& path) const;
  std::size_t Count() const;
  bool WaitForCount(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitForHeld(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Every event object of the collect requests to `path`, in arrival order.
  std::vector<nlohmann::json> Events(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Request> requests_;
  std::deque<int> script_;
  bool stalled_ = false;
  bool closing_ = false;
  std::size_t held_ = 0;
};

// Decodes application/x-www-form-urlencoded text.
std::map<std::string, std::string> DecodeForm(const std::string& body);

}  // namespace testing_support
