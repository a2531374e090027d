#pragma once
// One line describing the host, written once per process before the first model load, and the
// process's memory figures. Everything is read from /proc and the system's own files.
#include <cstdint>
#include <optional>
#include <string>

#include "speech/runtime/AppLogger.h"

namespace sonwick::SystemInfo {

// What the host line is made of.
struct HostFacts {
  std::string kernelRelease;                 // uname: "6.1.0-18-amd64"
  std::string distribution;                  // /etc/os-release PRETTY_NAME, may be empty
  std::string architecture;                  // fixed at build time: "x86_64", "aarch64"
  std::optional<std::string> processorName;  // /proc/cpuinfo "model name"
  std::optional<std::string> hardwareModel;  // /proc/cpuinfo "Hardware", else the DMI product name
  long activeProcessors = 0;
  long totalProcessors = 0;
  std::uint64_t physicalMemoryBytes = 0;
};

HostFacts hostFacts();

// "Linux <release> (<distribution>), arch=<arch>, chip=<processor, else hardware model, else
// UnknownChip>, cores=<active>/<total>, mem=<memory, e.g. 15.5 GB>".
std::string summary(const HostFacts& facts);
std::string summary();

// The first call in the process logs "Host environment: " + summary() at info level; later calls
// (also concurrent ones) do nothing.
void logOnce(const AppLogger& logger);

// Memory of this process in bytes (VmRSS, RssAnon + RssShmem, VmHWM); absent when /proc cannot
// be read. Linux has no separate peak of the footprint: the peak resident size stands in.
std::optional<std::uint64_t> currentResidentMemoryBytes();
std::optional<std::uint64_t> currentPhysicalFootprintBytes();
std::optional<std::uint64_t> peakPhysicalFootprintBytes();
std::optional<std::uint64_t> peakResidentMemoryBytes();

// 1024-based byte count text: "512 bytes", "1.5 KB", "15.5 GB".
std::string binaryByteCount(std::uint64_t bytes);

}  // namespace sonwick::SystemInfo
