#include "engine/net/http_client.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "engine/net/curl_library.hpp"
#include "support/engine_harness.hpp"
#include "support/loopback_servers.hpp"
#include "support/temp_dir.hpp"

namespace {

// As the game sets them for its files and its pictures.
const engine::HttpLimits kConfig{};
const engine::HttpLimits kPicture{3000, 6000, 4096, 3, 3, 2 * 1024 * 1024};

using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpRequest;
using Clock = std::chrono::steady_clock;

// Frames as fast as the machine goes, with a short breath between them; returns the seconds
// it took for the request to end (or `limit` when it did not).
double RunUntilDone(HttpClient& client, const HttpRequest& request, double limit = 15.0) {
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  while (!request.IsDone() && elapsed() < limit) {
    client.OnFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return elapsed();
}

void RunFrames(HttpClient& client, int frames) {
  for (int i = 0; i < frames; ++i) {
    client.OnFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

HttpLimits WithMaxBytes(std::size_t maxBytes) {
  HttpLimits l = kConfig;
  l.maxBytes = maxBytes;
  return l;
}

HttpLimits TotalTimeoutOnly(long ms) {
  HttpLimits l = kConfig;
  l.totalTimeoutMs = ms;
  l.lowSpeedBytesPerSecond = 0;
  return l;
}

// Every server a row may point at.
struct Servers {
  net_test::FaultServer http;
  net_test::RawSocket stalled{net_test::RawSocket::Mode::Listen};
  net_test::RawSocket refusing{net_test::RawSocket::Mode::Refuse};
  net_test::HangUpServer closing{false};
  net_test::HangUpServer resetting{true};
};

enum class Target { Http, Stalled, Refusing, Closing, Resetting };

struct Fault {
  const char* name;
  Target target;
  const char* path;
  HttpLimits limits;
  int status;
  std::string error;
  std::string body;          // on success
  double maxSeconds = 10.0;  // loose: the bound the limits promise, plus slack for a busy machine
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

std::string UrlFor(Servers& s, const Fault& f) {
  switch (f.target) {
    case Target::Http: return s.http.Url(f.path);
    case Target::Stalled: return s.stalled.Url(f.path);
    case Target::Refusing: return s.refusing.Url(f.path);
    case Target::Closing: return s.closing.Url();
    case Target::Resetting: return s.resetting.Url();
  }
  return {};
}

class HttpFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(HttpFaults, EndsWithTheExpectedStatusErrorAndBody) {
  const Fault& f = GetParam();
  Servers servers;
  HttpClient client;
  auto request = client.Get(UrlFor(servers, f), f.limits);
  const double seconds = RunUntilDone(client, *request);

  ASSERT_TRUE(request->IsDone()) << "still running after " << seconds << " s";
  EXPECT_EQ(request->status, f.status);
  EXPECT_EQ(request->error, f.error);
  if (f.error.empty()) {
    EXPECT_EQ(request->body, f.body);
    EXPECT_TRUE(request->Succeeded());
  } else {
    EXPECT_TRUE(request->body.empty()) << "an error keeps no body";
    EXPECT_FALSE(request->Succeeded());
  }
  EXPECT_LT(seconds, f.maxSeconds);
  EXPECT_EQ(client.InFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpFaults,
    ::testing::Values(
        Fault{"Ok", Target::Http, "/ok", kConfig, 200, "", "hello"},
        Fault{"NotFound", Target::Http, "/missing", kConfig, 404, "HTTP 404", ""},
        Fault{"ServerError", Target::Http, "/broken", kConfig, 500, "HTTP 500", ""},
        Fault{"ConnectionRefused", Target::Refusing, "/", kConfig, 0, "connection refused", ""},
        // Accepted by the kernel, never answered: the low-speed limit (2 s) ends it well
        // inside the total timeout (5 s).
        Fault{"StalledServer", Target::Stalled, "/", kConfig, 0, "timeout (transfer too slow)", "", 4.0},
        Fault{"StalledServerTotalTimeout", Target::Stalled, "/", TotalTimeoutOnly(1000), 0, "timeout", "", 2.5},
        Fault{"StalledPictureServer", Target::Stalled, "/", kPicture, 0, "timeout (transfer too slow)", "", 5.0},
        Fault{"TricklingBody", Target::Http, "/trickle", kConfig, 200, "timeout (transfer too slow)", "", 4.0},
        Fault{"ChunkedOverTheCap", Target::Http, "/chunked-mib", kConfig, 200, "response larger than 262144 bytes", ""},
        Fault{"AnnouncedOverTheCap", Target::Http, "/long", kConfig, 200, "response larger than 262144 bytes", ""},
        Fault{"ExactlyTheCap", Target::Http, "/sized/1000", WithMaxBytes(1000), 200, "", std::string(1000, 's')},
        Fault{"OneByteOverTheCap", Target::Http, "/sized/1001", WithMaxBytes(1000), 200,
              "response larger than 1000 bytes", ""},
        Fault{"PictureCapTakesAMebibyte", Target::Http, "/chunked-mib", kPicture, 200, "", std::string(1 << 20, 'c')},
        Fault{"RedirectLoop", Target::Http, "/loop", kConfig, 302, "too many redirects", ""},
        Fault{"RedirectToFile", Target::Http, "/to-file", kConfig, 302, "redirect to a non-http(s) URL", ""},
        Fault{"RedirectToHttp", Target::Http, "/to-ok", kConfig, 200, "", "hello"},
        Fault{"ThreeRedirectsAllowed", Target::Http, "/hops/3", kConfig, 200, "", "hello"},
        Fault{"FourRedirectsRefused", Target::Http, "/hops/4", kConfig, 302, "too many redirects", ""},
        Fault{"EmptyReply", Target::Closing, "/", kConfig, 0, "empty reply from server", ""},
        Fault{"ConnectionReset", Target::Resetting, "/", kConfig, 0, "connection reset", ""}),
    [](const ::testing::TestParamInfo<Fault>& row) { return std::string(row.param.name); });

TEST(HttpClient, RefusesUrlsThatAreNotPlainHttpAtOnce) {
  HttpClient client;
  for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "gopher://127.0.0.1/", "http://",
                          "http://127.0.0.1/a b", "127.0.0.1/ok"}) {
    auto request = client.Get(url, kConfig);
    EXPECT_TRUE(request->IsDone()) << url;
    EXPECT_EQ(request->error, "not an http(s) URL") << url;
    EXPECT_EQ(request->status, 0) << url;
  }
  EXPECT_EQ(client.InFlight(), 0u);
  EXPECT_EQ(client.Queued(), 0u);
}

// libcurl and its libraries are not loaded with the program but with the first client (the
// game's is made with the loading scene). Run in a fresh process of its own, where no other
// test has loaded libcurl yet.
TEST(HttpClientDeathTest, LoadsTheNetworkLibraryWithTheClientNotWithTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool loadedEarly = engine::CurlLibrary::Loaded();
        HttpClient client;
        const bool loadedWithTheClient = engine::CurlLibrary::Loaded();
        net_test::FaultServer server;
        auto request = client.Get(server.Url("/ok"), kConfig);
        RunUntilDone(client, *request);
        std::_Exit(loadedEarly ? 1 : !loadedWithTheClient ? 2 : request->body != "hello" ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// A name in the reserved top-level domain "invalid" (the default build's content server) ends at
// once as a name server would answer it, without asking one and without loading libcurl.
TEST(HttpClientDeathTest, AReservedInvalidNameFailsAtOnceWithoutTheNetworkLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::CurlLibrary::LoadInBackgroundWhenNeeded();  // as the game's window does
        HttpClient client;
        auto request = client.Get("https://content.shapegate.invalid/admin.txt", kConfig);
        const bool atOnce = request->IsDone() && request->error == "could not resolve host" && request->status == 0;
        RunFrames(client, 5);
        std::_Exit(!atOnce ? 1 : engine::CurlLibrary::Loaded() ? 2 : client.InFlight() + client.Queued() != 0 ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The game's window has libcurl loaded on a thread of its own, with the first request that
// needs it: the client is made without it, requests wait in the queue meanwhile (past the
// number that may run at once too), and all of them are answered once it is there.
TEST(HttpClientDeathTest, InTheWindowTheNetworkLibraryLoadsBesideTheFramesWithTheFirstRequest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::CurlLibrary::LoadInBackgroundWhenNeeded();
        HttpClient client;
        RunFrames(client, 3);
        const bool loadedBeforeARequest = engine::CurlLibrary::Loaded();
        net_test::FaultServer server;
        std::vector<std::shared_ptr<HttpRequest>> requests;
        for (int i = 0; i < 6; ++i) requests.push_back(client.Get(server.Url("/ok"), kConfig));
        const bool waiting = !requests.front()->IsDone() && client.InFlight() + client.Queued() == 6;
        for (auto& r : requests) RunUntilDone(client, *r);
        bool answered = true;
        for (auto& r : requests) answered = answered && r->body == "hello";
        std::_Exit(loadedBeforeARequest ? 1 : !waiting ? 2 : !answered ? 3 : !engine::CurlLibrary::Loaded() ? 4 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// libcurl's RTMP and LDAP libraries bring GnuTLS into the process, which sets itself up as it
// loads unless asked to wait; the game asks (HoldBackUnusedTls, first thing in main) and uses
// OpenSSL for its HTTPS. GnuTLS answers a call for random bytes only once it is set up, which
// shows whether it was. Each case runs in a fresh process of its own, with no libcurl loaded
// yet; the variable is as the player left it (unset, or their own value).
TEST(HttpClientDeathTest, TheSecondTlsLibraryIsNotSetUpUnlessAsked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    bool heldBack;
    const char* playerValue;  // GNUTLS_NO_IMPLICIT_INIT before the game starts, or null
    bool expectSetUp;
    const char* expectAfter;  // the variable once libcurl is loaded, or null for unset
  };
  const Case cases[] = {
      {true, nullptr, false, "0"},  // the game's own launch
      {false, nullptr, true, nullptr},
      {true, "0", true, "0"},  // the player's value stands
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (c.playerValue) setenv("GNUTLS_NO_IMPLICIT_INIT", c.playerValue, 1);
          if (c.heldBack) engine::CurlLibrary::HoldBackUnusedTls();
          HttpClient client;
          net_test::FaultServer server;
          auto request = client.Get(server.Url("/ok"), kConfig);
          RunUntilDone(client, *request);
          if (request->body != "hello") std::_Exit(1);
          if (engine::CurlLibrary::Get().gnutls) std::_Exit(0);  // GnuTLS is libcurl's own TLS here
          void* gnutls = dlopen("libgnutls.so.30", RTLD_NOW | RTLD_NOLOAD);
          if (!gnutls) std::_Exit(0);  // this libcurl brings no GnuTLS at all
          using Random = int (*)(int, void*, std::size_t);
          auto random = reinterpret_cast<Random>(dlsym(gnutls, "gnutls_rnd"));
          unsigned char bytes[8];
          const bool setUp = random && random(0, bytes, sizeof bytes) == 0;
          const char* after = std::getenv("GNUTLS_NO_IMPLICIT_INIT");
          const bool afterAsExpected = c.expectAfter ? after && std::string(after) == c.expectAfter : after == nullptr;
          std::_Exit(setUp != c.expectSetUp ? 2 : !afterAsExpected ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "held back " << c.heldBack << ", player's value " << (c.playerValue ? c.playerValue : "(none)");
  }
}

TEST(HttpClient, RunsAFewAtATimeAndQueuesTheRest) {
  net_test::FaultServer server;
  HttpClient client(4);
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 10; ++i) requests.push_back(client.Get(server.Url("/ok"), kConfig));
  EXPECT_EQ(client.InFlight(), 4u);
  EXPECT_EQ(client.Queued(), 6u);
  for (auto& r : requests) RunUntilDone(client, *r);
  for (auto& r : requests) {
    EXPECT_TRUE(r->Succeeded()) << r->error;
    EXPECT_EQ(r->body, "hello");
  }
  EXPECT_EQ(client.InFlight(), 0u);
  EXPECT_EQ(client.Queued(), 0u);
}

TEST(HttpClient, AFullQueueFailsTheNewRequest) {
  net_test::RawSocket stalled(net_test::RawSocket::Mode::Listen);
  HttpClient client(2, 1);
  auto a = client.Get(stalled.Url(), kConfig);
  auto b = client.Get(stalled.Url(), kConfig);
  auto c = client.Get(stalled.Url(), kConfig);
  auto d = client.Get(stalled.Url(), kConfig);
  EXPECT_EQ(client.InFlight(), 2u);
  EXPECT_EQ(client.Queued(), 1u);
  EXPECT_FALSE(c->IsDone());
  ASSERT_TRUE(d->IsDone());
  EXPECT_EQ(d->error, "too many requests waiting");
}

TEST(HttpClient, DroppingTheHandleCancelsAndFreesTheSlot) {
  net_test::RawSocket stalled(net_test::RawSocket::Mode::Listen);
  HttpClient client(1);
  auto first = client.Get(stalled.Url("/first"), kConfig);
  auto second = client.Get(stalled.Url("/second"), kConfig);
  auto third = client.Get(stalled.Url("/third"), kConfig);
  RunFrames(client, 5);
  EXPECT_EQ(client.InFlight(), 1u);
  EXPECT_EQ(client.Queued(), 2u);

  first.reset();   // running
  second.reset();  // waiting
  client.OnFrame();
  EXPECT_EQ(client.InFlight(), 1u) << "the third one takes the slot";
  EXPECT_EQ(client.Queued(), 0u);
  EXPECT_FALSE(third->IsDone());
  third.reset();
  client.OnFrame();
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, ClosingTheClientEndsEveryRequestStillWaitedFor) {
  net_test::RawSocket stalled(net_test::RawSocket::Mode::Listen);
  std::shared_ptr<HttpRequest> running, waiting;
  {
    HttpClient client(1);
    running = client.Get(stalled.Url(), kConfig);
    waiting = client.Get(stalled.Url(), kConfig);
    RunFrames(client, 3);
  }
  for (auto* r : {&running, &waiting}) {
    ASSERT_TRUE((*r)->IsDone());
    EXPECT_EQ((*r)->error, "cancelled");
    EXPECT_TRUE((*r)->body.empty());
  }
}

TEST(HttpClient, TracesTheEndOfEveryRequest) {
  net_test::FaultServer server;
  testing_support::TempDir dir;
  const auto path = dir.path() / "trace.jsonl";
  engine::Trace::Open(std::fopen(path.c_str(), "w"));
  {
    HttpClient client;
    auto ok = client.Get(server.Url("/ok"), kConfig);
    auto missing = client.Get(server.Url("/missing"), kConfig);
    auto refused = client.Get("file:///etc/passwd", kConfig);
    RunUntilDone(client, *ok);
    RunUntilDone(client, *missing);
  }
  engine::Trace::Close();

  std::ifstream in(path);
  std::vector<nlohmann::json> http;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == "http") http.push_back(j);
  }
  auto find = [&](const std::string& url) -> nlohmann::json {
    for (auto& j : http)
      if (j["url"] == url) return j;
    return nullptr;
  };
  ASSERT_EQ(http.size(), 3u);
  const auto ok = find(server.Url("/ok"));
  const auto missing = find(server.Url("/missing"));
  const auto refused = find("file:///etc/passwd");
  ASSERT_FALSE(ok.is_null());
  ASSERT_FALSE(missing.is_null());
  ASSERT_FALSE(refused.is_null());
  EXPECT_EQ(ok["status"], 200);
  EXPECT_EQ(ok["error"], "");
  EXPECT_EQ(missing["status"], 404);
  EXPECT_EQ(missing["error"], "HTTP 404");
  EXPECT_EQ(refused["status"], 0);
  EXPECT_EQ(refused["error"], "not an http(s) URL");
  EXPECT_TRUE(ok.contains("frame") && ok.contains("t"));
}

struct Host : engine::Component {};

engine::Routine Fetch(std::shared_ptr<HttpRequest> request, std::string* body, int* resumedAtFrame) {
  co_await *request;
  *body = request->body;
  *resumedAtFrame = engine::Engine::Current().time().frameCount;
}

TEST(HttpClient, ATimedRoutineWaitsForTheRequestFrameByFrame) {
  net_test::FaultServer server;
  HttpClient client;
  testing_support::EngineHarness h(false);
  h.engine().AddService(&client);
  auto& host = h.world().CreateObject("host").AddComponent<Host>();
  auto request = client.Get(server.Url("/ok"), kConfig);
  std::string body;
  int resumedAt = -1;
  host.StartCoroutine(Fetch(request, &body, &resumedAt));
  EXPECT_EQ(resumedAt, -1);

  int frames = 0;
  while (resumedAt < 0 && frames < 5000) {
    h.Frame();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  h.engine().RemoveService(&client);
  EXPECT_EQ(body, "hello");
  EXPECT_GT(resumedAt, 0) << "never resumed in the frame it was started";
}

// A throwaway self-signed certificate for 127.0.0.1, and its key.
struct SelfSigned {
  SelfSigned() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  // A CA folder, hashed the way OpenSSL looks certificates up, that trusts this one.
  void WriteTrustFolder(const std::filesystem::path& folder) const {
    char file[16];
    std::snprintf(file, sizeof file, "%08lx.0", X509_subject_name_hash(cert));
    std::FILE* f = std::fopen((folder / file).c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
  }
  std::unique_ptr<httplib::Server> Server() const { return std::make_unique<httplib::SSLServer>(cert, key); }

  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

// TLS verification is on: a certificate nobody vouches for is turned away...
TEST(HttpClient, RefusesAnUntrustedCertificate) {
  SelfSigned identity;
  net_test::FaultServer server(identity.Server());
  HttpClient client;
  auto request = client.Get(server.Url("/ok", "https"), kConfig);
  RunUntilDone(client, *request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->error, "TLS certificate not trusted");
  EXPECT_EQ(request->status, 0);
  EXPECT_TRUE(request->body.empty());
}

// ...and the same server is fine once its certificate is in the trusted folder.
TEST(HttpClient, AcceptsACertificateFromTheTrustedFolder) {
  SelfSigned identity;
  testing_support::TempDir trusted;
  identity.WriteTrustFolder(trusted.path());
  net_test::FaultServer server(identity.Server());
  HttpClient client;
  client.caDirectory = trusted.path().string();
  auto request = client.Get(server.Url("/ok", "https"), kConfig);
  RunUntilDone(client, *request);
  EXPECT_EQ(request->error, "");
  EXPECT_EQ(request->status, 200);
  EXPECT_EQ(request->body, "hello");
}

}  // namespace

namespace {

struct LoggedLine {
  engine::LogLevel level;
  std::string text;
};

// Every log line written while `body` runs.
std::vector<LoggedLine> LinesLoggedBy(const std::function<void()>& body) {
  std::vector<LoggedLine> lines;
  engine::Log::SetListener([&](engine::LogLevel level, std::string_view text) {
    lines.push_back({level, std::string(text)});
  });
  body();
  engine::Log::SetListener(nullptr);
  return lines;
}

TEST(HttpClient, TheBuildsOwnServerFailingIsOneShortInfoLineUnlessVerbose) {
  net_test::FaultServer server;
  net_test::RawSocket refused(net_test::RawSocket::Mode::Refuse);
  struct Row {
    const char* name;
    std::string url;
    bool verbose;
    engine::LogLevel level;
    std::string text;  // the line begins so
  };
  const std::string quiet = server.Url("");
  const std::vector<Row> rows = {
      {"missing file", server.Url("/missing"), false, engine::LogLevel::Info,
       "missing not fetched from " + quiet + " (HTTP 404)"},
      {"verbose", server.Url("/missing"), true, engine::LogLevel::Warning,
       "HTTP GET " + server.Url("/missing") + " failed: HTTP 404"},
      {"another server", refused.Url("/file.txt"), false, engine::LogLevel::Warning,
       "HTTP GET " + refused.Url("/file.txt")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Log::SetVerbose(row.verbose);
    HttpClient client;
    client.quietServer = quiet;
    const auto lines = LinesLoggedBy([&] {
      auto request = client.Get(row.url, kConfig);
      RunUntilDone(client, *request);
      EXPECT_FALSE(request->Succeeded());
    });
    engine::Log::SetVerbose(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, row.level);
    EXPECT_EQ(lines[0].text.rfind(row.text, 0), 0u) << lines[0].text;
  }
  // A server whose address merely begins like the quiet one is another server.
  HttpClient client;
  client.quietServer = server.Url("").substr(0, server.Url("").size() - 1);
  EXPECT_FALSE(client.QuietAbout(server.Url("/missing")));
  client.quietServer = server.Url("");
  EXPECT_TRUE(client.QuietAbout(server.Url("/missing")));
}

}  // namespace
