// The event-stream line splitter over a byte stream cut into arbitrary pieces: no line may hold
// a line break, and how the stream is cut must not change the lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/cloud/EventLineSplitter.h"

namespace {

std::vector<std::string> split(std::string_view bytes, std::size_t piece) {
  std::vector<std::string> lines;
  quillory::EventLineSplitter splitter(1 << 16);
  const auto keep = [&](std::string_view line) {
    if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    (void)quillory::eventData(line);
    lines.emplace_back(line);
    return true;
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (!splitter.feed(bytes.substr(at, piece), keep)) return lines;
  }
  splitter.finish(keep);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (split(bytes, piece) != split(bytes, bytes.size() + 1)) std::abort();
  return 0;
}
