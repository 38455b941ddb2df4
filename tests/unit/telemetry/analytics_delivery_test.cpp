/*
 * Runs a real delivery worker against local collectors that record each request, then checks what
 * arrived, what the counters say and what was logged. The usual path is to build a target and a
 * hit, enqueue it, let WaitIdle drain the queue and read the collector. Tests that need a backlog
 * stall the collector, wait until it holds one request, queue more hits behind it and then release
 * it. In the tests that share one process the collector is declared before the delivery, so the
 * delivery is destroyed first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/curl_library.hpp"
#include "support/analytics_collector.hpp"
#include "support/telemetry_world.hpp"
#include "telemetry/analytics_delivery.hpp"
#include "telemetry/measurement_protocol.hpp"

namespace {

using namespace std::chrono_literals;
using game::AnalyticsDelivery;
using game::DeliveryLane;
using game::OutgoingHit;
using testing_support::AnalyticsCollector;
using testing_support::LogCapture;

// The short backoffs let retries finish well inside the 10 s waits, and the cap is reached after
// two doublings: 20, 40, 80, then 80 again. The request timeout is long by comparison, so a
// request held by a stalled collector does not time out while a test is still queueing behind it.
AnalyticsDelivery::Options Quick() {
  AnalyticsDelivery::Options o;
  o.firstBackoff = 20ms;
  o.maxBackoff = 80ms;
  o.requestTimeout = 10s;
  return o;
}

// The path is what a test later passes to RequestsTo or Events, so hits for different lanes can
// share one collector and still be told apart.
std::shared_ptr<game::DeliveryTarget> TargetAt(const AnalyticsCollector& c, DeliveryLane lane,
                                               const std::string& path) {
  auto t = std::make_shared<game::DeliveryTarget>();
  t->lane = lane;
  t->url = c.Url(path);
  t->appToken = "apptoken1234";
  return t;
}

// The target must not be null, because the kind is derived from its lane. Hits keep the same
// client id unless a test passes another one, which lets them share a request; number, time and
// dimensions stay at their defaults.
OutgoingHit Hit(const std::shared_ptr<game::DeliveryTarget>& target, std::string name, std::string client = "c1") {
  OutgoingHit h;
  h.target = target;
  h.kind = target->lane == DeliveryLane::Attribution ? OutgoingHit::Kind::Attribution : OutgoingHit::Kind::Event;
  h.name = std::move(name);
  h.param = "p";
  h.value = "v";
  h.clientId = std::move(client);
  return h;
}

// Reads the category parameter because it keeps the text as it was enqueued. The event name would
// not do: it ends at the first digit, so "Hit 0" and "Hit 1" would both read "hit". The events are
// const, so the key has to exist in each of them.
std::vector<std::string> Categories(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> out;
  for (auto& e : events) out.push_back(e["params"]["category"]);
  return out;
}

// The worker loads libcurl with its first post, not when it starts: a launch with nothing to
// send (a build without analytics settings) never loads it. Its wake-ups work without it: a
// task posted to an idle worker runs at once, not at its next idle wake. In a fresh process,
// where no other test has loaded libcurl yet.
TEST(AnalyticsDeliveryDeathTest, TheWorkerLoadsTheNetworkLibraryWithItsFirstPostOnly) {
  // The threadsafe style runs the test binary again for the child instead of only forking, so the
  // child does not inherit a libcurl that an earlier test loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code names the first step that failed: 1 the first task did not run, 2 the second did
  // not, 3 the worker was not idle or libcurl was already loaded, 4 the hit was not sent, 5 it was
  // sent without libcurl counting as loaded. With an idle wake of one hour, a second task that
  // runs within 30 s can only have been woken by its own Post. _Exit ends the child without
  // running destructors.
  EXPECT_EXIT(
      {
        AnalyticsDelivery::Options o = Quick();
        o.idleWake = std::chrono::hours(1);
        AnalyticsDelivery delivery(o);
        std::promise<void> ran;
        delivery.Post([&ran] { ran.set_value(); });
        const bool first = ran.get_future().wait_for(30s) == std::future_status::ready;
        std::promise<void> ranAgain;
        delivery.Post([&ranAgain] { ranAgain.set_value(); });
        const bool woken = ranAgain.get_future().wait_for(30s) == std::future_status::ready;
        const bool idleWithoutIt = delivery.WaitIdle(10s) && !engine::CurlLibrary::Loaded();
        AnalyticsCollector collector;
        delivery.Enqueue(Hit(TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect"), "First"));
        const bool sent = delivery.WaitIdle(10s) && collector.RequestsTo("/mp/collect").size() == 1;
        std::_Exit(!first ? 1 : !woken ? 2 : !idleWithoutIt ? 3 : !sent ? 4 : !engine::CurlLibrary::Loaded() ? 5 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Sixty waiting hits give two full batches and a partial one, so both the limit and the remainder
// are exercised.
TEST(AnalyticsDelivery, BatchesAtMostTwentyFiveEventsPerRequestInArrivalOrder) {
  AnalyticsCollector collector;
  collector.Stall();  // hold the first request so that the rest pile up
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect");
  delivery.Enqueue(Hit(target, "First"));
  // Without this wait the worker might pick up "First" together with some of the later hits, and
  // the batch sizes below would depend on timing.
  ASSERT_TRUE(collector.WaitForHeld(1));
  std::vector<std::string> expected{"First"};
  for (int i = 0; i < 60; ++i) {
    // The expected list grows in step with the queue, so the comparison at the end finds a lost,
    // doubled or reordered hit even across the border between two requests.
    expected.push_back("Hit " + std::to_string(i));
    delivery.Enqueue(Hit(target, expected.back()));
  }
  collector.Release();
  ASSERT_TRUE(delivery.WaitIdle(10s));
  const auto requests = collector.RequestsTo("/mp/collect");
  ASSERT_EQ(requests.size(), 4u);  // 1 + 25 + 25 + 10
  for (const auto& r : requests) {
    EXPECT_EQ(r.contentType, "application/json");
    EXPECT_LE(r.json["events"].size(), game::MeasurementProtocol::kMaxEventsPerRequest);
  }
  EXPECT_EQ(requests[1].json["events"].size(), 25u);
  EXPECT_EQ(Categories(collector.Events("/mp/collect")), expected);
  // This counts hits, not requests: 61 hits in four posts.
  EXPECT_EQ(delivery.stats().deliveredHits, 61u);
}

// A replay or a race plays a recorded session again, on its recorded player's id: its reports
// went out when it was played and are not sent a second time, nor is the worker started.
TEST(AnalyticsDelivery, ASessionPlayedAgainSendsNothing) {
  AnalyticsCollector collector;
  AnalyticsDelivery::Options options = Quick();
  options.sendNothing = true;
  AnalyticsDelivery delivery(options);
  delivery.Enqueue(Hit(TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect"), "Gameplay"));
  delivery.Enqueue(Hit(TargetAt(collector, DeliveryLane::Attribution, "/event"), "token"));
  // Waiting and shutting down must both return normally here, although there is nothing to wait
  // for.
  ASSERT_TRUE(delivery.WaitIdle(5s));
  delivery.Shutdown();
  EXPECT_TRUE(collector.RequestsTo("/mp/collect").empty());
  EXPECT_TRUE(collector.RequestsTo("/event").empty());
  EXPECT_FALSE(delivery.Running());
  // A withheld hit is counted only as withheld and never as enqueued, hence 2 and 0.
  EXPECT_EQ(delivery.stats().withheld, 2u);
  EXPECT_EQ(delivery.stats().enqueued, 0u);
}

TEST(AnalyticsDelivery, ARequestNeverMixesClientIds) {
  AnalyticsCollector collector;
  collector.Stall();
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::Firebase, "/fb");
  delivery.Enqueue(Hit(target, "Hold", "a"));
  ASSERT_TRUE(collector.WaitForHeld(1));
  // A1 has the client id of the held hit, but that request has already left, so A1 needs its own.
  // The batch then ends where the id changes, and B1 and B2 travel together: three requests with
  // one, one and two events.
  delivery.Enqueue(Hit(target, "A1", "a"));
  delivery.Enqueue(Hit(target, "B1", "b"));
  delivery.Enqueue(Hit(target, "B2", "b"));
  collector.Release();
  ASSERT_TRUE(delivery.WaitIdle(10s));
  const auto requests = collector.RequestsTo("/fb");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].json["app_instance_id"], "a");
  EXPECT_EQ(requests[2].json["app_instance_id"], "b");
  EXPECT_EQ(requests[2].json["events"].size(), 2u);
}

// When retried is true the same batch is sent again after a backoff; when it is false the batch is
// dropped and counted as refused.
struct StatusCase {
  int status;
  bool retried;
};

TEST(AnalyticsDelivery, RetriesOnServerErrorsAndTooManyRequestsButDropsOtherRefusals) {
  const StatusCase cases[] = {{500, true}, {503, true}, {429, true}, {400, false}, {403, false}, {404, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    AnalyticsCollector collector;
    LogCapture log;
    // The list covers the first request only; the requests after it succeed, so a retried batch
    // gets through at its second attempt.
    collector.AnswerWith({c.status});
    AnalyticsDelivery delivery(Quick());
    auto target = TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect");
    delivery.Enqueue(Hit(target, "Once"));
    ASSERT_TRUE(delivery.WaitIdle(10s));
    // A later hit still goes out: the lane moved on either way.
    delivery.Enqueue(Hit(target, "Later"));
    ASSERT_TRUE(delivery.WaitIdle(10s));
    const auto requests = collector.RequestsTo("/mp/collect");
    // The collector records a request even when it answers with an error. For 503 it therefore
    // sees Once, Once, Later, and for 404 only Once, Later.
    if (c.retried) {
      ASSERT_EQ(requests.size(), 3u);
      EXPECT_EQ(requests[0].body, requests[1].body);  // the same batch again
      EXPECT_EQ(Categories(collector.Events("/mp/collect")), (std::vector<std::string>{"Once", "Once", "Later"}));
      EXPECT_EQ(delivery.stats().failedAttempts, 1u);
      EXPECT_EQ(log.TextsStartingWith("Analytics delivery (ga): sending 1 hits failed (HTTP " +
                                      std::to_string(c.status) + "); retrying in 20 ms")
                    .size(),
                1u);
    } else {
      ASSERT_EQ(requests.size(), 2u);
      EXPECT_EQ(Categories(collector.Events("/mp/collect")), (std::vector<std::string>{"Once", "Later"}));
      EXPECT_EQ(delivery.stats().refusedBatches, 1u);
      const auto warnings = log.TextsStartingWith("Analytics delivery (ga)");
      // The whole list is compared, so a retry message or a second warning for the same batch
      // would fail the test too.
      EXPECT_EQ(warnings, std::vector<std::string>{"Analytics delivery (ga): the service refused 1 hits with HTTP " +
                                                   std::to_string(c.status) + "; they are dropped"});
    }
  }
}

TEST(AnalyticsDelivery, BacksOffLongerAfterEachFailure) {
  AnalyticsCollector collector;
  LogCapture log;
  // Four failures and then a success make the five requests counted below.
  collector.AnswerWith({500, 500, 500, 500});
  AnalyticsDelivery delivery(Quick());
  delivery.Enqueue(Hit(TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect"), "Again"));
  ASSERT_TRUE(delivery.WaitIdle(10s));
  EXPECT_EQ(collector.Count(), 5u);
  std::vector<std::string> delays;
  // The prefix keeps only the failure messages. The last "in " stands right before the delay, so
  // skipping its three characters leaves text such as "20 ms".
  for (auto& text : log.TextsStartingWith("Analytics delivery (ga): sending"))
    delays.push_back(text.substr(text.rfind("in ") + 3));
  EXPECT_EQ(delays, (std::vector<std::string>{"20 ms", "40 ms", "80 ms", "80 ms"}));
}

TEST(AnalyticsDelivery, RetriesWhenNoServiceListens) {
  int port = 0;
  {
    AnalyticsCollector gone;  // a port that was just free
    port = gone.port();
  }
  AnalyticsDelivery delivery(Quick());
  // Built by hand because TargetAt needs a live collector to supply the address.
  auto target = std::make_shared<game::DeliveryTarget>();
  target->lane = DeliveryLane::GoogleAnalytics;
  target->url = "http://127.0.0.1:" + std::to_string(port) + "/mp/collect";
  delivery.Enqueue(Hit(target, "Nobody"));
  // The hit can't be delivered and stays waiting, so the test polls the failure counter instead of
  // waiting for idle. The waits before the second and third attempts are 20 and 40 ms, far below
  // the 10 s limit, which only keeps a broken worker from hanging the test.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (delivery.stats().failedAttempts < 3 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  EXPECT_GE(delivery.stats().failedAttempts, 3u);
  EXPECT_EQ(delivery.stats().deliveredHits, 0u);
}

TEST(AnalyticsDelivery, AFullQueueDropsTheOldestWithOneWarning) {
  AnalyticsCollector collector;
  LogCapture log;
  collector.Stall();
  auto o = Quick();
  // The limit counts waiting hits only; the one in flight is not part of it.
  o.maxQueuedPerLane = 3;
  AnalyticsDelivery delivery(o);
  auto target = TargetAt(collector, DeliveryLane::Firebase, "/fb");
  delivery.Enqueue(Hit(target, "InFlight"));
  ASSERT_TRUE(collector.WaitForHeld(1));
  // Q0 to Q2 fill the queue, then each of Q3 to Q7 pushes out the oldest. That makes five drops
  // and leaves Q5, Q6 and Q7.
  for (int i = 0; i < 8; ++i) delivery.Enqueue(Hit(target, "Q" + std::to_string(i)));
  EXPECT_EQ(delivery.Queued(DeliveryLane::Firebase), 3u);
  EXPECT_EQ(delivery.stats().droppedOverflow, 5u);
  // Five drops produce a single line, since the warning is not repeated for each lost hit.
  EXPECT_EQ(log.TextsStartingWith("Analytics delivery (fb)"),
            std::vector<std::string>{"Analytics delivery (fb): 3 hits are waiting; dropping the oldest"});
  collector.Release();
  ASSERT_TRUE(delivery.WaitIdle(10s));
  EXPECT_EQ(Categories(collector.Events("/fb")), (std::vector<std::string>{"InFlight", "Q5", "Q6", "Q7"}));
}

TEST(AnalyticsDelivery, AStalledServiceHoldsBackOnlyItsOwnLane) {
  AnalyticsCollector stalled, healthy;
  stalled.Stall();
  AnalyticsDelivery delivery(Quick());
  delivery.Enqueue(Hit(TargetAt(stalled, DeliveryLane::GoogleAnalytics, "/mp/collect"), "Stuck"));
  ASSERT_TRUE(stalled.WaitForHeld(1));
  delivery.Enqueue(Hit(TargetAt(healthy, DeliveryLane::Firebase, "/fb"), "Flows"));
  delivery.Enqueue(Hit(TargetAt(healthy, DeliveryLane::Attribution, "/event"), "tok123"));
  // This has to be checked before the release, while the first lane is still blocked; afterwards
  // it would prove nothing about the lanes being independent.
  EXPECT_TRUE(healthy.WaitForCount(2));
  stalled.Release();
}

TEST(AnalyticsDelivery, AttributionSendsOneFormPerEvent) {
  AnalyticsCollector collector;
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::Attribution, "/event");
  // Both hits have the same target and client id, which would put them in one request on the other
  // lanes. Here each gets its own, and its name travels as the event token.
  delivery.Enqueue(Hit(target, "aaa111", "0f8fad5b-d9cb-469f-a165-70867728950e"));
  delivery.Enqueue(Hit(target, "bbb222", "0f8fad5b-d9cb-469f-a165-70867728950e"));
  ASSERT_TRUE(delivery.WaitIdle(10s));
  const auto requests = collector.RequestsTo("/event");
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(requests[i].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[i].form.at("s2s"), "1");
    EXPECT_EQ(requests[i].form.at("app_token"), "apptoken1234");
    EXPECT_EQ(requests[i].form.at("web_uuid"), "0f8fad5b-d9cb-469f-a165-70867728950e");
  }
  EXPECT_EQ(requests[0].form.at("event_token"), "aaa111");
  EXPECT_EQ(requests[1].form.at("event_token"), "bbb222");
}

TEST(AnalyticsDelivery, QuitMakesOneLastAttemptForWhatIsQueued) {
  AnalyticsCollector collector;
  collector.AnswerWith({500});  // the first attempt fails and waits for its backoff
  auto o = Quick();
  o.firstBackoff = 60s;
  AnalyticsDelivery delivery(o);
  auto target = TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect");
  delivery.Enqueue(Hit(target, "Waiting"));
  const auto end = std::chrono::steady_clock::now() + 10s;
  // WaitIdle can't stop at this point, because it waits until nothing is left to send. The test
  // needs the moment after the first failure, while the hit is still pending.
  while (delivery.stats().failedAttempts == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  ASSERT_EQ(delivery.stats().failedAttempts, 1u);
  delivery.Enqueue(Hit(target, "Queued"));
  delivery.Shutdown();
  EXPECT_FALSE(delivery.Running());
  // "Waiting" appears twice because the refused attempt was recorded as well. The retried hit
  // still goes ahead of the one queued after it. Events are compared across requests, so it does
  // not matter whether the last attempt uses one post or two.
  EXPECT_EQ(Categories(collector.Events("/mp/collect")), (std::vector<std::string>{"Waiting", "Waiting", "Queued"}));
  EXPECT_EQ(delivery.stats().lostAtQuit, 0u);
}

TEST(AnalyticsDelivery, QuitGivesUpOnAServiceThatNeverAnswers) {
  AnalyticsCollector collector;
  LogCapture log;
  collector.Stall();
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::GoogleAnalytics, "/mp/collect");
  delivery.Enqueue(Hit(target, "Held"));
  ASSERT_TRUE(collector.WaitForHeld(1));
  delivery.Enqueue(Hit(target, "Behind"));
  delivery.Shutdown();  // returns after the quit budget, the request still unanswered
  EXPECT_FALSE(delivery.Running());
  // Both the unanswered hit in flight and the one queued behind it count as lost.
  EXPECT_EQ(delivery.stats().lostAtQuit, 2u);
  // The colon right after "delivery" selects the message for the whole worker; messages of a
  // single lane have the lane's name in brackets there.
  EXPECT_EQ(log.TextsStartingWith("Analytics delivery: "),
            std::vector<std::string>{"Analytics delivery: 2 hits were not delivered before quitting"});
  collector.Release();
}

TEST(AnalyticsDelivery, StartsAgainAfterQuitting) {
  AnalyticsCollector collector;
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::Firebase, "/fb");
  delivery.Enqueue(Hit(target, "One"));
  // There is no wait before this call, so "One" must be delivered by the time it returns or it
  // would be missing below. The next Enqueue has to start a worker again by itself.
  delivery.Shutdown();
  delivery.Enqueue(Hit(target, "Two"));
  ASSERT_TRUE(delivery.WaitIdle(10s));
  EXPECT_EQ(Categories(collector.Events("/fb")), (std::vector<std::string>{"One", "Two"}));
}

TEST(AnalyticsDelivery, AnIdleWorkerSleepsUntilNewWorkWakesIt) {
  AnalyticsCollector collector;
  AnalyticsDelivery delivery(Quick());
  auto target = TargetAt(collector, DeliveryLane::Firebase, "/fb");
  delivery.Enqueue(Hit(target, "One"));
  ASSERT_TRUE(delivery.WaitIdle(10s));
  // Taken once the worker is idle, so the wake-ups spent on sending "One" are not counted against
  // the limit below.
  const auto idleFrom = delivery.stats().wakeups;
  std::this_thread::sleep_for(300ms);
  // A worker that looked for work on a timer would have woken about thirty times by now.
  EXPECT_LE(delivery.stats().wakeups - idleFrom, 2u);
  delivery.Enqueue(Hit(target, "Two"));
  ASSERT_TRUE(delivery.WaitIdle(10s)) << "new work wakes it at once";
  EXPECT_EQ(Categories(collector.Events("/fb")), (std::vector<std::string>{"One", "Two"}));
}

TEST(AnalyticsDelivery, RunsPostedWorkOffTheCallingThread) {
  AnalyticsDelivery delivery(Quick());
  std::promise<std::thread::id> ran;
  delivery.Post([&] { ran.set_value(std::this_thread::get_id()); });
  auto f = ran.get_future();
  // The time limit turns a task that never runs into a failed test instead of one that hangs in
  // get().
  ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
  EXPECT_NE(f.get(), std::this_thread::get_id());
}

}  // namespace
