/*
 * Carries hits and tasks from calling threads to a single worker thread that sends them. Enqueue
 * puts a hit into its lane's ring under the mutex and wakes the worker. Each pass of Run moves
 * hits from a free lane's ring into its batch, starts the transfer, collects ended posts and lets
 * Finish clear the batch or schedule a retry. A lane has one batch at a time, so a failing one
 * holds back the hits behind it while the other lanes go on. The worker starts on demand, and
 * after Shutdown has joined it, it can be started again.
 */
#include "telemetry/analytics_delivery.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/build_settings.hpp"
#include "engine/core/log.hpp"
#include "telemetry/delivery_poster.hpp"
#include "telemetry/measurement_protocol.hpp"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

// A fixed ring of hits: pushing into a full ring is the caller's decision (drop the oldest).
// Its storage is reserved once, so queuing a hit moves its texts in without allocating; a slot
// is made the first time the ring reaches it, so the pages of slots never used (most of them:
// a ring holds hundreds, a session queues a few at a time) are never touched.
class HitRing {
 public:
  // Discards whatever the ring holds, so it is for empty rings. A capacity of 0 becomes 1, since
  // the index arithmetic divides by it.
  void Reset(std::size_t capacity) {
    slots_.clear();
    capacity_ = std::max<std::size_t>(capacity, 1);
    slots_.reserve(capacity_);
    head_ = count_ = 0;
  }
  std::size_t size() const { return count_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == capacity_; }
  const OutgoingHit& front() const { return slots_[head_]; }
  void push_back(OutgoingHit&& hit) {
    // Until every slot has been made the ring has not wrapped, so the next one is the first
    // not yet made.
    const std::size_t at = (head_ + count_) % capacity_;
    // With capacity 3, head_ 2 and count_ 2, the new hit goes to (2 + 2) % 3 = 1, a slot made
    // earlier and free again.
    if (at < slots_.size())
      slots_[at] = std::move(hit);
    else
      slots_.push_back(std::move(hit));
    ++count_;
  }
  // The ring must not be empty, or count_ would wrap below zero. The slot stays in slots_, moved
  // from, until a later push assigns to it.
  OutgoingHit pop_front() {
    OutgoingHit hit = std::move(slots_[head_]);
    head_ = (head_ + 1) % capacity_;
    --count_;
    return hit;
  }
  void clear() {
    while (count_) pop_front();
  }

 private:
  std::vector<OutgoingHit> slots_;
  std::size_t capacity_ = 1, head_ = 0, count_ = 0;
};

std::int64_t EpochSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct AnalyticsDelivery::Impl {
  struct Lane {
    DeliveryLane id = DeliveryLane::GoogleAnalytics;
    // Guarded by mutex.
    HitRing ring;
    bool overflowWarned = false;
    // Worker only.
    std::vector<OutgoingHit> batch;
    // Built once per batch and kept for its retries. It must not change while a post is in flight,
    // since the desktop poster gives libcurl a pointer to it.
    std::string body;
    int attempts = 0;
    Clock::time_point nextAttempt{};
    bool inFlight = false;
  };

  explicit Impl(Options o) : options(o), sessionId(EpochSeconds()) {
    for (std::size_t i = 0; i < lanes.size(); ++i) {
      lanes[i].id = static_cast<DeliveryLane>(i);
      lanes[i].ring.Reset(options.maxQueuedPerLane);
    }
  }

  void StartLocked();
  void Wake();  // the worker, out of its wait (once it has its poster)
  void Run();
  void TakeBatchLocked(Lane& lane, const Options& o);
  void StartTransfer(Lane& lane, const Options& o, bool quitting, Clock::time_point quitAt);
  void Finish(Lane& lane, const DeliveryPoster::Ended& ended, bool quitting, const Options& o);
  // At process exit the log may already be gone: the worker then says nothing.
  void Warn(const std::string& text) const {
    if (!quiet) engine::Log::Warning(text);
  }
  void Inform(const std::string& text) const {
    if (!quiet) engine::Log::Info(text);
  }
  static void ClearBatch(Lane& lane) {
    lane.batch.clear();
    lane.body.clear();
    lane.attempts = 0;
    lane.nextAttempt = {};
  }

  // Guards the rings, options, tasks, stopping, deadline and workerBusy; a lane's batch fields
  // belong to the worker and are used without it.
  mutable std::mutex mutex;
  std::condition_variable idleCv;
  Options options;
  std::array<Lane, kDeliveryLaneCount> lanes;
  std::vector<std::function<void()>> tasks;
  bool stopping = false;
  Clock::time_point deadline{};
  bool workerBusy = false;
  std::thread thread;
  // Made on the worker, which loads libcurl first (desktop); null until then (work queued
  // meanwhile is taken on the worker's first pass, so it needs no wake-up).
  std::atomic<DeliveryPoster*> poster{nullptr};
  const std::int64_t sessionId;
  std::atomic<bool> quiet{false};

  std::atomic<std::uint64_t> enqueued{0}, deliveredHits{0}, deliveredBatches{0}, failedAttempts{0}, refusedBatches{0},
      droppedOverflow{0}, lostAtQuit{0}, wakeups{0}, withheld{0};
};

