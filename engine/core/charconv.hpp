#pragma once
#include <charconv>

namespace engine {

// Floating-point <charconv> for every standard library the game is built with. Where the
// library has it (libstdc++ on the desktop) these are std::to_chars / std::from_chars; the
// browser build's libc++ has only the integer ones, so there they are made from the C library,
// with the same contract: locale-independent, no leading blanks or '+', no hex, the shortest
// text that reads back as the same value.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
// Fixed notation (no exponent), shortest digits that read back the same.
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// The C-library versions, built everywhere so the desktop's tests hold them to std's results.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToCharsFixed(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

}  // namespace engine
