/*
 * Both overloads end in the one that takes a home folder, which creates the cache folder when its
 * path is free.
 */
#include "speech/tts/shared/TtsCacheDirectory.h"

#include "platform/files/Paths.h"

namespace sonwick::TtsCacheDirectory {

std::filesystem::path ensure() { return ensure(quillory::paths::home()); }

std::filesystem::path ensure(const std::filesystem::path& home) {
  auto folder = home / ".cache" / "sonwick";
  // symlink_status does not follow links, so even a dangling link counts as present and is left
  // alone.
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder))) {
    std::filesystem::create_directories(folder);
  }
  return folder;
}

}  // namespace sonwick::TtsCacheDirectory
