#pragma once
// Numbers as the LuxTTS messages write them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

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

}  // namespace sonwick::LuxTtsText
