/*
 * Filters messages by a process-wide minimum level, words the console line for the serious ones
 * and hands both to the project's logger. The level and the mirror switch share one locked box,
 * and the default subsystem has a lock of its own. Each logger copies the subsystem when it is
 * built but reads the configuration again for every message, so a changed level affects existing
 * loggers and a changed subsystem does not.
 */
#include "speech/runtime/AppLogger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace sonwick {
namespace {

struct ConfigurationBox {
  std::mutex mutex;
  AppLogger::Configuration value;
};

// Deliberately not freed, so a logger used by a static destructor at exit still finds a live mutex
// and configuration.
ConfigurationBox& box() {
  static ConfigurationBox* instance = new ConfigurationBox();  // lives until the process ends
  return *instance;
}

std::mutex& subsystemMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a reference, so callers must hold subsystemMutex for as long as they use it.
std::string& subsystemValue() {
  static std::string value = "com.tarnvale";
  return value;
}

// Maps by name, so the numbers of the two enumerations need not agree. The last return is reached
// only by a value cast from outside the enumeration.
quillory::LogLevel projectLevel(AppLogger::Level level) {
  switch (level) {
    case AppLogger::Level::debug: return quillory::LogLevel::Debug;
    case AppLogger::Level::info: return quillory::LogLevel::Info;
    case AppLogger::Level::notice: return quillory::LogLevel::Notice;
    case AppLogger::Level::warning: return quillory::LogLevel::Warning;
    case AppLogger::Level::error: return quillory::LogLevel::Error;
    case AppLogger::Level::fault: return quillory::LogLevel::Fault;
  }
  return quillory::LogLevel::Info;
}

std::string clockText() {
  // One reading supplies both the seconds and the milliseconds, so they belong to the same
  // instant.
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  // localtime_r fills the caller's struct, whereas localtime uses shared storage that another
  // thread could overwrite.
  localtime_r(&seconds, &local);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

std::optional<AppLogger::Level> AppLogger::levelFromRaw(int raw) {
  // The bounds must follow the first and last Level; the cast itself checks nothing.
  if (raw < 0 || raw > 5) return std::nullopt;
  return static_cast<Level>(raw);
}

std::string_view AppLogger::label(Level level) {
  switch (level) {
    case Level::debug: return "DEBUG";
    case Level::info: return "INFO";
    case Level::notice: return "NOTICE";
    case Level::warning: return "WARN";
    case Level::error: return "ERROR";
    case Level::fault: return "FAULT";
  }
  return "INFO";
}

AppLogger::AppLogger(std::string category) : AppLogger(defaultSubsystem(), std::move(category)) {}

AppLogger::AppLogger(std::string subsystem, std::string category)
    : logger_(std::move(subsystem), std::move(category)) {}

void AppLogger::log(Level level, std::string_view message) const {
  const Configuration config = configuration();  // one locked read of both fields
  // The minimum itself is logged: with error (4) set, warning (3) stops here and error passes.
  if (static_cast<int>(level) < static_cast<int>(config.minimumLevel)) return;
  // Stays empty below warning or with mirroring off, which marks the record as having no console
  // line.
  std::string line;
  if (config.mirrorsToConsole && level >= Level::warning) {
    line = consoleLine(level, category(), message);
  }
  logger_.log(projectLevel(level), message, std::move(line));
}

std::string AppLogger::consoleLine(Level level, std::string_view category, std::string_view message) {
  std::string line;
  // The fixed text, the 12-character time and the longest label, NOTICE, come to 35 characters, so
  // 40 spares a reallocation.
  line.reserve(message.size() + category.size() + 40);
  line += '[';
  line += clockText();
  line += "] [";
  line += label(level);
  line += "] [Sonwick.";
  line += category;
  line += "] ";
  line += message;
  return line;
}

std::string AppLogger::defaultSubsystem() {
  std::lock_guard lock(subsystemMutex());
  // The copy is made before the lock is released, so the caller never shares the guarded string.
  return subsystemValue();
}

void AppLogger::setDefaultSubsystem(std::string subsystem) {
  std::lock_guard lock(subsystemMutex());
  subsystemValue() = std::move(subsystem);
}

AppLogger::Configuration AppLogger::configuration() {
  std::lock_guard lock(box().mutex);
  return box().value;
}

AppLogger::Level AppLogger::minimumLevel() { return configuration().minimumLevel; }

void AppLogger::setMinimumLevel(Level level) {
  // std::mutex is not recursive, so calling configuration() while this lock is held would
  // deadlock.
  std::lock_guard lock(box().mutex);
  box().value.minimumLevel = level;
}

bool AppLogger::mirrorsToConsole() { return configuration().mirrorsToConsole; }

void AppLogger::setMirrorsToConsole(bool on) {
  std::lock_guard lock(box().mutex);
  box().value.mirrorsToConsole = on;
}

}  // namespace sonwick
