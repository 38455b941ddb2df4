/*
 * Converts floating-point numbers to text and back, either through the standard library or through
 * printf and strtod. The portable writers print with more and more digits until the text reads
 * back as the same value, and the portable reader screens its input first, because strtod accepts
 * more than from_chars does. The library's feature macro decides which set the plain engine
 * functions call; the portable set is compiled in both cases.
 */
#include "engine/core/charconv.hpp"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace portable {
namespace {

// Reads in the value's own type: "1e-01" equals 0.1f when read as a float, but not when read as a
// double, and the search for the fewest digits would run on.
template <class T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Writes all of the text or nothing, and adds no terminating zero. A negative length, which is
// snprintf's sign of failure, is reported as value_too_large too.
std::to_chars_result Put(char* first, char* last, const char* text, int length) {
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

// As std::to_chars without a format: the fewest significant digits that read back as `value`
// (printf rounds correctly, so the first that reads back is also the nearest), written in
// fixed notation unless scientific is shorter.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int mostDigits) {
  if (!std::isfinite(value))
    return Put(first, last, std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf"),
               std::isnan(value) ? (std::signbit(value) ? 4 : 3) : (value < 0 ? 4 : 3));
  // -0 compares equal to 0, so only signbit can tell that the minus has to be written.
  if (value == 0) return Put(first, last, std::signbit(value) ? "-0" : "0", std::signbit(value) ? 2 : 1);
  char scientific[64];
  int digits = mostDigits;
  int length = 0;
  for (int d = 1; d <= mostDigits; ++d) {
    length = std::snprintf(scientific, sizeof scientific, "%.*e", d - 1, static_cast<double>(value));
    if (ReadBack<T>(scientific) == value) {
      digits = d;
      break;
    }
  }
  const char* e = std::strchr(scientific, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  char fixed[400];  // %f of the largest double is 309 digits
  // The decimals that show the same digits in fixed notation: 1234.5 has 5 digits and exponent 3,
  // so 5 - 1 - 3 = 1. Large whole numbers would go below zero and get none.
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  const int fixedLength = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
  // A tie goes to fixed: 10000 is as long as "1e+04" and stays fixed, while 100000 is one longer
  // than "1e+05" and becomes scientific.
  if (fixedLength > 0 && fixedLength <= length && ReadBack<T>(fixed) == value)
    return Put(first, last, fixed, fixedLength);
  return Put(first, last, scientific, length);
}

// As std::to_chars in fixed notation: the fewest decimals that read back as `value`.
std::to_chars_result ShortestFixed(char* first, char* last, double value) {
  char text[400];
  int length = 0;
  // 0.125 goes through "0", "0.1" and "0.12" and stops at "0.125". The smallest double, about
  // 5e-324, needs 324 decimals, which the bound allows for.
  for (int decimals = 0; decimals <= 17 + 324; ++decimals) {
    length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) return {last, std::errc::value_too_large};
    // NaN equals nothing, itself included, so without the isfinite test its loop would run to the
    // bound.
    if (!std::isfinite(value) || ReadBack<double>(text) == value) break;
  }
  return Put(first, last, text, length);
}

// `value` is written only on success, and the returned pointer always lies in the caller's text,
// not in the copy made here.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const char* p = first;
  // The minus is stepped over for the checks only, so "- 1" and "-+1" are refused as well; the
  // conversion still starts at `first`.
  if (p != last && *p == '-') ++p;
  // What from_chars refuses and strtod would take: blanks, '+'.
  const bool refused =
      p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' || *p == '+';
  if (refused) return {first, std::errc::invalid_argument};
  // "0x1p3" is hexadecimal to strtod; to from_chars it is a 0 followed by other text.
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  const std::string text(first, last);  // strtod needs the end marked
  char* end = nullptr;
  // strtod sets errno on failure but does not clear it on success, so an old ERANGE would look
  // like a failure of this call.
  errno = 0;
  T parsed{};
  if constexpr (sizeof(T) == sizeof(float))
    parsed = std::strtof(text.c_str(), &end);
  else
    parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // Carries the offset over from the copy: "1.5abc" ends at 3, so the caller gets first + 3.
  const char* stop = first + (end - text.c_str());
  // For "1e999" the pointer is past the whole number, so the caller can skip it, while `value`
  // keeps what it had.
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

// 17 significant digits identify every double and 9 every float, so the search in Shortest finds a
// match by its last step.
std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, 17); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value, 9); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value) { return ShortestFixed(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
// The float overload matters: widened to double, 0.1f would come out as 0.10000000149011612.
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result ToChars(char* first, char* last, double value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return portable::ToChars(first, last, value); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value) {
  return portable::ToCharsFixed(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return portable::FromChars(first, last, value);
}

#endif

}  // namespace engine
