#pragma once
// Agglomerative clustering of speaker embeddings: L2-normalise, build the centroid-linkage
// dendrogram, cut it at a distance threshold and number the clusters 0, 1, ... in order of
// first appearance. The warm start of VBx, and the final labels when VBx is skipped.
//
// Synchronous; runs on the caller's thread and holds no state beyond its logger.
#include <cstdint>
#include <vector>

#include "speech/runtime/AppLogger.h"

namespace sonwick {

class AHCClustering {
 public:
  explicit AHCClustering(AppLogger logger = AppLogger("OfflineAHC")) : logger_(std::move(logger)) {}

  // One label per embedding. A failed linkage gives every embedding its own cluster (logged);
  // a NaN threshold counts as 0, one outside [0, 2] is clamped (both logged).
  std::vector<std::int64_t> cluster(const std::vector<std::vector<double>>& embeddings, double threshold) const;

 private:
  AppLogger logger_;
};

}  // namespace sonwick
