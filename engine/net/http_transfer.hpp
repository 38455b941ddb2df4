#pragma once
#include <memory>
#include <string>

#include "engine/net/http_limits.hpp"

namespace engine {

class HttpRequest;

// One request under way, as HttpClient keeps it. Each way of downloading (libcurl on the
// desktop, the browser's fetch on the web) adds what it needs in a type of its own.
struct HttpTransfer {
  HttpTransfer() = default;
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;
  virtual ~HttpTransfer() = default;

  std::weak_ptr<HttpRequest> request;
  std::string url;
  HttpLimits limits;
  std::string body;
};

}  // namespace engine
