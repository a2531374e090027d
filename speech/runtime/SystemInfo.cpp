#include "speech/runtime/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace sonwick::SystemInfo {
namespace {

std::string cpuName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

std::string memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return "unknown";
  const double gib = static_cast<double>(pages) * static_cast<double>(pageSize) / (1024.0 * 1024.0 * 1024.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", gib);
  return text;
}

}  // namespace

std::string summary() {
  utsname name{};
  uname(&name);
  return std::string(name.sysname) + " " + name.release + ", " + name.machine + ", " + cpuName() + ", " +
         std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + memory() + " RAM";
}

void logOnce(const AppLogger& logger) {
  static std::atomic<bool> didLog{false};
  if (didLog.exchange(true)) return;
  logger.info("Host environment: " + summary());
}

}  // namespace sonwick::SystemInfo
