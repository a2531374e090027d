/*
 * Finds the user's base folders from environment variables, each with a fallback. An empty path
 * from the lookup means unset or not absolute, and the callers test for it before turning to the
 * next source.
 */
#include "platform/files/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quillory::paths {
namespace {

std::filesystem::path fromEnv(const char* name) {
  const char* value = std::getenv(name);
  // The XDG rules ignore relative paths.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path xdg(const char* variable, const char* fallbackBelowHome) {
  auto path = fromEnv(variable);
  // With XDG_CACHE_HOME unset and HOME=/home/u, the cache folder becomes /home/u/.cache.
  return path.empty() ? home() / fallbackBelowHome : path;
}

}  // namespace

std::filesystem::path home() {
  auto path = fromEnv("HOME");
  if (!path.empty()) return path;
  // Asks the user database, by real user id, when HOME gives no absolute path.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return "/tmp";
}

std::filesystem::path dataHome() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path configHome() { return xdg("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path cacheHome() { return xdg("XDG_CACHE_HOME", ".cache"); }
std::filesystem::path appDataDir() { return dataHome() / "Brindle"; }
std::filesystem::path appConfigDir() { return configHome() / "Quillory"; }

}  // namespace quillory::paths