void AnalyticsDelivery::Impl::StartLocked() {
  thread = std::thread([this] {
    poster = new DeliveryPoster();
    Run();
  });
}

void AnalyticsDelivery::Impl::Wake() {
  if (DeliveryPoster* p = poster.load()) p->Wake();
}

// Needs the mutex held and a ring that is not empty. Hits leave from the front while target and
// client id match: outside the attribution lane, ids A, A, B for one target give a batch of two,
// and B waits for the next batch, so order is kept.
void AnalyticsDelivery::Impl::TakeBatchLocked(Lane& lane, const Options& o) {
  const std::size_t limit =
      lane.id == DeliveryLane::Attribution
          ? 1
          : std::clamp<std::size_t>(o.maxEventsPerBatch, 1, MeasurementProtocol::kMaxEventsPerRequest);
  // One request carries one target and one client id.
  const auto target = lane.ring.front().target;
  // A copy, since popping moves the front hit's texts away while the loop still compares against
  // them.
  const std::string client = lane.ring.front().clientId;
  while (!lane.ring.empty() && lane.batch.size() < limit && lane.ring.front().target == target &&
         lane.ring.front().clientId == client)
    lane.batch.push_back(lane.ring.pop_front());
}

void AnalyticsDelivery::Impl::StartTransfer(Lane& lane, const Options& o, bool quitting, Clock::time_point quitAt) {
  if (lane.body.empty()) {
    lane.body = lane.id == DeliveryLane::Attribution ? MeasurementProtocol::AttributionBody(lane.batch.front())
                                                     : MeasurementProtocol::RequestBody(lane.batch, sessionId);
  }
  long timeoutMs = static_cast<long>(o.requestTimeout.count());
  if (quitting) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(quitAt - Clock::now()).count();
    // The time left can be zero or negative by now, so it is raised to 1 ms. With 400 ms left, a
    // 10000 ms request time-out becomes 400, and the connect time-out below shrinks with it.
    timeoutMs = std::clamp<long>(static_cast<long>(left), 1, timeoutMs);
  }
  // The collectors answer at once and never redirect; what they answer is not read.
  engine::HttpLimits limits;
  limits.connectTimeoutMs = std::min(static_cast<long>(o.connectTimeout.count()), timeoutMs);
  limits.totalTimeoutMs = timeoutMs;
  limits.lowSpeedBytesPerSecond = 0;
  limits.maxRedirects = 0;
  limits.maxBytes = 64 * 1024;
  const char* contentType =
      lane.id == DeliveryLane::Attribution ? "application/x-www-form-urlencoded" : "application/json";
  lane.inFlight = poster.load()->Start(static_cast<std::size_t>(lane.id), lane.batch.front().target->url, contentType,
                                       lane.body, limits);
}

