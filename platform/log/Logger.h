#pragma once
// The one logging path of the application and its libraries.
//
// Every line carries a subsystem ("com.brindle") and a category ("hotkey"). Lines go to the
// installed sink: by default the system journal, with a copy on standard error where the caller
// asks for one. Tests install a CaptureSink to read what was logged.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

enum class LogLevel { Debug, Info, Notice, Warning, Error, Fault };

std::string_view logLevelName(LogLevel level);  // "DEBUG", "INFO", "NOTICE", "WARN", "ERROR", "FAULT"

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string subsystem;
  std::string category;
  std::string message;
  // When not empty, this exact line is also written to standard error.
  std::string stderrLine;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& record) = 0;
};

// Writes to the journal (when there is one) and mirrors `stderrLine` to standard error.
class JournalSink final : public LogSink {
 public:
  void write(const LogRecord& record) override;
};

// Keeps every record in memory; for tests.
class CaptureSink final : public LogSink {
 public:
  void write(const LogRecord& record) override;
  std::vector<LogRecord> records() const;
  std::vector<std::string> messages() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// Replaces the process-wide sink; returns the previous one. Thread-safe.
std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> logSink();

// Installs a CaptureSink for the lifetime of the object and restores the previous sink after.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureSink& sink() { return *capture_; }

 private:
  std::shared_ptr<CaptureSink> capture_;
  std::shared_ptr<LogSink> previous_;
};

class Logger {
 public:
  Logger(std::string subsystem, std::string category);

  void debug(std::string_view message) const { log(LogLevel::Debug, message); }
  void info(std::string_view message) const { log(LogLevel::Info, message); }
  void notice(std::string_view message) const { log(LogLevel::Notice, message); }
  void warning(std::string_view message) const { log(LogLevel::Warning, message); }
  void error(std::string_view message) const { log(LogLevel::Error, message); }
  void fault(std::string_view message) const { log(LogLevel::Fault, message); }
  void log(LogLevel level, std::string_view message, std::string stderrLine = {}) const;

  // The plain process log: the journal and standard error, for failures the user may need to
  // see when running from a terminal.
  void process(std::string_view message) const;

  const std::string& subsystem() const { return subsystem_; }
  const std::string& category() const { return category_; }

 private:
  std::string subsystem_;
  std::string category_;
};

}  // namespace quillory
