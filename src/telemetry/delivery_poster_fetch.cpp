// The analytics worker's posts in a browser. A worker thread has no event loop of its own to
// run a fetch() in, so each post is handed to the page's thread, which sends it (keepalive: it
// may outlive the page) and writes the outcome into the lane's slot in shared memory, then
// wakes the worker through the same word Wake uses.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "telemetry/delivery_poster.hpp"
#include "telemetry/outgoing_hit.hpp"

namespace game {
namespace {

// What the page writes when a post ends: state (0 running, 1 ended), the status (0: no
// answer). `generation` tells a cancelled post's late answer from the current one's.
struct Slot {
  std::atomic<std::int32_t> state{0};
  std::atomic<std::int32_t> status{0};
  std::atomic<std::int32_t> generation{0};
  bool inFlight = false;
};

char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

struct DeliveryPoster::Impl {
  std::array<Slot, kDeliveryLaneCount> slots;
  std::atomic<std::int32_t> woken{0};
};

DeliveryPoster::DeliveryPoster() : impl_(std::make_unique<Impl>()) {}

// A post still under way writes into its slot when it ends: the slots stay for the page's
// life (one poster a worker start; a handful per session at most).
DeliveryPoster::~DeliveryPoster() {
  for (const Slot& slot : impl_->slots)
    if (slot.inFlight) {
      (void)impl_.release();
      return;
    }
}

bool DeliveryPoster::Start(std::size_t lane, const std::string& url, const char* contentType, const std::string& body,
                           const engine::HttpLimits& limits) {
  if (lane >= impl_->slots.size()) return false;
  Slot& slot = impl_->slots[lane];
  char* urlCopy = Copy(url);
  char* typeCopy = Copy(contentType);
  char* bodyCopy = Copy(body);
  if (!urlCopy || !typeCopy || !bodyCopy) {
    std::free(urlCopy);
    std::free(typeCopy);
    std::free(bodyCopy);
    return false;
  }
  slot.state.store(0);
  slot.status.store(0);
  const std::int32_t generation = slot.generation.fetch_add(1) + 1;
  slot.inFlight = true;
  // The page's thread frees the copies once the request has them.
  // clang-format off
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        // No commas outside brackets here: the macro would split the code at them. A post
        // under 64 KiB may outlive the page (keepalive).
        const url = UTF8ToString($0);
        const type = UTF8ToString($1);
        const body = UTF8ToString($2);
        _free($0);
        _free($1);
        _free($2);
        const slot = $3 >> 2;
        const generation = $4;
        const woken = $5 >> 2;
        const controller = new AbortController();
        const timer = setTimeout(() => controller.abort(), $6);
        const end = (status) => {
          clearTimeout(timer);
          if (Atomics.load(HEAP32, slot + 2) != generation) return;
          Atomics.store(HEAP32, slot + 1, status);
          Atomics.store(HEAP32, slot, 1);
          Atomics.store(HEAP32, woken, 1);
          Atomics.notify(HEAP32, woken);
        };
        const options = {};
        options.method = "POST";
        options.body = body;
        options.headers = new Headers();
        options.headers.set("Content-Type", type);
        options.credentials = "omit";
        options.redirect = "error";
        options.keepalive = body.length < 60000;
        options.signal = controller.signal;
        fetch(url, options).then((response) => end(response.status), () => end(0));
      },
      urlCopy, typeCopy, bodyCopy, &slot.state, generation, &impl_->woken, static_cast<double>(limits.totalTimeoutMs));
  // clang-format on
  return true;
}

void DeliveryPoster::Cancel(std::size_t lane) {
  Slot& slot = impl_->slots[lane];
  slot.generation.fetch_add(1);  // its answer, if one comes, is not this worker's any more
  slot.inFlight = false;
}

void DeliveryPoster::Collect(std::vector<Ended>& ended) {
  for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
    Slot& slot = impl_->slots[i];
    if (!slot.inFlight || slot.state.load() != 1) continue;
    slot.inFlight = false;
    Ended e;
    e.lane = i;
    e.status = slot.status.load();
    e.answered = e.status != 0;
    if (!e.answered) e.reason = "no answer (network error, time-out, or refused by the browser)";
    ended.push_back(std::move(e));
  }
}

void DeliveryPoster::Wait(long ms) {
  if (impl_->woken.exchange(0) != 0) return;
  for (const Slot& slot : impl_->slots)
    if (slot.inFlight && slot.state.load() == 1) return;
  emscripten_futex_wait(&impl_->woken, 0, static_cast<double>(ms));
  impl_->woken.store(0);
}

void DeliveryPoster::Wake() {
  impl_->woken.store(1);
  emscripten_futex_wake(&impl_->woken, INT_MAX);
}

}  // namespace game
