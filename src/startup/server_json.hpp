#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

// Readers for the content server's files, where every scalar is written as a JSON string.
// A missing member or a text that is not a number reads as 0, a missing text as empty text,
// a missing array as empty. Scalars written as JSON numbers read as the number.
namespace server_json {

// Integer value of the text, a fractional text cut toward zero ("10.9" -> 10).
int Int(const nlohmann::json& object, std::string_view key);
// 32-bit float of the text, '.' as the decimal separator whatever the locale.
float Float(const nlohmann::json& object, std::string_view key);
std::string Text(const nlohmann::json& object, std::string_view key);
// The member when it is an array, otherwise an empty array.
const nlohmann::json& Array(const nlohmann::json& object, std::string_view key);
// The first element of an array member when it is an object, otherwise an empty object.
const nlohmann::json& First(const nlohmann::json& object, std::string_view key);

int IntValue(const nlohmann::json& value);
float FloatValue(const nlohmann::json& value);
// True when the value reads as a number (for the content checker).
bool IsNumeric(const nlohmann::json& value);
// The number a scalar holds as the readers above read it (a string or a JSON number, finite);
// false when it reads as 0 for not being a number.
bool NumberOf(const nlohmann::json& value, double& out);

}  // namespace server_json
}  // namespace game
