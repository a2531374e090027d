#pragma once
// The package logger: one process-wide level (debug, info, error or none) set by the facade, an
// optional callback that receives every message written, and the helpers of the timing report.
// Lines go to the application's log under the subsystem "com.halvane.murmel".
#include <functional>
#include <string>
#include <string_view>

namespace murmel {

enum class LogLevel { debug = 1, info = 2, error = 3, none = 4 };

class Logging {
 public:
  static void setLevel(LogLevel level);
  static LogLevel level();
  // True unless the level is none.
  static bool enabled();
  // Receives every message that passes the level, on the thread that logs it; empty removes it.
  static void setCallback(std::function<void(const std::string&)> callback);

  static void debug(std::string_view message);
  static void info(std::string_view message);
  static void error(std::string_view message);
  static void log(LogLevel level, std::string_view message);

  // "<note> - Memory usage: <resident MB> MB" at debug level.
  static void logMemoryUsage(std::string_view note);
  // "%8.2f ms / %6.0f runs (%8.2f ms/run) %5.2f%%" of a stage of `seconds` over `runs` runs
  // against the full decoding time `fullMilliseconds`.
  static std::string formatTimings(double seconds, double runs, double fullMilliseconds);
};

// printf-style formatting into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The shortest decimal text that reads back as the same value; whole numbers keep ".0".
std::string shortest(double value);
std::string shortest(float value);

}  // namespace murmel
