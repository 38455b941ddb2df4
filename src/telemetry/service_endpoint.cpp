/*
 * Checks service addresses and builds request addresses from them. The check goes from the outside
 * in: length and characters, then the scheme, then the host cut out of what follows. WithQuery
 * runs that check before it appends anything, so an address it returns begins with an accepted
 * base.
 */
#include "telemetry/service_endpoint.hpp"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

// The prefix must be given in lower case, since only the text is lowered before comparing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Matches these exact spellings. The IPv6 form keeps its brackets, which is how IsAcceptable cuts
// it out.
bool IsLoopbackHost(std::string_view host) {
  std::string lower(host);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "127.0.0.1" || lower == "localhost" || lower == "[::1]";
}

}  // namespace

bool ServiceEndpoint::IsAcceptable(std::string_view url) {
  if (url.empty() || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7F || c == '#' || c == '\\') return false;
  bool secure = false;
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    secure = true;
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // With neither path nor query, end is npos and the whole rest is taken. From "localhost:8080/x"
  // the authority is "localhost:8080" and the host "localhost".
  const std::size_t end = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, end);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // An IPv6 host has colons of its own, so it ends at the closing bracket and not at the first
  // colon.
  if (host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(0, close + 1);
  } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return false;
  return secure || IsLoopbackHost(host);
}

std::string ServiceEndpoint::PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high four bits come first: a space, 0x20, becomes %20.
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

std::optional<std::string> ServiceEndpoint::WithQuery(
    std::string_view base, const std::vector<std::pair<std::string_view, std::string_view>>& query) {
  if (!IsAcceptable(base)) return std::nullopt;
  std::string url(base);
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  // A base that already ends in a separator gets none before the first pair: "/x?" becomes
  // "/x?b=2", while "/x?a=1" becomes "/x?a=1&b=2".
  if (!url.empty() && (url.back() == '?' || url.back() == '&')) separator = 0;
  for (const auto& [name, value] : query) {
    if (separator) url.push_back(separator);
    separator = '&';
    url += PercentEncode(name);
    url.push_back('=');
    url += PercentEncode(value);
  }
  return url;
}

}  // namespace game
