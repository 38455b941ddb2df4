/*
 * Runs an HTTP server on a thread of its own, whose one POST handler turns each request into a
 * record and picks the answer, while the test steers the answers and reads the records. Both sides
 * share the records, the status script and the stall flag under one mutex, and one condition
 * variable wakes held handlers and waiting tests alike. The constructor returns once the server is
 * running. The destructor lets held handlers go before it stops the server and joins its thread.
 */
#include "support/analytics_collector.hpp"

#include <httplib.h>

#include <stdexcept>

namespace testing_support {
namespace {

// Turns + into a space and %XX into the byte it names, so "a%2Fb+c" becomes "a/b c". A % with
// fewer than two characters after it is copied as it stands.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> DecodeForm(const std::string& body) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  // The bound includes size(), so the piece after the last & is handled too; start then passes the
  // end and the loop stops. An empty body gives one empty piece, which is skipped.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      // Splits at the first = before decoding, so an escaped = or & stays inside its value:
      // "a=1%3D2" gives a the value "1=2". A piece without = gets an empty value, and a repeated
      // name keeps the last one.
      fields[PercentDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return fields;
}

std::string AnalyticsCollector::Request::Query(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

AnalyticsCollector::AnalyticsCollector() : server_(std::make_unique<httplib::Server>()) {
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Request r;
    r.path = req.path;
    for (const auto& [k, v] : req.params) r.params.emplace(k, v);
    r.contentType = req.get_header_value("Content-Type");
    r.body = req.body;
    // Parsing with exceptions off turns a malformed body into a discarded value, which Events()
    // passes over because it is not an object.
    if (r.contentType.find("application/json") != std::string::npos)
      r.json = nlohmann::json::parse(r.body, nullptr, false);
    if (r.contentType.find("application/x-www-form-urlencoded") != std::string::npos) r.form = DecodeForm(r.body);
    std::unique_lock lock(mutex_);
    int status = 204;
    // The status is taken on arrival, so a request that is then held keeps its place in the
    // script.
    if (!script_.empty()) {
      status = script_.front();
      script_.pop_front();
    }
    // Recorded before any hold, so tests can see a request that has not been answered yet.
    requests_.push_back(std::move(r));
    changed_.notify_all();
    if (stalled_) {
      ++held_;
      changed_.notify_all();
      // Waiting gives up the mutex, so other requests can be recorded and the test can still read
      // and call Release().
      changed_.wait(lock, [this] { return !stalled_ || closing_; });
      --held_;
    }
    res.status = status;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the collector could not listen on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the accept loop runs would be lost; wait for it.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AnalyticsCollector::~AnalyticsCollector() {
  {
    // The flag is set under the mutex so that a handler about to wait cannot miss it. A handler
    // left waiting would keep the server's thread from finishing, and join() with it.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string AnalyticsCollector::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces whatever is left of an earlier script.
void AnalyticsCollector::AnswerWith(std::vector<int> statuses) {
  std::lock_guard lock(mutex_);
  script_.assign(statuses.begin(), statuses.end());
}

void AnalyticsCollector::Stall() {
  std::lock_guard lock(mutex_);
  stalled_ = true;
}

void AnalyticsCollector::Release() {
  {
    std::lock_guard lock(mutex_);
    stalled_ = false;
  }
  changed_.notify_all();
}

std::size_t AnalyticsCollector::HeldCount() const {
  std::lock_guard lock(mutex_);
  return held_;
}

// Hands out a copy, so callers can go through it without the lock while more requests come in.
std::vector<AnalyticsCollector::Request> AnalyticsCollector::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<AnalyticsCollector::Request> AnalyticsCollector::RequestsTo(const std::string& path) const {
  std::vector<Request> out;
  for (auto& r : Requests())
    if (r.path == path) out.push_back(r);
  return out;
}

std::size_t AnalyticsCollector::Count() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

// Returns at once if n requests are already there, and false if the time runs out first.
bool AnalyticsCollector::WaitForCount(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

// Counts the requests being held now; those already released no longer count.
bool AnalyticsCollector::WaitForHeld(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return held_ >= n; });
}

// Flattens batches into one list, so tests do not depend on how events were grouped into requests.
std::vector<nlohmann::json> AnalyticsCollector::Events(const std::string& path) const {
  std::vector<nlohmann::json> events;
  for (const auto& r : RequestsTo(path))
    if (r.json.is_object() && r.json.contains("events"))
      for (const auto& e : r.json["events"]) events.push_back(e);
  return events;
}

}  // namespace testing_support
