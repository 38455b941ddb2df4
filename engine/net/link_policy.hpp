#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Longest link we open or fetch; store and content links are far shorter.
inline constexpr std::size_t kMaxLinkLength = 2048;

// True for a plain web link: "http://" or "https://" (any case), a non-empty host (name,
// IPv4 or [IPv6]) with an optional numeric port, no user name or password, and only printable
// ASCII without spaces or backslashes, at most kMaxLinkLength bytes. Everything else that can
// come from a server file (javascript:, file:, intent:, market:, "-flags", ...) is refused.
bool IsSafeWebLink(std::string_view url);

// True for a safe web link (above) whose host is in the top-level domain "invalid", which is
// reserved never to exist (RFC 6761): no name server can answer for it, so a request to it
// fails at once without asking one ("https://content.example.invalid/...", any case, with or
// without the root's trailing dot).
bool NamesReservedInvalidHost(std::string_view url);

// Opens a link in the browser or store app when IsSafeWebLink allows it; refuses it with a
// warning otherwise. Traces the outcome. Returns whether the platform opened it.
bool OpenLink(std::string_view url);

// The link as it may appear in a log line: control and non-ASCII bytes escaped, cut short.
std::string PrintableUrl(std::string_view url);

}  // namespace engine