void AnalyticsDelivery::Impl::Finish(Lane& lane, const DeliveryPoster::Ended& ended, bool quitting, const Options& o) {
  const long status = ended.status;
  lane.inFlight = false;
  const std::size_t n = lane.batch.size();
  const std::string name = DeliveryLaneName(lane.id);
  if (ended.answered && status >= 200 && status < 300) {
    deliveredHits += n;
    ++deliveredBatches;
    ClearBatch(lane);
    return;
  }
  // No answer, 429 and 5xx keep the batch for a retry; other statuses that reach this point, such
  // as 400 or 302, drop it.
  const bool transient = !ended.answered || status == 429 || status >= 500;
  if (!transient) {
    ++refusedBatches;
    Warn("Analytics delivery (" + name + "): the service refused " + std::to_string(n) + " hits with HTTP " +
         std::to_string(status) + "; they are dropped");
    ClearBatch(lane);
    return;
  }
  ++failedAttempts;
  // While quitting, a failed batch gets no second try; the time left goes to the hits still in the
  // ring.
  if (quitting) {
    lostAtQuit += n;
    ClearBatch(lane);
    return;
  }
  lane.attempts = std::min(lane.attempts + 1, 30);
  auto delay = o.firstBackoff;
  // With the default options the delays run 1000, 2000, 4000 ms and so on; the seventh failure in
  // a row doubles to 64000 and is cut to 60000. Ending the loop at maxBackoff also keeps the value
  // from growing out of range.
  for (int i = 1; i < lane.attempts && delay < o.maxBackoff; ++i) delay *= 2;
  delay = std::min(delay, o.maxBackoff);
  lane.nextAttempt = Clock::now() + delay;
  const std::string reason = !ended.answered ? ended.reason : "HTTP " + std::to_string(status);
  Warn("Analytics delivery (" + name + "): sending " + std::to_string(n) + " hits failed (" + reason +
       "); retrying in " + std::to_string(delay.count()) + " ms");
}

