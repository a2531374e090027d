/*
 * Cuts buffered bytes into lines, keeping the unfinished tail and the place where scanning stopped
 * between calls, and picks the payload out of data lines.
 */
#include "app/cloud/EventLineSplitter.h"

namespace quillory {

bool EventLineSplitter::feed(std::string_view bytes, const LineHandler& line) {
  if (stopped_) return true;
  buffer_.append(bytes);
  std::size_t start = 0;
  std::size_t i = scanned_;
  while (i < buffer_.size()) {
    const char c = buffer_[i];
    // A CR ends its line at once, and an LF right behind it is dropped here even when it comes
    // with the next call: "a\r" and then "\nb" give "a" and no empty line.
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (c == '\n') {
        start = ++i;
        continue;
      }
    }
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    skipLineFeed_ = c == '\r';
    const bool goOn = line(std::string_view(buffer_).substr(start, i - start));
    start = ++i;
    if (!goOn) {
      stopped_ = true;
      buffer_.clear();
      scanned_ = 0;
      return true;
    }
  }
  buffer_.erase(0, start);
  scanned_ = i - start;
  // Only the unfinished tail is measured, so a long line whose break has arrived is still handed
  // on.
  return buffer_.size() <= maxLineBytes_;
}

void EventLineSplitter::finish(const LineHandler& line) {
  if (stopped_ || buffer_.empty()) return;
  std::string last;
  last.swap(buffer_);
  scanned_ = 0;
  if (!line(last)) stopped_ = true;
}

std::optional<std::string_view> eventData(std::string_view line) {
  if (line.substr(0, 5) != "data:") return std::nullopt;
  auto payload = line.substr(5);
  const auto first = payload.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  return payload.substr(first, payload.find_last_not_of(" \t") - first + 1);
}

}  // namespace quillory
