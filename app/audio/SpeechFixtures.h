#pragma once
// Speech made at test time with espeak-ng.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillory::testing {

// Writes `text` spoken by espeak-ng into a WAV file; false when espeak-ng is missing or fails.
inline bool speak(const std::string& text, const std::filesystem::path& wav) {
  std::string command = "espeak-ng -v en-us -s 140 -w '" + wav.string() + "' '" + text + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 && std::filesystem::exists(wav);
}

}  // namespace quillory::testing
