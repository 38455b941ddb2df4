#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Where one analytics or attribution service listens. The address comes from a build setting
// and usually carries a secret in its query, so it is checked once here and never logged.
class ServiceEndpoint {
 public:
  // https to any host; plain http only to this machine (a test collector), because the query
  // carries the stream's secret. Anything else (other schemes, spaces, control characters,
  // fragments, user info) is refused.
  static bool IsAcceptable(std::string_view url);

  // `base` with the given query parameters appended, each percent-encoded; nothing when the
  // base is not acceptable.
  static std::optional<std::string> WithQuery(std::string_view base,
                                              const std::vector<std::pair<std::string_view, std::string_view>>& query);

  // RFC 3986 unreserved characters stay, every other byte becomes %XX.
  static std::string PercentEncode(std::string_view text);
};

}  // namespace game
