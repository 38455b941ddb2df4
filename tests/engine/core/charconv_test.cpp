// The browser build's floating-point text (engine::portable, made from the C library) must say
// and read what std::to_chars / std::from_chars do on the desktop, for the kinds of numbers the
// game writes (speeds, seconds, scores, timestamps) and the texts servers send.
#include "engine/core/charconv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace {

template <class T>
std::string Std(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

template <class T>
std::string Portable(T v) {
  char buf[64];
  auto r = engine::portable::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

TEST(PortableCharconv, ShortestTextReadsBackAndMatchesTheStandardOne) {
  // Fixed-notation values, as the game writes them: the same digits as std's.
  for (double v : {0.0, 1.0, -2.5, 0.1, 0.3, 0.38, 1.2, 10.0, 123.456, 5e-3, 0.016667, 9255.27, 1766682000123.456})
    EXPECT_EQ(Portable(v), Std(v)) << v;
  for (float v : {0.0f, 0.27f, 0.3f, 0.38f, 1.2f, 2.75f, 10.5f, 100.0f, 0.0625f}) EXPECT_EQ(Portable(v), Std(v)) << v;
  // Where std picks scientific notation the text may be laid out differently, but it is as
  // short and reads back as the same number.
  for (double v : {1e20, 1.5e-7, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    const std::string text = Portable(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    EXPECT_LE(text.size(), Std(v).size() + 1) << text;
  }
}

TEST(PortableCharconv, FixedNotationHasNoExponentAndReadsBack) {
  for (double v : {0.0, 1.5, 1766682000123.456, 0.000125, 1e15}) {
    char a[400], b[400];
    auto pa = engine::portable::ToCharsFixed(a, a + sizeof a, v);
    auto pb = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed);
    EXPECT_EQ(std::string(a, pa.ptr), std::string(b, pb.ptr)) << v;
  }
}

TEST(PortableCharconv, TooSmallABufferIsAnError) {
  char buf[3];
  EXPECT_EQ(engine::portable::ToChars(buf, buf + sizeof buf, 123.456).ec, std::errc::value_too_large);
}

TEST(PortableCharconv, ReadsWhatStdReadsAndRefusesWhatStdRefuses) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"0.27", true}, {"-1.5", true}, {"10", true},     {"1e3", true},  {"0.3abc", true},    {" 1", false},
      {"+1", false},  {"", false},    {"abc", false},   {"0x10", true}, {"-", false},        {"\t2", false},
      {".5", true},   {"5.", true},   {"1e999", false}, {"-0", true},   {"2.5e-3xyz", true},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    double stdValue = -7, portableValue = -7;
    auto s = std::from_chars(text.data(), text.data() + text.size(), stdValue);
    auto p = engine::portable::FromChars(text.data(), text.data() + text.size(), portableValue);
    EXPECT_EQ(p.ec == std::errc(), c.ok) << text;
    EXPECT_EQ(s.ec == std::errc(), c.ok) << text;
    if (c.ok) {
      EXPECT_EQ(portableValue, stdValue) << text;
      EXPECT_EQ(p.ptr - text.data(), s.ptr - text.data()) << text;  // stops where std stops
    }
    float stdFloat = -7, portableFloat = -7;
    std::from_chars(text.data(), text.data() + text.size(), stdFloat);
    engine::portable::FromChars(text.data(), text.data() + text.size(), portableFloat);
    EXPECT_EQ(portableFloat, stdFloat) << text;  // the nearest float, not a rounded double
  }
}

}  // namespace
