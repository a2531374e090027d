/*
 * Builds the item that offers a text under several types, and moves the bytes of one type through
 * a pipe: blocking for a write, non-blocking under one overall deadline for a read.
 */
#include "platform/pasteboard/SelectionData.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace quillory::selection {

PasteboardItem textItem(const std::string& text) {
  PasteboardItem item;
  for (const char* type : kTextTypes) item[type] = text;
  return item;
}

bool writeAll(int fd, const std::string& bytes) {
  sigset_t pipeSignal;
  sigset_t previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Blocked for this thread only, so a write to a closed pipe fails with EPIPE and leaves the
  // signal pending.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::size_t written = 0;
  bool broken = false;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      broken = errno == EPIPE;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  // Takes the pending SIGPIPE without waiting; it would otherwise be delivered once the old mask
  // is back.
  if (broken) {
    const timespec none{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written == bytes.size();
}

std::optional<std::string> readAll(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  while (true) {
    // Worked out anew each round, so all pieces share one limit: 400 ms into the 1000, poll waits
    // 600 at most.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd polled{fd, POLLIN, 0};
    if (::poll(&polled, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // End of file: an empty result here is a complete answer, unlike nullopt.
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxTypeBytes) return std::nullopt;
  }
}

}  // namespace quillory::selection
