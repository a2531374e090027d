/*
 * Carries a log line from a `Logger` to whichever sink is installed for the process. `log` fetches
 * the current sink, builds a record and hands it over; the journal sink sends it on, the capture
 * sink stores it. The installed sink is shared state behind one mutex, and `ScopedLogCapture`
 * swaps it for its own lifetime.
 */
#include "platform/log/Logger.h"

#include <syslog.h>
#include <systemd/sd-journal.h>

#include <cstdio>

namespace quillory {
namespace {

int journalPriority(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return LOG_DEBUG;
    case LogLevel::Info: return LOG_INFO;
    case LogLevel::Notice: return LOG_NOTICE;
    case LogLevel::Warning: return LOG_WARNING;
    case LogLevel::Error: return LOG_ERR;
    case LogLevel::Fault: return LOG_CRIT;
  }
  // Reached only by a value that is none of the enumerators.
  return LOG_INFO;
}

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers must hold `sinkMutex()`, since this returns a reference to the shared pointer itself.
// Being a function-local static, it exists from the first use, even when that comes during static
// initialisation.
std::shared_ptr<LogSink>& currentSink() {
  static std::shared_ptr<LogSink> sink = std::make_shared<JournalSink>();
  return sink;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Notice: return "NOTICE";
    case LogLevel::Warning: return "WARN";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Fault: return "FAULT";
  }
  return "INFO";
}

void JournalSink::write(const LogRecord& record) {
  // Without a journal (containers, CI) sd_journal_send fails quietly; that is fine.
  sd_journal_send("MESSAGE=%s", record.message.c_str(), "PRIORITY=%i", journalPriority(record.level),
                  "SYSLOG_IDENTIFIER=quillory", "QUILLORY_SUBSYSTEM=%s", record.subsystem.c_str(),
                  "QUILLORY_CATEGORY=%s", record.category.c_str(), nullptr);
  // The copy on standard error does not depend on whether the journal took the record.
  if (!record.stderrLine.empty()) {
    std::fprintf(stderr, "%s\n", record.stderrLine.c_str());
  }
}

void CaptureSink::write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// logging.
std::vector<LogRecord> CaptureSink::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> CaptureSink::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& record : records_) out.push_back(record.message);
  return out;
}

void CaptureSink::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(sinkMutex());
  auto previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

std::shared_ptr<LogSink> logSink() {
  std::lock_guard lock(sinkMutex());
  return currentSink();
}

ScopedLogCapture::ScopedLogCapture()
    : capture_(std::make_shared<CaptureSink>()), previous_(setLogSink(capture_)) {}

// Puts back whatever was installed at construction, so nested captures must end in reverse order.
ScopedLogCapture::~ScopedLogCapture() { setLogSink(previous_); }

Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category)) {}

void Logger::log(LogLevel level, std::string_view message, std::string stderrLine) const {
  // The lock is released before `write` runs, and this shared pointer keeps the sink alive even if
  // another thread replaces it meanwhile. A null sink drops the line.
  auto sink = logSink();
  if (!sink) return;
  sink->write(LogRecord{level, subsystem_, category_, std::string(message), std::move(stderrLine)});
}

void Logger::process(std::string_view message) const {
  log(LogLevel::Error, message, std::string(message));
}

}  // namespace quillory
