/*
 * Reads numbers, texts and arrays out of JSON whose scalars may be strings or plain numbers,
 * giving a neutral value where the content does not fit. The keyed readers fetch through Member
 * and pass the result to the value readers, and NumberOf decides what counts as a number. Returned
 * references point into the caller's document or to static empties, so the document must outlive
 * them.
 */
#include "startup/server_json.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/charconv.hpp"

namespace game::server_json {
namespace {
const nlohmann::json& Empty(nlohmann::json::value_t type) {
  // Static, so that callers may keep a reference to an empty value after the call.
  static const nlohmann::json emptyArray = nlohmann::json::array();
  static const nlohmann::json emptyObject = nlohmann::json::object();
  static const nlohmann::json null;
  if (type == nlohmann::json::value_t::array) return emptyArray;
  if (type == nlohmann::json::value_t::object) return emptyObject;
  return null;
}

const nlohmann::json& Member(const nlohmann::json& object, std::string_view key) {
  // The type is tested and the key searched for, because operator[] on a const object requires the
  // key to exist.
  if (!object.is_object()) return Empty(nlohmann::json::value_t::null);
  auto it = object.find(key);
  return it == object.end() ? Empty(nlohmann::json::value_t::null) : *it;
}

bool ParseDouble(std::string_view s, double& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // One leading plus is dropped, so "+5" reads as 5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [p, ec] = engine::FromChars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12abc" stops at the a and is refused. Infinity and NaN are
  // refused too.
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

bool NumberOf(const nlohmann::json& v, double& out) {
  if (v.is_number()) {
    out = v.get<double>();
    return std::isfinite(out);
  }
  if (v.is_string()) return ParseDouble(v.get_ref<const std::string&>(), out);
  return false;
}
bool IsNumeric(const nlohmann::json& value) {
  double d;
  return NumberOf(value, d);
}

int IntValue(const nlohmann::json& value) {
  double d;
  if (!NumberOf(value, d)) return 0;
  // Cut before the range test, so 2147483647.9 still fits. The test has to precede the cast, which
  // is undefined for values outside int; 3000000000 reads as 0 and is not clamped.
  d = std::trunc(d);
  if (d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min()) return 0;
  return static_cast<int>(d);
}

float FloatValue(const nlohmann::json& value) {
  if (value.is_string()) {
    // Parse as float directly so "0.27" gives the nearest 32-bit float.
    std::string_view s = value.get_ref<const std::string&>();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float f = 0;
    auto [p, ec] = engine::FromChars(s.data(), s.data() + s.size(), f);
    // Empty text, trailing characters and overflow all end as 0.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(f) ? f : 0.0f;
  }
  double d;
  if (!NumberOf(value, d)) return 0.0f;
  const float f = static_cast<float>(d);
  // A JSON number such as 1e300 is finite as a double but not as a float, and reads as 0.
  return std::isfinite(f) ? f : 0.0f;
}

int Int(const nlohmann::json& object, std::string_view key) { return IntValue(Member(object, key)); }

float Float(const nlohmann::json& object, std::string_view key) { return FloatValue(Member(object, key)); }

std::string Text(const nlohmann::json& object, std::string_view key) {
  const auto& v = Member(object, key);
  if (v.is_string()) return v.get<std::string>();
  // The number 5 gives "5" and true gives "true"; null, arrays and objects fall through to empty
  // text.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return {};
}

const nlohmann::json& Array(const nlohmann::json& object, std::string_view key) {
  const auto& v = Member(object, key);
  return v.is_array() ? v : Empty(nlohmann::json::value_t::array);
}

const nlohmann::json& First(const nlohmann::json& object, std::string_view key) {
  const auto& a = Array(object, key);
  return !a.empty() && a[0].is_object() ? a[0] : Empty(nlohmann::json::value_t::object);
}

}  // namespace game::server_json
