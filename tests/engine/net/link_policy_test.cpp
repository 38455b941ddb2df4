#include "engine/net/link_policy.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/trace.hpp"
#include "support/engine_harness.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::IsSafeWebLink;
using namespace std::string_literals;

TEST(LinkPolicy, AcceptsPlainWebLinks) {
  for (const std::string& url : {
           "http://example.com"s,
           "https://example.com/"s,
           "HTTPS://Example.com/x"s,
           "hTtP://example.com/x"s,
           "https://play.google.com/store/apps/details?id=com.shapegate.blockhop&hl=en"s,
           "http://127.0.0.1:8080/a"s,
           "https://[::1]:443/x"s,
           "https://example.com:/"s,
           "https://example.com?q=1"s,
           "https://example.com#top"s,
           "https://sub_domain.example-site.co.uk/a%20b"s,
           "https://medium.example/@someone?from=a@b#c@d"s,  // an @ after the host is just text
           "https://example.com/a;b$(x)&c|d'e\"f"s,          // shell characters are just text in an argument
           "https://e.com/" + std::string(engine::kMaxLinkLength - 14, 'a'),
       }) {
    EXPECT_TRUE(IsSafeWebLink(url)) << url;
  }
}

TEST(LinkPolicy, RefusesEverythingElse) {
  for (const std::string& url : {
           ""s,
           "javascript:alert(1)"s,
           "JavaScript://example.com/%0Aalert(1)"s,
           "file:///etc/passwd"s,
           "ftp://example.com/x"s,
           "market://details?id=com.x"s,
           "intent://scan/#Intent;scheme=zxing;end"s,
           "data:text/html,<script>alert(1)</script>"s,
           "mailto:someone@example.com"s,
           "http://"s,
           "https://"s,
           "https:///x"s,
           "http:/example.com"s,
           "https:example.com"s,
           "//example.com/x"s,
           "example.com"s,
           "-https://example.com"s,
           " https://example.com"s,
           "https://example.com "s,
           "https://exa mple.com/"s,
           "https://example.com/a b"s,
           "https://example.com/\n"s,
           "https://example.com/\r\nX-Injected: 1"s,
           "https://example.com/\t"s,
           "https://example.com/\x7f"s,
           "https://example.com/\0x"s,
           "https://ex\\ample.com/"s,
           "https://example.com\\@evil.example/"s,
           "https://user:password@example.com/"s,
           "https://play.google.com@evil.example/"s,
           "https://ex\xC3\xA4mple.com/"s,
           "https://example.com:99999/"s,
           "https://example.com:80a/"s,
           "https://-example.com/"s,
           "https://.example.com/"s,
           "https://[]/"s,
           "https://[::1/"s,
           "https://[::1]x/"s,
           "https://e.com/" + std::string(engine::kMaxLinkLength - 13, 'a'),
       }) {
    EXPECT_FALSE(IsSafeWebLink(url)) << engine::PrintableUrl(url);
  }
}

// The top-level name "invalid" never exists: a request to it can fail without a name server.
TEST(LinkPolicy, TellsTheReservedInvalidNamesApart) {
  const struct {
    std::string url;
    bool reserved;
  } cases[] = {
      {"https://content.shapegate.invalid/a/b.txt", true},
      {"http://invalid/", true},
      {"https://CONTENT.Example.INVALID:8443/x", true},
      {"https://a.invalid./x", true},  // the root's dot
      {"https://a.invalid?x=1", true},
      {"https://a.invalid#top", true},
      {"https://example.com/x.invalid", false},  // the path is not the host
      {"https://invalid.example.com/", false},
      {"https://notinvalid/", false},
      {"https://a.xinvalid/", false},
      {"https://a.invalid.com/", false},
      {"http://127.0.0.1:8000/", false},
      {"https://[::1]/invalid", false},
      {"ftp://a.invalid/", false},  // not a web link at all
      {"https://user@a.invalid/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::NamesReservedInvalidHost(c.url), c.reserved) << c.url;
}

TEST(LinkPolicy, PrintableUrlEscapesControlsAndCutsLongLinks) {
  EXPECT_EQ(engine::PrintableUrl("https://e.com/\nfake log line"), "https://e.com/\\x0Afake log line");
  const std::string shown = engine::PrintableUrl(std::string(5000, 'a'));
  EXPECT_EQ(shown.size(), 203u);
  EXPECT_TRUE(shown.ends_with("..."));
}

class OpenLink : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetListener([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    engine::Trace::Open(std::fopen(tracePath.c_str(), "w"));
  }
  void TearDown() override {
    engine::Trace::Close();
    engine::Log::SetListener(nullptr);
  }
  std::vector<nlohmann::json> UrlEvents() {
    engine::Trace::Close();
    std::ifstream in(tracePath);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["kind"] == "url") events.push_back(j);
    }
    return events;
  }

  testing_support::TempDir dir;
  std::filesystem::path tracePath = dir.path() / "trace.jsonl";
  testing_support::EngineHarness h{false};
  std::vector<std::string> warnings;
};

TEST_F(OpenLink, HandsASafeLinkToThePlatformAndTracesIt) {
  EXPECT_TRUE(engine::OpenLink("HTTPS://Example.com/x"));
  EXPECT_EQ(h.platform().openedUrls, std::vector<std::string>{"HTTPS://Example.com/x"});
  EXPECT_TRUE(warnings.empty());
  const auto events = UrlEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["url"], "HTTPS://Example.com/x");
  EXPECT_EQ(events[0]["opened"], true);
}

TEST_F(OpenLink, RefusesAnythingElseWithAWarningAndTracesIt) {
  EXPECT_FALSE(engine::OpenLink("javascript:alert(1)"));
  EXPECT_FALSE(engine::OpenLink("file:///etc/passwd\nrm -rf"));
  EXPECT_TRUE(h.platform().openedUrls.empty());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("javascript:alert(1)"), std::string::npos);
  EXPECT_EQ(warnings[1].find('\n'), std::string::npos) << "a link cannot forge log lines";
  const auto events = UrlEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["url"], "javascript:alert(1)");
  EXPECT_EQ(events[0]["opened"], false);
  EXPECT_EQ(events[1]["url"], "file:///etc/passwd\nrm -rf") << "the trace keeps the text as sent";
  EXPECT_EQ(events[1]["opened"], false);
}

}  // namespace