// Each pass copies the shared state under the mutex, does the slow work without it, then locks
// again to decide whether to leave, go round or sleep. The loop ends when quitting with nothing
// left to send, or once the quit deadline has passed.
void AnalyticsDelivery::Impl::Run() {
  DeliveryPoster& post = *poster.load();
  for (Lane& lane : lanes) lane.batch.reserve(MeasurementProtocol::kMaxEventsPerRequest);
  std::vector<DeliveryPoster::Ended> ended;
  for (;;) {
    const auto now = Clock::now();
    std::vector<std::function<void()>> runNow;
    bool quitting = false;
    Clock::time_point quitAt{};
    Options o;
    {
      std::lock_guard lock(mutex);
      runNow.swap(tasks);
      quitting = stopping;
      quitAt = deadline;
      o = options;
      bool busy = !runNow.empty();
      for (Lane& lane : lanes) {
        // A batch waiting for its retry keeps a new one from being taken, so the lane's hits stay
        // in order.
        if (!lane.inFlight && lane.batch.empty() && !lane.ring.empty() && (quitting || now >= lane.nextAttempt))
          TakeBatchLocked(lane, o);
        if (!lane.ring.full()) lane.overflowWarned = false;
        busy = busy || lane.inFlight || !lane.batch.empty();
      }
      // Set together with taking the work, so that a waiter never sees it in neither place.
      workerBusy = busy;
    }
    // Tasks run with the mutex released, so a task may itself call Enqueue or Post. Once quiet is
    // set, the tasks taken are discarded without being run.
    if (!quiet)
      for (auto& task : runNow) task();
    if (quitting && now >= quitAt) break;

    for (Lane& lane : lanes)
      if (!lane.inFlight && !lane.batch.empty() && (quitting || now >= lane.nextAttempt))
        StartTransfer(lane, o, quitting, quitAt);

    ended.clear();
    post.Collect(ended);
    for (const auto& e : ended) Finish(lanes[e.lane], e, quitting, o);

    bool busy = false;
    for (const Lane& lane : lanes) busy = busy || lane.inFlight || !lane.batch.empty();
    bool idle = false;
    // A lane that is free and has work due goes round again at once instead of waiting.
    bool ready = false;
    const auto after = Clock::now();
    {
      std::lock_guard lock(mutex);
      workerBusy = busy;
      idle = !busy && tasks.empty() &&
             std::all_of(lanes.begin(), lanes.end(), [](const Lane& l) { return l.ring.empty(); });
      ready = !tasks.empty();
      for (const Lane& lane : lanes)
        ready = ready || (!lane.inFlight && (!lane.batch.empty() || !lane.ring.empty()) &&
                          (quitting || after >= lane.nextAttempt));
    }
    if (idle) idleCv.notify_all();
    if (quitting && idle) break;
    if (ready) continue;

    // Sleep until a post needs attention, a retry falls due, or new work wakes us (Enqueue,
    // Post and Shutdown call Wake): an idle worker costs a phone no wake-ups.
    long waitMs = static_cast<long>(std::max<long long>(o.idleWake.count(), 1));
    {
      std::lock_guard lock(mutex);
      for (const Lane& lane : lanes)
        if (!lane.inFlight && (!lane.batch.empty() || !lane.ring.empty())) {
          // Lanes in flight are left out because post.Wait returns early for them by itself. A
          // retry due in 2000 ms cuts the default 60000 ms sleep to 2000; one already due gives 0.
          const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(lane.nextAttempt - after).count();
          waitMs = std::min<long>(waitMs, static_cast<long>(std::max<long long>(due, 0)));
        }
    }
    if (quitting) {
      const auto untilQuit = std::chrono::duration_cast<std::chrono::milliseconds>(quitAt - Clock::now()).count();
      waitMs = std::clamp<long>(static_cast<long>(untilQuit), 0, waitMs);
    }
    post.Wait(waitMs);
    ++wakeups;
  }

  // Whatever is left now is lost with the application.
  std::uint64_t lost = 0;
  for (Lane& lane : lanes) {
    // Cancelled before the batch is cleared, because a running post may still be reading the
    // lane's body.
    if (lane.inFlight) post.Cancel(static_cast<std::size_t>(lane.id));
    lane.inFlight = false;
    lost += lane.batch.size();
    ClearBatch(lane);
  }
  std::vector<std::function<void()>> leftTasks;
  {
    std::lock_guard lock(mutex);
    for (Lane& lane : lanes) {
      lost += lane.ring.size();
      lane.ring.clear();
      lane.overflowWarned = false;
    }
    leftTasks.swap(tasks);
    workerBusy = false;
  }
  if (!quiet)
    for (auto& task : leftTasks) task();
  lostAtQuit += lost;
  if (lost) Inform("Analytics delivery: " + std::to_string(lost) + " hits were not delivered before quitting");
  idleCv.notify_all();
}

AnalyticsDelivery::AnalyticsDelivery() : AnalyticsDelivery(Options{}) {}

AnalyticsDelivery::AnalyticsDelivery(Options options) : impl_(std::make_unique<Impl>(options)) {}

AnalyticsDelivery::~AnalyticsDelivery() {
  // Set before Shutdown, so that the worker sees it on its last passes and neither logs nor runs
  // tasks.
  impl_->quiet = true;
  Shutdown();
}

AnalyticsDelivery& AnalyticsDelivery::Shared() {
  static AnalyticsDelivery shared;
  return shared;
}

void AnalyticsDelivery::SetOptions(Options options) {
  std::lock_guard lock(impl_->mutex);
  impl_->options = options;
  // Reset would discard hits, so a ring in use keeps its old capacity. The other options reach a
  // running worker on its next pass, since it copies them each time.
  for (auto& lane : impl_->lanes)
    if (lane.ring.empty()) lane.ring.Reset(options.maxQueuedPerLane);
}

AnalyticsDelivery::Options AnalyticsDelivery::options() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->options;
}

