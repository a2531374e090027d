/*
 * Groups embeddings in stages: scaled rows fill one flat matrix, the linkage routine turns it into
 * merge rows, those become child and height tables, and a stack walk from the root hands out
 * labels. A last pass renumbers them, because the walk meets clusters in tree order rather than
 * input order. The tables are local to the call, so calls on one object share only the logger.
 */
#include "speech/diarization/AHCClustering.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "speech/runtime/StringUtils.h"
#include "speech/diarization/CentroidLinkage.h"

namespace sonwick {

std::vector<std::int64_t> AHCClustering::cluster(const std::vector<std::vector<double>>& embeddings,
                                                 double threshold) const {
  const std::size_t n = embeddings.size();
  if (n == 0) return {};
  const std::size_t d = embeddings.front().size();
  if (d == 0) return std::vector<std::int64_t>(n, 0);
  if (n == 1) return {0};

  std::vector<double> matrix(n * d, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& e = embeddings[i];
    double s = 0;
    // The first row fixes the width d: a shorter row is padded with zeros, a longer one is cut.
    for (std::size_t k = 0; k < d && k < e.size(); ++k) s += e[k] * e[k];
    const double scale = s > 0 ? 1.0 / std::sqrt(s) : 0.0;
    for (std::size_t k = 0; k < d && k < e.size(); ++k) matrix[i * d + k] = e[k] * scale;
  }
  std::vector<double> linkage(4 * (n - 1), 0.0);
  const auto status = fastcluster_compute_centroid_linkage(matrix.data(), n, d, linkage.data(), linkage.size());
  std::vector<std::int64_t> labels(n);
  if (status != 0) {
    logger_.error("fastcluster failed with status " + std::to_string(status));
    for (std::size_t i = 0; i < n; ++i) labels[i] = static_cast<std::int64_t>(i);
    return labels;
  }
  // NaN fails both comparisons of the range check, so it needs its own branch.
  if (std::isnan(threshold)) {
    logger_.warning("Clustering threshold is NaN; disabling AHC merging");
    threshold = 0;
  } else if (threshold < 0 || threshold > 2) {
    logger_.warning("Clustering threshold " + StringUtils::shortestDecimal(threshold) + " outside [0, 2]; clamping");
    threshold = std::max(0.0, std::min(threshold, 2.0));
  }

  // Cut top-down: a node at or below the threshold is one cluster, a higher (or NaN) node splits.
  const std::size_t nodes = 2 * n - 1;
  std::vector<std::size_t> left(nodes), right(nodes);
  std::vector<double> height(nodes, 0.0);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    left[n + k] = static_cast<std::size_t>(linkage[4 * k]);
    right[n + k] = static_cast<std::size_t>(linkage[4 * k + 1]);
    height[n + k] = linkage[4 * k + 2];
  }
  std::int64_t nextLabel = 0;
  // Leaves are 0 to n - 1; the last merge, node 2n - 2, is the root.
  std::vector<std::size_t> stack{nodes - 1};
  while (!stack.empty()) {
    const std::size_t node = stack.back();
    stack.pop_back();
    if (node < n) {
      labels[node] = nextLabel++;
      continue;
    }
    // Centroid heights can fall towards the root, so a node further down may exceed the threshold;
    // the whole subtree still gets one label.
    if (height[node] <= threshold) {
      const std::int64_t label = nextLabel++;
      std::vector<std::size_t> below{node};
      while (!below.empty()) {
        const std::size_t x = below.back();
        below.pop_back();
        if (x < n) {
          labels[x] = label;
        } else {
          below.push_back(left[x]);
          below.push_back(right[x]);
        }
      }
    } else {
      stack.push_back(right[node]);
      stack.push_back(left[node]);
    }
  }
  std::map<std::int64_t, std::int64_t> renumber;
  for (auto& label : labels) {
    // Labels 2, 0, 2 become 0, 1, 0: emplace keeps the number a label got first.
    auto [it, inserted] = renumber.emplace(label, static_cast<std::int64_t>(renumber.size()));
    label = it->second;
  }
  return labels;
}

}  // namespace sonwick
