// The settings file as the store reads it at start, and written back with one change (entries
// it does not know are kept and written again), in a private folder made anew for each input.
#include <cstdint>
#include <fstream>
#include <string_view>

#include "platform/defaults/FileSettingsStore.h"
#include "platform/files/PrivateTempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quillory::files::PrivateTempDir folder("fuzz-settings");
  const auto dir = folder.path() / "run";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "settings.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  quillory::FileSettingsStore store(file);
  store.set("fuzzCount", std::int64_t{1});
  return 0;
}
