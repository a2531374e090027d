#pragma once
// Splits an event stream into lines as its bytes arrive: at LF, CR or CR LF, the only line ends
// of the format. Splitting works on bytes; the text of a line is decoded by whoever reads it, so
// a damaged or unusual character (an invalid lead byte, U+2028 inside a JSON string) never moves
// a break. The breaks are dropped; a line is handed on as soon as its break has arrived, and the
// last line when the stream ends.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

// The payload of a "data:" line of an event stream, trimmed; none for any other line and for an
// empty payload.
std::optional<std::string_view> eventData(std::string_view line);

class EventLineSplitter {
 public:
  using LineHandler = std::function<bool(std::string_view)>;  // false: stop reading

  explicit EventLineSplitter(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

  // Calls `line` for every complete line in order. Returns false when a line grew beyond the
  // limit without a break (the rest of the stream is then unusable).
  bool feed(std::string_view bytes, const LineHandler& line);
  // Hands on what is left after the last break, when anything is.
  void finish(const LineHandler& line);

  bool stopped() const { return stopped_; }

 private:
  std::size_t maxLineBytes_;
  std::string buffer_;
  std::size_t scanned_ = 0;
  bool skipLineFeed_ = false;
  bool stopped_ = false;
};

}  // namespace quillory
