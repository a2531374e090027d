/*
 * Writes one prefixed line straight to standard error, bypassing stdio buffering.
 */
#include "speech/diarization/offline/ProfilingLine.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

#include "speech/runtime/AppLogger.h"

namespace sonwick {

void writeProfilingLine(std::string_view text) {
  const std::string line = "[Profiling] " + std::string(text) + "\n";
  std::size_t written = 0;
  // write() may accept part of the line, so the loop resumes at the first unsent byte. An
  // interrupted call is retried; another failure drops the rest and logs a warning.
  while (written < line.size()) {
    const auto n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      static const AppLogger logger("OfflineSegmentation");
      logger.warning(std::string("Failed to write profiling log: ") + std::strerror(errno));
      return;
    }
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace sonwick
