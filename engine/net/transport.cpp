/*
 * Holds one user agent string behind a mutex for all threads; readers get a copy, so a later
 * change cannot alter what they hold.
 */
#include <mutex>

#include "engine/net/transport.hpp"

namespace engine {
namespace {

struct Shared {
  std::mutex mutex;
  std::string userAgent = "sg-engine";
};
Shared& State() {
  static Shared shared;
  return shared;
}

}  // namespace

void Transport::SetUserAgent(std::string userAgent) {
  std::lock_guard lock(State().mutex);
  State().userAgent = std::move(userAgent);
}

std::string Transport::UserAgent() {
  std::lock_guard lock(State().mutex);
  return State().userAgent;
}

}  // namespace engine
