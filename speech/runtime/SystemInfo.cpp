/*
 * Gathers facts about the Linux host and this process from system files and calls, and formats the
 * host facts as one log line. Small readers scan a file for one field and give an empty result
 * when it is missing, so a host lacking some files still gets a line. The memory figures open
 * /proc/self/status afresh for every field and keep nothing between calls.
 */
#include "speech/runtime/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace sonwick::SystemInfo {
namespace {

// Returns the first match, so on a machine with one block per processor the first block answers.
// An empty value gives an empty string, which differs from nullopt for a missing key.
std::optional<std::string> cpuinfoField(const std::string& key) {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    // The prefix test alone would let the key "model" match a "model name" line. Trimming the
    // padding before the colon leaves 10 characters against 5, so that line is skipped.
    if (name.find_last_not_of(" \t") + 1 != key.size()) continue;
    const auto start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return std::nullopt;
}

std::string firstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string prettyName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string value = line.substr(12);
      // The value may be quoted or bare; the size test keeps a lone quote character from being
      // cut.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return {};
}

// "VmRSS:     1234 kB" -> bytes
std::optional<std::uint64_t> statusField(const std::string& key) {
  std::ifstream in("/proc/self/status");
  if (!in) return std::nullopt;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) {
      std::istringstream fields(line.substr(key.size() + 1));
      std::uint64_t kb = 0;
      // Extraction skips the padding and stops after the digits, so the unit is never parsed: 1234
      // gives 1263616 bytes.
      if (fields >> kb) return kb * 1024;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

constexpr const char* kArchitecture =
#if defined(__x86_64__)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#elif defined(__i386__)
    "i386";
#else
    "unknown";
#endif

}  // namespace

std::string binaryByteCount(std::uint64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* units[] = {"KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  // The unit bound keeps the index inside the table, so larger values stay in PB.
  while (value >= 1024.0 && unit < 4) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  // Whole values drop the decimal: 1048576 bytes divides down to 1 and prints "1 MB", while 1536
  // prints "1.5 KB".
  if (value == static_cast<double>(static_cast<std::uint64_t>(value))) {
    std::snprintf(text, sizeof text, "%.0f %s", value, units[unit]);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
  }
  return text;
}

HostFacts hostFacts() {
  HostFacts facts;
  utsname name{};
  if (uname(&name) == 0) facts.kernelRelease = name.release;
  facts.distribution = prettyName();
  facts.architecture = kArchitecture;
  facts.processorName = cpuinfoField("model name");
  facts.hardwareModel = cpuinfoField("Hardware");
  if (!facts.hardwareModel) {
    std::string product = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) facts.hardwareModel = product;
  }
  facts.activeProcessors = sysconf(_SC_NPROCESSORS_ONLN);
  facts.totalProcessors = sysconf(_SC_NPROCESSORS_CONF);
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  // sysconf reports failure as -1, which would turn into a huge number once cast to unsigned; the
  // field then stays 0.
  if (pages > 0 && pageSize > 0) facts.physicalMemoryBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  return facts;
}

std::string summary(const HostFacts& f) {
  std::string version = "Linux " + f.kernelRelease;
  if (!f.distribution.empty()) version += " (" + f.distribution + ")";
  const std::string chip = f.processorName ? *f.processorName : f.hardwareModel ? *f.hardwareModel : "UnknownChip";
  return version + ", arch=" + f.architecture + ", chip=" + chip + ", cores=" + std::to_string(f.activeProcessors) +
         "/" + std::to_string(f.totalProcessors) + ", mem=" + binaryByteCount(f.physicalMemoryBytes);
}

std::string summary() { return summary(hostFacts()); }

void logOnce(const AppLogger& logger) {
  static std::atomic<bool> didLog{false};
  // The exchange sets the flag and returns its old value in one step, so of several concurrent
  // callers exactly one sees false and logs.
  if (didLog.exchange(true)) return;
  logger.info("Host environment: " + summary());
}

std::optional<std::uint64_t> currentResidentMemoryBytes() { return statusField("VmRSS"); }

std::optional<std::uint64_t> currentPhysicalFootprintBytes() {
  auto anon = statusField("RssAnon");
  auto shmem = statusField("RssShmem");
  if (!anon) return std::nullopt;
  // Resident file-backed pages are left out. The anonymous part is required, while a missing
  // shared-memory field counts as zero.
  return *anon + shmem.value_or(0);
}

std::optional<std::uint64_t> peakPhysicalFootprintBytes() { return statusField("VmHWM"); }

std::optional<std::uint64_t> peakResidentMemoryBytes() { return statusField("VmHWM"); }

}  // namespace sonwick::SystemInfo
