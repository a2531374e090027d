/*
 * Adds up work over a tree of nodes, where a query on a parent locks it and then asks each child,
 * which locks itself in turn. Locks are therefore taken from parent to child, so the links must
 * not form a cycle.
 */
#include "whisper/core/Progress.h"

#include <algorithm>

namespace murmel {

std::int64_t Progress::totalUnitCount() const { std::lock_guard l(mutex_); return total_; }
void Progress::setTotalUnitCount(std::int64_t total) { std::lock_guard l(mutex_); total_ = total; }

// A child adds its units only once it is finished: one worth 4 units and half done adds 0 here,
// but 2 to the sum in `fractionCompleted`.
std::int64_t Progress::completedUnitCount() const {
  std::lock_guard l(mutex_);
  std::int64_t done = completed_;
  for (const auto& [child, units] : children_) {
    if (child->isFinished()) done += units;
  }
  return done;
}

void Progress::setCompletedUnitCount(std::int64_t completed) { std::lock_guard l(mutex_); completed_ = completed; }

double Progress::fractionCompleted() const {
  std::lock_guard l(mutex_);
  if (total_ <= 0) return 0;
  double done = double(completed_);
  for (const auto& [child, units] : children_) done += child->fractionCompleted() * double(units);
  return std::min(1.0, done / double(total_));
}

bool Progress::isFinished() const {
  const std::int64_t total = totalUnitCount();
  return total > 0 && completedUnitCount() >= total;
}

void Progress::addChild(std::shared_ptr<Progress> child, std::int64_t pendingUnitCount) {
  std::lock_guard l(mutex_);
  children_.emplace_back(std::move(child), pendingUnitCount);
}

}  // namespace murmel
