// The analytics worker's posts on the desktop: one libcurl easy handle per lane in one multi
// handle. libcurl is loaded on the worker with the first post, not with the worker: a launch
// with nothing to send (no analytics settings) never loads it, and one that has them does not
// load it beside the first picture. The wake-ups go through an event descriptor of its own,
// which the worker waits on with the transfers once there are any.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/net/curl_library.hpp"
#include "engine/net/transport.hpp"
#include "telemetry/delivery_poster.hpp"
#include "telemetry/outgoing_hit.hpp"

namespace game {
namespace {

std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

}  // namespace

struct DeliveryPoster::Impl {
  struct Lane {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool inFlight = false;
  };
  CURLM* multi = nullptr;  // made with the first post, on the worker
  bool multiTried = false;
  int wakeFd = -1;  // an eventfd: Wake adds to it, Wait empties it
  std::array<Lane, kDeliveryLaneCount> lanes;

  bool OpenMulti() {
    if (!multiTried) {
      multiTried = true;
      engine::Transport::Initialise();
      multi = engine::Curl().MultiInit();
    }
    return multi != nullptr;
  }
  void DrainWakes() const {
    std::uint64_t count = 0;
    if (wakeFd >= 0) {
      [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
    }
  }
};

DeliveryPoster::DeliveryPoster() : impl_(std::make_unique<Impl>()) {
  impl_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

DeliveryPoster::~DeliveryPoster() {
  if (impl_->multi) {
    for (auto& lane : impl_->lanes) {
      if (lane.inFlight) engine::Curl().MultiRemoveHandle(impl_->multi, lane.easy);
      if (lane.easy) engine::Curl().EasyCleanup(lane.easy);
      engine::Curl().SlistFreeAll(lane.headers);
    }
    engine::Curl().MultiCleanup(impl_->multi);
  }
  if (impl_->wakeFd >= 0) close(impl_->wakeFd);
}

bool DeliveryPoster::Start(std::size_t index, const std::string& url, const char* contentType, const std::string& body,
                           const engine::HttpLimits& limits) {
  if (index >= impl_->lanes.size() || !impl_->OpenMulti()) return false;
  Impl::Lane& lane = impl_->lanes[index];
  if (!lane.easy) {
    lane.easy = engine::Curl().EasyInit();
    lane.headers = engine::Curl().SlistAppend(nullptr, (std::string("Content-Type: ") + contentType).c_str());
    // No 100-continue round trip before larger bodies.
    lane.headers = engine::Curl().SlistAppend(lane.headers, "Expect:");
  }
  CURL* e = lane.easy;
  if (!e) return false;
  engine::Curl().EasyReset(e);
  engine::Curl().EasySetopt(e, CURLOPT_URL, url.c_str());
  engine::Curl().EasySetopt(e, CURLOPT_POST, 1L);
  // Not copied by libcurl: the worker keeps the body until the post ends.
  engine::Curl().EasySetopt(e, CURLOPT_POSTFIELDS, body.c_str());
  engine::Curl().EasySetopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  engine::Curl().EasySetopt(e, CURLOPT_HTTPHEADER, lane.headers);
  engine::Transport::Apply(e, limits);
  engine::Curl().EasySetopt(e, CURLOPT_WRITEFUNCTION, DiscardBody);
  engine::Curl().EasySetopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(index + 1));
  lane.inFlight = engine::Curl().MultiAddHandle(impl_->multi, e) == CURLM_OK;
  return lane.inFlight;
}

void DeliveryPoster::Cancel(std::size_t index) {
  Impl::Lane& lane = impl_->lanes[index];
  if (lane.inFlight) engine::Curl().MultiRemoveHandle(impl_->multi, lane.easy);
  lane.inFlight = false;
}

void DeliveryPoster::Collect(std::vector<Ended>& ended) {
  if (!impl_->multi) return;
  int running = 0;
  engine::Curl().MultiPerform(impl_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = engine::Curl().MultiInfoRead(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    engine::Curl().EasyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    const auto index = reinterpret_cast<std::size_t>(owner);
    if (index == 0 || index > impl_->lanes.size()) continue;
    Impl::Lane& lane = impl_->lanes[index - 1];
    Ended e;
    e.lane = index - 1;
    const CURLcode result = msg->data.result;
    engine::Curl().EasyGetinfo(lane.easy, CURLINFO_RESPONSE_CODE, &e.status);
    e.answered = result == CURLE_OK;
    if (!e.answered) e.reason = engine::Curl().EasyStrerror(result);
    engine::Curl().MultiRemoveHandle(impl_->multi, lane.easy);
    lane.inFlight = false;
    ended.push_back(std::move(e));
  }
}

void DeliveryPoster::Wait(long ms) {
  // Enqueue, Post and Shutdown wake it through the event descriptor: an idle worker costs a
  // phone no wake-ups. A wake before the wait is kept in its count.
  if (impl_->multi) {
    long curlWants = -1;
    if (engine::Curl().MultiTimeout(impl_->multi, &curlWants) == CURLM_OK && curlWants >= 0)
      ms = std::min(ms, curlWants);
    curl_waitfd wake{impl_->wakeFd, CURL_WAIT_POLLIN, 0};
    engine::Curl().MultiPoll(impl_->multi, &wake, impl_->wakeFd >= 0 ? 1 : 0, static_cast<int>(ms), nullptr);
  } else {
    pollfd wake{impl_->wakeFd, POLLIN, 0};
    poll(&wake, impl_->wakeFd >= 0 ? 1 : 0, static_cast<int>(ms));
  }
  impl_->DrainWakes();
}

void DeliveryPoster::Wake() {
  const std::uint64_t one = 1;
  if (impl_->wakeFd >= 0) {
    [[maybe_unused]] const ssize_t n = write(impl_->wakeFd, &one, sizeof one);
  }
}

}  // namespace game
