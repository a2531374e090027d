#pragma once
// The one logging facility of the speech package.
//
// Every component owns an AppLogger with its own category. Messages go to the project's log
// (the journal) under the logger's subsystem and category; warnings, errors and faults are also
// mirrored to standard error as one line each while mirroring is on. A process-wide
// configuration sets the lowest level that is logged at all.
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/Logger.h"

namespace sonwick {

class AppLogger {
 public:
  enum class Level : int { debug = 0, info = 1, notice = 2, warning = 3, error = 4, fault = 5 };

  // The level with this raw value, or nothing outside 0 to 5.
  static std::optional<Level> levelFromRaw(int raw);
  // "DEBUG", "INFO", "NOTICE", "WARN", "ERROR", "FAULT".
  static std::string_view label(Level level);

  struct Configuration {
    Level minimumLevel = Level::debug;
    bool mirrorsToConsole = true;
    bool operator==(const Configuration&) const = default;
  };

  // Uses the default subsystem as it is at this moment.
  explicit AppLogger(std::string category);
  AppLogger(std::string subsystem, std::string category);

  void debug(std::string_view message) const { log(Level::debug, message); }
  void info(std::string_view message) const { log(Level::info, message); }
  void notice(std::string_view message) const { log(Level::notice, message); }
  void warning(std::string_view message) const { log(Level::warning, message); }
  void error(std::string_view message) const { log(Level::error, message); }
  void fault(std::string_view message) const { log(Level::fault, message); }
  void log(Level level, std::string_view message) const;

  const std::string& subsystem() const { return logger_.subsystem(); }
  const std::string& category() const { return logger_.category(); }

  // Process-wide settings, safe from any thread.
  static std::string defaultSubsystem();  // initially "com.tarnvale"
  static void setDefaultSubsystem(std::string subsystem);
  static Level minimumLevel();
  static void setMinimumLevel(Level level);
  static bool mirrorsToConsole();
  static void setMirrorsToConsole(bool on);
  static Configuration configuration();

  // The standard-error line without its final line feed:
  // "[HH:mm:ss.SSS] [LABEL] [Sonwick.<category>] <message>", time in local time.
  static std::string consoleLine(Level level, std::string_view category, std::string_view message);

 private:
  quillory::Logger logger_;
};

}  // namespace sonwick
