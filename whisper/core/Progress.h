#pragma once
// A tree of work counts, as a transcription reports it: a total and a completed unit count, and
// children that each stand for a number of the parent's units and pass them on in proportion as
// they complete. Safe to use from several threads.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace murmel {

class Progress {
 public:
  std::int64_t totalUnitCount() const;
  void setTotalUnitCount(std::int64_t total);
  std::int64_t completedUnitCount() const;
  void setCompletedUnitCount(std::int64_t completed);
  // Own completed units plus the children's shares.
  double fractionCompleted() const;
  // Finished when the total is positive and every unit is completed (children included).
  bool isFinished() const;
  void addChild(std::shared_ptr<Progress> child, std::int64_t pendingUnitCount);

 private:
  mutable std::mutex mutex_;
  std::int64_t total_ = 0;
  std::int64_t completed_ = 0;
  std::vector<std::pair<std::shared_ptr<Progress>, std::int64_t>> children_;
};

}  // namespace murmel
