/*
 * Shares the cores among models running together; the expected count is one process-wide atomic.
 */
#include "platform/ml/Runtime.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace quillory::ml {
namespace {
std::atomic<int> parallelModels{1};
}

void setExpectedParallelModels(int count) { parallelModels.store(std::max(1, count)); }

int expectedParallelModels() { return parallelModels.load(); }

int intraOpThreads(int configured) {
  if (configured > 0) return configured;
  // hardware_concurrency() may return 0, which counts as one core. Eight cores and three models
  // give 2 threads each.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return std::max(1, cores / expectedParallelModels());
}

}  // namespace quillory::ml
