/*
 * Decides from the text alone whether a URL may be opened, without decoding it or looking anything
 * up. IsSafeWebLink narrows the string step by step: length and bytes, scheme, authority, then
 * host and port through the small helpers. NamesReservedInvalidHost and OpenLink both begin with
 * its verdict, and the first relies on it when it slices the URL without further checks. No state
 * is kept between calls.
 */
#include "engine/net/link_policy.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/engine.hpp"

namespace engine {
namespace {

// ASCII only and independent of the locale; unlike std::tolower it is also defined for negative
// char values.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is folded, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != prefix[i]) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }
bool IsHex(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f'); }

// Both checks must precede std::stoi, which throws on text without digits and on values beyond
// int. Five digits always fit: "99999" is converted, then refused by the range.
bool IsPort(std::string_view port) {
  // "host:" with an empty port is legal and means the default one.
  if (port.size() > 5) return false;
  if (!std::all_of(port.begin(), port.end(), IsDigit)) return false;
  return port.empty() || std::stoi(std::string(port)) <= 65535;
}

bool IsHostName(std::string_view host) {
  if (host.empty() || host.front() == '.' || host.front() == '-') return false;
  return std::all_of(host.begin(), host.end(), [](char c) { return IsAlnum(c) || c == '-' || c == '.' || c == '_'; });
}

// "[::1]:8080" has its bracket closing at 4, which leaves "::1" as the address and ":8080" as the
// rest. An address without brackets fails, because everything after its first colon must be a
// port.
bool IsHostAndPort(std::string_view authority) {
  if (authority.empty()) return false;
  if (authority.front() == '[') {  // [IPv6]:port
    const auto close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    const std::string_view inside = authority.substr(1, close - 1);
    if (!std::all_of(inside.begin(), inside.end(), [](char c) { return IsHex(c) || c == ':' || c == '.'; }))
      return false;
    const std::string_view rest = authority.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
  }
  const auto colon = authority.find(':');
  if (colon == std::string_view::npos) return IsHostName(authority);
  return IsHostName(authority.substr(0, colon)) && IsPort(authority.substr(colon + 1));
}

}  // namespace

bool IsSafeWebLink(std::string_view url) {
  if (url.empty() || url.size() > kMaxLinkLength) return false;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // Controls and spaces could split an argument or a log line; a backslash is read as "/" by
    // browsers but not by us, so the host we check could differ from the one opened.
    if (c <= 0x20 || c >= 0x7F || c == '\\') return false;
  }
  std::string_view rest;
  if (StartsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "https://store.example@elsewhere/" shows one host and opens another.
  if (authority.find('@') != std::string_view::npos) return false;
  return IsHostAndPort(authority);
}

bool NamesReservedInvalidHost(std::string_view url) {
  if (!IsSafeWebLink(url)) return false;
  std::string_view host = url.substr(url.find("://") + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (host.front() == '[') return false;  // an address, not a name
  host = host.substr(0, host.find(':'));
  if (host.ends_with('.')) host.remove_suffix(1);  // the root's dot, "name.invalid."
  constexpr std::string_view kReserved = "invalid";
  if (host.size() < kReserved.size()) return false;
  const std::string_view last = host.substr(host.size() - kReserved.size());
  const bool named = StartsWithNoCase(last, kReserved);
  // The name must be a whole label. In "content.example.invalid" the last 7 of 23 characters match
  // and the one before, at index 15, is a dot; "notinvalid" has a "t" there and fails.
  return named && (host.size() == kReserved.size() || host[host.size() - kReserved.size() - 1] == '.');
}

// The limit counts bytes of the input, and each may become four characters. A backslash is escaped
// too, so one in the output always begins an escape.
std::string PrintableUrl(std::string_view url) {
  constexpr std::size_t kShown = 200;
  std::string out;
  out.reserve(std::min(url.size(), kShown) + 8);
  for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
    // Through a signed char, a byte such as 0xE9 would reach the format as a negative int and
    // print as FFFFFFE9.
    const auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c >= 0x7F || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (url.size() > kShown) out += "...";
  return out;
}

// All three branches reach the trace, so a refused link is recorded too, with opened false.
bool OpenLink(std::string_view url) {
  bool opened = false;
  if (!IsSafeWebLink(url)) {
    Log::Warning("Refused to open a link that is not a plain http(s) URL: " + PrintableUrl(url));
  } else if (!Engine::Exists()) {
    Log::Warning("No platform to open a link with: " + PrintableUrl(url));
  } else {
    opened = Engine::Current().platform().OpenURL(std::string(url));
    if (!opened) Log::Warning("The platform could not open the link: " + PrintableUrl(url));
  }
  Trace::Emit("url", Trace::Fields{{"url", std::string(url)}, {"opened", opened}});
  return opened;
}

}  // namespace engine
