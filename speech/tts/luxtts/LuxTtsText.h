#pragma once
// Numbers as the LuxTTS messages write them, and the lines of its text resources.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace sonwick::LuxTtsText {

// The shortest decimal form that reads back to the same float, always with a fraction or an
// exponent: 1.0, 0.85, -1.5.
inline std::string shortest(float value) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// One decimal, as "%.1f".
inline std::string oneDecimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

// Lines end at a line feed that no carriage return precedes: a CR LF pair is one character
// that is not a line break. Empty lines are left out.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (text[i] != '\n' || (i > 0 && text[i - 1] == '\r'))) continue;
    if (i > start) visit(text.substr(start, i - start));
    start = i + 1;
  }
}

}  // namespace sonwick::LuxTtsText
