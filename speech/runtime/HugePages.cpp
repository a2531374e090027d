#include "speech/runtime/HugePages.h"

#include <sys/mman.h>

#include <unistd.h>

#include <cstdint>

namespace sonwick {
namespace {

// Gives `advice` for the whole `unit`-sized pages within [data, data + bytes); true when there are
// none or the kernel took it.
bool adviseWholePages(void* data, std::size_t bytes, std::uintptr_t unit, int advice) noexcept {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + unit - 1) / unit * unit;
  const std::uintptr_t end = (begin + bytes) / unit * unit;
  return end <= first || ::madvise(reinterpret_cast<void*>(first), end - first, advice) == 0;
}

}  // namespace

void adviseHugePages(void* data, std::size_t bytes) noexcept {
  adviseWholePages(data, bytes, kHugePageBytes, MADV_HUGEPAGE);
}

bool populateForWriting(void* data, std::size_t bytes) noexcept {
  return adviseWholePages(data, bytes, static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
}

}  // namespace sonwick
