#include "speech/diarization/OfflineRecords.h"

#include <set>

namespace sonwick {

std::int64_t VBxOutput::activeClusterCount() const {
  if (pi.empty()) return numClusters;
  std::int64_t count = 0;
  for (double w : pi) {
    if (w > activeClusterEpsilon) ++count;
  }
  return count;
}

std::int64_t VBxOutput::assignedClusterCount() const {
  std::set<std::size_t> winners;
  for (const auto& row : gamma) {
    if (row.empty()) continue;
    std::size_t best = 0;
    for (std::size_t k = 1; k < row.size(); ++k) {
      if (row[k] > row[best]) best = k;
    }
    winners.insert(best);
  }
  if (winners.empty()) return activeClusterCount();
  return static_cast<std::int64_t>(winners.size());
}

}  // namespace sonwick
