#pragma once
// The load-time figures the Sortformer model loaders log: seconds since a start, and "%.2f".
#include <chrono>
#include <cstdio>
#include <string>

namespace sonwick::sortformer {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace sonwick::sortformer
