/*
 * Filters messages by a process-wide level, writes them to the platform logger and then hands them
 * to an optional callback; it also formats numbers and timings for reports. The level is atomic
 * and the callback is guarded by a mutex, so both can be changed while other threads log.
 */
#include "whisper/core/Logging.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "platform/log/Logger.h"

namespace murmel {

namespace {

std::atomic<LogLevel> gLevel{LogLevel::info};
std::mutex gCallbackMutex;
std::function<void(const std::string&)> gCallback;

const quillory::Logger& logger() {
  static const quillory::Logger instance("com.halvane.murmel", "Murmel");
  return instance;
}

template <class T>
std::string shortestText(T value) {
  // Handled before to_chars, whose text for these values has neither a point nor an exponent in
  // every case and would gain a false ".0".
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  // "3" becomes "3.0", while "1e+20" is left alone.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

void Logging::setLevel(LogLevel level) { gLevel = level; }
LogLevel Logging::level() { return gLevel; }
bool Logging::enabled() { return gLevel.load() != LogLevel::none; }

void Logging::setCallback(std::function<void(const std::string&)> callback) {
  std::lock_guard lock(gCallbackMutex);
  gCallback = std::move(callback);
}

void Logging::log(LogLevel level, std::string_view message) {
  // The second test is needed for a message logged at level none, which the comparison alone would
  // let through.
  if (level < gLevel.load() || gLevel.load() == LogLevel::none) return;
  switch (level) {
    case LogLevel::debug: logger().debug(message); break;
    case LogLevel::info: logger().info(message); break;
    default: logger().error(message); break;
  }
  // Copied under the lock and called outside it, so a callback may itself log or replace the
  // callback without deadlock.
  std::function<void(const std::string&)> callback;
  {
    std::lock_guard lock(gCallbackMutex);
    callback = gCallback;
  }
  if (callback) callback(std::string(message));
}

void Logging::debug(std::string_view message) { log(LogLevel::debug, message); }
void Logging::info(std::string_view message) { log(LogLevel::info, message); }
void Logging::error(std::string_view message) { log(LogLevel::error, message); }

void Logging::logMemoryUsage(std::string_view note) {
  if (LogLevel::debug < gLevel.load()) return;
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  // The second field counts resident pages, taken as 4096 bytes each: 51200 pages give 200 MB.
  statm >> pages >> resident;
  const long megabytes = resident * 4096 / (1024 * 1024);
  debug(std::string(note) + " - Memory usage: " + std::to_string(megabytes) + " MB");
}

std::string Logging::formatTimings(double seconds, double runs, double fullMilliseconds) {
  const double ms = seconds * 1000;
  return format("%8.2f ms / %6.0f runs (%8.2f ms/run) %5.2f%%", ms, runs, runs > 0 ? ms / runs : 0.0,
                ms / fullMilliseconds * 100);
}

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  // The first vsnprintf only measures and uses up its argument list, so the second pass needs its
  // own.
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string text(size > 0 ? size : 0, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
  va_end(args);
  return text;
}

std::string shortest(double value) { return shortestText(value); }
std::string shortest(float value) { return shortestText(value); }

}  // namespace murmel
