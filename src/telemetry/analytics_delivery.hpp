#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "telemetry/outgoing_hit.hpp"

namespace game {

// The one thread that talks to the analytics and attribution services. The frame thread only
// moves a hit into a bounded queue (a short lock, no network, no waiting); the worker batches,
// sends (DeliveryPoster: libcurl on the desktop, the page's fetch in a browser), retries with
// backoff on network errors, 429 and 5xx, drops a batch that is refused with another 4xx, and
// on quit makes one last attempt bounded to about a second.
class AnalyticsDelivery {
 public:
  struct Options {
    std::size_t maxQueuedPerLane = 512;  // beyond this the oldest queued hit is dropped
    std::size_t maxEventsPerBatch = 25;  // the collect endpoint takes up to 25 events
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds firstBackoff{1000};  // doubles with each failed attempt
    std::chrono::milliseconds maxBackoff{60000};
    std::chrono::milliseconds quitBudget{1000};  // the last attempt on quit
    std::chrono::milliseconds idleWake{60000};   // longest sleep of an idle worker (new work wakes it)
    // A session played again from a recording (a replay, a race): its reports went out when it was
    // played, under its player's id; they are not sent again.
    bool sendNothing = false;
  };

  struct Stats {
    std::uint64_t enqueued = 0;
    std::uint64_t deliveredHits = 0;
    std::uint64_t deliveredBatches = 0;
    std::uint64_t failedAttempts = 0;   // network errors, 429, 5xx (retried)
    std::uint64_t refusedBatches = 0;   // other 4xx (dropped)
    std::uint64_t droppedOverflow = 0;  // pushed out of a full queue
    std::uint64_t lostAtQuit = 0;       // still undelivered when the worker ended
    std::uint64_t wakeups = 0;          // times the worker woke from its sleep
    std::uint64_t withheld = 0;         // not sent: the session is played again (sendNothing)
  };

  AnalyticsDelivery();
  explicit AnalyticsDelivery(Options options);
  ~AnalyticsDelivery();
  AnalyticsDelivery(const AnalyticsDelivery&) = delete;
  AnalyticsDelivery& operator=(const AnalyticsDelivery&) = delete;

  // The game's worker (the analytics clients hand their hits to it).
  static AnalyticsDelivery& Shared();

  // Takes effect for queues that are empty now and for the next start of the worker.
  void SetOptions(Options options);
  Options options() const;

  // Frame thread: queue a hit for its target's service. Starts the worker when needed.
  void Enqueue(OutgoingHit hit);
  // Runs `task` on the worker thread (work that must stay off the frame thread).
  void Post(std::function<void()> task);
  // One last attempt for everything queued, bounded by quitBudget; then the worker ends. The
  // next Enqueue starts it again.
  void Shutdown();
  bool Running() const;

  // Tests and benchmarks: waits until nothing is queued, waiting or in flight.
  bool WaitIdle(std::chrono::milliseconds timeout);
  std::size_t Queued(DeliveryLane lane) const;
  Stats stats() const;
  void ResetStats();
  // Sent as session_id with every collect event: one session per launch.
  std::int64_t sessionId() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
