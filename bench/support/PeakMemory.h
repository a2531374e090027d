#pragma once
// Peak resident memory of one benchmark case. Creating a PeakMemory hands the heap's free
// memory back to the system and resets the process's high-water mark to what it holds then
// (Linux: "5" into /proc/self/clear_refs), so a case never reports the peak of a case or fixture
// before it, nor reuses their freed memory unseen; that amount is the base.
#include <malloc.h>

#include <fstream>
#include <string>

namespace quillory::bench {

class PeakMemory {
 public:
  PeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    base_ = statusKilobytes("VmRSS:");
  }
  // The highest resident memory since the case began, everything the process holds included.
  double peakMegabytes() const { return static_cast<double>(statusKilobytes("VmHWM:")) / 1024.0; }
  // That peak above what the process held when the case began: what the case itself added.
  double addedPeakMegabytes() const { return static_cast<double>(statusKilobytes("VmHWM:") - base_) / 1024.0; }
  // Resident memory now above the base: what the case still holds.
  double retainedMegabytes() const { return static_cast<double>(statusKilobytes("VmRSS:") - base_) / 1024.0; }

  static long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return 0;
  }

 private:
  long base_ = 0;
};

}  // namespace quillory::bench
