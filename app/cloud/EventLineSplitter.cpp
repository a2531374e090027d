#include "app/cloud/EventLineSplitter.h"

namespace quillory {

bool EventLineSplitter::feed(std::string_view bytes, const LineHandler& line) {
  if (stopped_) return true;
  buffer_.append(bytes);
  std::size_t start = 0;
  std::size_t i = scanned_;
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(buffer_[k]); };
  while (i < buffer_.size()) {
    const unsigned char c = at(i);
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (c == '\n') {
        start = ++i;
        continue;
      }
    }
    std::size_t breakLength = 0;
    if (c == '\n') {
      breakLength = 1;
    } else if (c == '\r') {
      breakLength = 1;
      skipLineFeed_ = true;
    } else if (c == 0xC2) {
      if (i + 1 >= buffer_.size()) break;  // wait for the rest of the character
      if (at(i + 1) == 0x85) breakLength = 2;
    } else if (c == 0xE2) {
      if (i + 2 >= buffer_.size()) break;
      if (at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) breakLength = 3;
    }
    if (breakLength == 0) {
      ++i;
      continue;
    }
    const bool goOn = line(std::string_view(buffer_).substr(start, i - start));
    i += breakLength;
    start = i;
    if (!goOn) {
      stopped_ = true;
      buffer_.clear();
      scanned_ = 0;
      return true;
    }
  }
  buffer_.erase(0, start);
  scanned_ = i - start;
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
