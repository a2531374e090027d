#pragma once
// Advice that a large buffer about to be written the first time be backed by huge pages, so that
// its first writes fault once per 2 MiB instead of once per 4 KiB and its release unmaps a few
// hundred entries rather than tens of thousands.
#include <cstddef>

namespace sonwick {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Advises the whole huge pages within [data, data + bytes); the rest is left as it is. Advice
// only: a kernel without huge pages ignores it, and nothing changes what the buffer holds.
void adviseHugePages(void* data, std::size_t bytes) noexcept;

// Faults in, writable and zero-filled by the kernel, the whole pages within [data, data + bytes)
// in one system call, so that the buffer's first writes find their memory in place without being
// preceded by writes of zeros. False when the kernel cannot (before Linux 5.14); the pages then
// fault as they are first written.
bool populateForWriting(void* data, std::size_t bytes) noexcept;

}  // namespace sonwick