void AnalyticsDelivery::Enqueue(OutgoingHit hit) {
  if (!hit.target) return;
  auto& lane = impl_->lanes[static_cast<std::size_t>(hit.target->lane)];
  // Declared outside the locked block, so that the displaced hit is destroyed after the mutex is
  // released.
  OutgoingHit dropped;
  bool warn = false;
  std::size_t capacity = 0;
  {
    std::lock_guard lock(impl_->mutex);
    // Checked before the thread is started, so a withheld hit does not launch a worker.
    if (impl_->options.sendNothing) {
      ++impl_->withheld;
      return;
    }
    if (!impl_->thread.joinable()) impl_->StartLocked();
    if (lane.ring.full()) {
      dropped = lane.ring.pop_front();
      ++impl_->droppedOverflow;
      warn = !lane.overflowWarned;
      lane.overflowWarned = true;
      capacity = lane.ring.capacity();
    }
    lane.ring.push_back(std::move(hit));
  }
  ++impl_->enqueued;
  impl_->Wake();
  if (warn)
    engine::Log::Warning(std::string("Analytics delivery (") + DeliveryLaneName(lane.id) +
                         "): " + std::to_string(capacity) + " hits are waiting; dropping the oldest");
}

void AnalyticsDelivery::Post(std::function<void()> task) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->thread.joinable()) impl_->StartLocked();
  impl_->tasks.push_back(std::move(task));
  impl_->Wake();
}

void AnalyticsDelivery::Shutdown() {
  {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->thread.joinable()) return;
    impl_->stopping = true;
    impl_->deadline = Clock::now() + impl_->options.quitBudget;
  }
  impl_->Wake();
  // Joined without the mutex: the worker locks it on each pass and again on its way out, so
  // holding it here would deadlock.
  impl_->thread.join();
  std::lock_guard lock(impl_->mutex);
  impl_->stopping = false;
  delete impl_->poster.exchange(nullptr);
}

bool AnalyticsDelivery::Running() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->thread.joinable();
}

// Returns false when the time runs out first. The worker signals idleCv after an idle pass and
// when it ends; with nothing queued and no worker started, the result is true at once.
bool AnalyticsDelivery::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl_->mutex);
  return impl_->idleCv.wait_for(lock, timeout, [this] {
    return !impl_->workerBusy && impl_->tasks.empty() &&
           std::all_of(impl_->lanes.begin(), impl_->lanes.end(), [](const Impl::Lane& l) { return l.ring.empty(); });
  });
}

// Counts the ring alone: once 25 of 30 hits have moved into a batch, this gives 5.
std::size_t AnalyticsDelivery::Queued(DeliveryLane lane) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lanes[static_cast<std::size_t>(lane)].ring.size();
}

// The counters are atomics read one after another without the mutex, so figures taken while the
// worker runs may belong to slightly different moments.
AnalyticsDelivery::Stats AnalyticsDelivery::stats() const {
  Stats s;
  s.enqueued = impl_->enqueued;
  s.deliveredHits = impl_->deliveredHits;
  s.deliveredBatches = impl_->deliveredBatches;
  s.failedAttempts = impl_->failedAttempts;
  s.refusedBatches = impl_->refusedBatches;
  s.droppedOverflow = impl_->droppedOverflow;
  s.lostAtQuit = impl_->lostAtQuit;
  s.wakeups = impl_->wakeups;
  s.withheld = impl_->withheld;
  return s;
}

void AnalyticsDelivery::ResetStats() {
  impl_->enqueued = 0;
  impl_->deliveredHits = 0;
  impl_->deliveredBatches = 0;
  impl_->failedAttempts = 0;
  impl_->refusedBatches = 0;
  impl_->droppedOverflow = 0;
  impl_->lostAtQuit = 0;
  impl_->wakeups = 0;
  impl_->withheld = 0;
}

std::int64_t AnalyticsDelivery::sessionId() const { return impl_->sessionId; }

}  // namespace game
