// What a killed recorder leaves in Pending, as the next start recovers it: a WAV take whose
// header still gives the sizes of an empty file (rewritten in place), and an ADTS (AAC) journal
// whose last frame may be cut short (copied into an M4A). The same bytes go through both.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/files/PrivateTempDir.h"

namespace {

void recover(const std::filesystem::path& take, const std::filesystem::path& completed, std::string_view bytes) {
  std::ofstream(take, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  try {
    if (quillory::audio::remuxAudioFile(take, completed) > 0) (void)quillory::audio::probeAudioFile(completed);
  } catch (const quillory::audio::AudioFileError&) {
    // A take that holds nothing readable is left as it is; only a crash or undefined behaviour
    // is a finding.
  }
  std::error_code ignored;
  std::filesystem::remove(completed, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillory::files::PrivateTempDir folder("fuzz-takes");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  recover(folder.path() / "take.wav", folder.path() / "take-completed.wav", bytes);
  recover(folder.path() / "journal.aac", folder.path() / "journal.m4a", bytes);
  return 0;
}
