/*
 * Drains the descriptor: each read fills a stack buffer with whole event records of varying
 * length, which are handed over one by one until a read brings nothing.
 */
#include "platform/files/InotifyEvents.h"

#include <unistd.h>

#include <cerrno>

namespace quillory::files {

void readInotifyEvents(int fd, const std::function<void(const inotify_event&)>& handle) {
  alignas(inotify_event) char buffer[16384];
  while (true) {
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    // With nothing waiting, a non-blocking read fails with EAGAIN and ends the loop here, as other
    // errors do.
    if (length <= 0) return;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // `len` counts the name and its padding, so this lands on the next record.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      handle(*event);
    }
  }
}

}  // namespace quillory::files
