/*
 * Derives speaker count bounds that fit n embeddings, groups embeddings by K-Means, and matches
 * rows of scores to columns one to one. cluster scales the vectors, takes its starting centroids
 * from a SeededGenerator shuffle, then alternates assigning and averaging; refills of empty
 * clusters draw from the same generator, so the order of draws is part of the result for a given
 * seed. Matching is a chain: constrainedChunkAssignment splits rows by chunk, maxScoreAssignment
 * turns real scores into integer costs, and linearSumAssignment finds the cheapest permutation.
 */
#include "speech/diarization/KMeansClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "speech/runtime/AppLogger.h"

namespace sonwick {

namespace {
const AppLogger& constraintsLogger() {
  static const AppLogger instance("SpeakerCountConstraints");
  return instance;
}
const AppLogger& kmeansLogger() {
  static const AppLogger instance("KMeansClustering");
  return instance;
}
constexpr double largest = std::numeric_limits<double>::max();
// 128 bits hold the full product of two 64-bit values; uniform needs both its halves.
__extension__ typedef unsigned __int128 Product;
}  // namespace

// An exact count replaces both bounds; each is then capped at n and raised to at least 1, even for
// n = 0. With n = 5, min 4 and max 3, the minimum drops to 3, the bounds meet and numSpeakers
// becomes 3.
SpeakerCountConstraints resolveSpeakerCountConstraints(std::int64_t n, std::optional<std::int64_t> numSpeakers,
                                                       std::optional<std::int64_t> minSpeakers,
                                                       std::optional<std::int64_t> maxSpeakers) {
  std::int64_t lower = minSpeakers.value_or(1);
  std::int64_t upper = maxSpeakers.value_or(n);
  if (numSpeakers) lower = upper = *numSpeakers;
  lower = std::min(lower, n);
  if (lower < 2) lower = 1;
  upper = std::min(upper, n);
  if (upper < 2) upper = 1;
  if (lower > upper) {
    constraintsLogger().warning("minSpeakers (" + std::to_string(lower) + ") > maxSpeakers (" + std::to_string(upper) +
                                "); clamping minSpeakers to " + std::to_string(upper));
    lower = upper;
  }
  SpeakerCountConstraints out;
  out.minSpeakers = lower;
  out.maxSpeakers = upper;
  if (lower == upper) out.numSpeakers = lower;
  constraintsLogger().debug("Resolved constraints: numSpeakers=" +
                            (out.numSpeakers ? std::to_string(*out.numSpeakers) : std::string("nil")) +
                            ", min=" + std::to_string(lower) + ", max=" + std::to_string(upper));
  return out;
}

std::vector<std::vector<double>> kmeansNormalised(const std::vector<std::vector<double>>& embeddings) {
  auto x = embeddings;
  for (auto& e : x) {
    double s = 0;
    for (double v : e) s += v * v;
    const double norm = std::sqrt(s);
    // A near-zero vector has no usable direction and dividing by a zero norm would give NaN, so it
    // is kept as it is.
    if (norm > 1e-10) {
      const double scale = 1.0 / norm;
      for (double& v : e) v *= scale;
    }
  }
  return x;
}

std::uint64_t SeededGenerator::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return state_;
}

std::uint64_t SeededGenerator::uniform(std::uint64_t bound) {
  std::uint64_t x = next();
  Product product = static_cast<Product>(x) * bound;
  auto low = static_cast<std::uint64_t>(product);
  if (low < bound) {
    // This is 2^64 mod bound. Redrawing low halves under it leaves each result the same number of
    // x values; for bound 3 it is 1, so only low = 0 is redrawn. It is smaller than bound, which
    // lets the outer test skip the modulo for larger low halves.
    const std::uint64_t threshold = (0 - bound) % bound;
    while (low < threshold) {
      x = next();
      product = static_cast<Product>(x) * bound;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

KMeansClustering::Result KMeansClustering::cluster(const std::vector<std::vector<double>>& embeddings, std::int64_t k,
                                                   std::int64_t maxIterations, std::optional<std::int64_t> seed) {
  const auto n = static_cast<std::int64_t>(embeddings.size());
  Result result;
  if (n == 0) return result;
  const std::size_t d = embeddings.front().size();
  // With no dimensions or k below 1, each embedding goes to cluster 0 and the centroid list stays
  // empty, so it must not be indexed by assignment.
  if (d == 0 || std::min(n, k) <= 0) {
    result.assignments.assign(static_cast<std::size_t>(n), 0);
    return result;
  }
  // One cluster per embedding, with centroids copied unscaled. Past this point k < n, so the first
  // k shuffled positions exist.
  if (k >= n) {
    for (std::int64_t i = 0; i < n; ++i) result.assignments.push_back(i);
    result.centroids = embeddings;
    return result;
  }
  SeededGenerator generator(static_cast<std::uint64_t>(seed.value_or(0)));
  const auto x = kmeansNormalised(embeddings);
  std::vector<std::size_t> order(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Shuffling indices, rather than drawing k times, makes the starting points k different
  // embeddings.
  generator.shuffle(order);
  std::vector<std::vector<double>> centroids;
  for (std::int64_t c = 0; c < k; ++c) centroids.push_back(x[order[static_cast<std::size_t>(c)]]);

  std::vector<std::int64_t> previous(static_cast<std::size_t>(n), 0);
  if (maxIterations == 0) return {previous, centroids};
  for (std::int64_t iteration = 0;; ++iteration) {
    std::vector<std::int64_t> assignments(static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
      double best = largest;
      std::int64_t bestCluster = 0;
      for (std::size_t c = 0; c < centroids.size(); ++c) {
        double dist = largest;
        // A centroid of another length keeps the largest distance and cannot win; a row that
        // matches none stays in cluster 0.
        if (x[i].size() == centroids[c].size()) {
          dist = 0;
          for (std::size_t t = 0; t < x[i].size(); ++t) {
            const double diff = x[i][t] - centroids[c][t];
            dist += diff * diff;
          }
        }
        // Strict, so the lower cluster index wins a tie.
        if (dist < best) {
          best = dist;
          bestCluster = static_cast<std::int64_t>(c);
        }
      }
      assignments[i] = bestCluster;
    }
    if (assignments == previous) return {assignments, centroids};
    std::vector<std::vector<double>> sums(static_cast<std::size_t>(k), std::vector<double>(d, 0.0));
    std::vector<std::int64_t> counts(static_cast<std::size_t>(k), 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
      auto& sum = sums[static_cast<std::size_t>(assignments[i])];
      // Bounded by d, the first embedding's length, so a longer row cannot write past sum and a
      // shorter one adds only what it has.
      for (std::size_t t = 0; t < d && t < x[i].size(); ++t) sum[t] += x[i][t];
      ++counts[static_cast<std::size_t>(assignments[i])];
    }
    for (std::size_t c = 0; c < sums.size(); ++c) {
      if (counts[c] > 0) {
        const double scale = 1.0 / static_cast<double>(counts[c]);
        for (double& v : sums[c]) v *= scale;
        centroids[c] = std::move(sums[c]);
      } else {
        // An empty cluster has no mean; restarting it at a random embedding keeps k centroids and
        // avoids dividing by zero.
        centroids[c] = x[generator.uniform(static_cast<std::uint64_t>(n))];
      }
    }
    if (iteration >= 81) kmeansLogger().warning("K-Means slow convergence at iteration " + std::to_string(iteration + 1));
    previous = std::move(assignments);
    if (iteration + 1 >= maxIterations) return {previous, centroids};
  }
}

// Hungarian method that adds one row at a time along a cheapest augmenting path. For costs 1 2 / 1
// 5, row 0 first takes column 0; row 1 then pushes it to column 1, giving {1, 0} at cost 3 instead
// of 6. The matrix must hold at least s * s values.
std::vector<std::int64_t> linearSumAssignment(const std::vector<std::int64_t>& a, std::int64_t s) {
  if (s <= 0) return {};
  // Costs must stay far below this: a column is picked only if its reduced cost is less, and each
  // step relies on finding one.
  constexpr std::int64_t inf = 2305843009213693951LL;
  const auto size = static_cast<std::size_t>(s);
  // Index 0 is a sentinel: p[j] is the row matched to column j, 0 meaning free, and p[0] holds the
  // row being placed. way[j] remembers the column from which j was reached.
  std::vector<std::int64_t> u(size + 1, 0), v(size + 1, 0), p(size + 1, 0), way(size + 1, 0);
  auto cost = [&](std::size_t i, std::size_t j) { return a[(i - 1) * size + (j - 1)]; };
  for (std::size_t i = 1; i <= size; ++i) {
    p[0] = static_cast<std::int64_t>(i);
    std::size_t j0 = 0;
    std::vector<std::int64_t> minv(size + 1, inf);
    std::vector<bool> used(size + 1, false);
    do {
      used[j0] = true;
      const auto i0 = static_cast<std::size_t>(p[j0]);
      std::int64_t delta = inf;
      std::size_t j1 = 0;
      for (std::size_t j = 1; j <= size; ++j) {
        if (used[j]) continue;
        const std::int64_t reduced = cost(i0, j) - u[i0] - v[j];
        if (reduced < minv[j]) {
          minv[j] = reduced;
          way[j] = static_cast<std::int64_t>(j0);
        }
        if (minv[j] < delta) {
          delta = minv[j];
          j1 = j;
        }
      }
      // Shifting the potentials u and v by delta keeps matched pairs at reduced cost zero and the
      // others non-negative, so the search stays valid.
      for (std::size_t j = 0; j <= size; ++j) {
        if (used[j]) {
          u[static_cast<std::size_t>(p[j])] += delta;
          v[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (p[j0] != 0);
    // Walks back along way, moving each row one column on, until the new row has left column 0.
    do {
      const auto j1 = static_cast<std::size_t>(way[j0]);
      p[j0] = p[j1];
      j0 = j1;
    } while (j0 != 0);
  }
  std::vector<std::int64_t> out(size, 0);
  for (std::size_t j = 1; j <= size; ++j) {
    if (p[j] > 0) out[static_cast<std::size_t>(p[j] - 1)] = static_cast<std::int64_t>(j - 1);
  }
  return out;
}

std::vector<std::int64_t> maxScoreAssignment(const std::vector<std::vector<double>>& scores) {
  const std::size_t r = scores.size();
  if (r == 0) return {};
  const std::size_t c = scores.front().size();
  if (c == 0) return std::vector<std::int64_t>(r, -1);
  double maximum = -std::numeric_limits<double>::infinity();
  double minimum = std::numeric_limits<double>::infinity();
  bool anyFinite = false;
  for (const auto& row : scores) {
    for (double v : row) {
      if (!std::isfinite(v)) continue;
      anyFinite = true;
      maximum = std::max(maximum, v);
      minimum = std::min(minimum, v);
    }
  }
  if (!anyFinite) maximum = 0;
  // One below the lowest finite score, so a missing or non-finite entry ranks under each real one;
  // a row may still be given such a column.
  const double replacement = anyFinite ? minimum - 1 : -1;
  // Padding costs stay 0. The number of padded places is fixed, so their value does not change
  // which real pairs win.
  const std::size_t s = std::max(r, c);
  std::vector<std::int64_t> costs(s * s, 0);
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < c; ++j) {
      const double score = j < scores[i].size() && std::isfinite(scores[i][j]) ? scores[i][j] : replacement;
      // Turns highest score into lowest cost and keeps six decimals: with maximum 0.9, a score of
      // 0.4 costs 500000.
      costs[i * s + j] = static_cast<std::int64_t>(std::round((maximum - score) * 1000000.0));
    }
  }
  const auto columns = linearSumAssignment(costs, static_cast<std::int64_t>(s));
  std::vector<std::int64_t> out(r);
  for (std::size_t i = 0; i < r; ++i) out[i] = columns[i] < static_cast<std::int64_t>(c) ? columns[i] : -1;
  return out;
}

// Each chunk is solved on its own, so a cluster can recur across chunks but not within one. Scores
// {0.2}, {0.9}, {0.5} with chunks 0, 0, 1 give -2, 0, 0: the second row beats the first for the
// only cluster. Rows past the end of chunkIndices keep -2.
std::vector<std::int64_t> constrainedChunkAssignment(const std::vector<std::vector<double>>& scores,
                                                     const std::vector<std::int64_t>& chunkIndices) {
  std::vector<std::int64_t> out(scores.size(), -2);
  std::map<std::int64_t, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < scores.size() && i < chunkIndices.size(); ++i) groups[chunkIndices[i]].push_back(i);
  for (const auto& [chunk, positions] : groups) {
    std::vector<std::vector<double>> rows;
    for (auto i : positions) rows.push_back(scores[i]);
    const auto columns = maxScoreAssignment(rows);
    for (std::size_t k = 0; k < positions.size(); ++k) out[positions[k]] = columns[k] == -1 ? -2 : columns[k];
  }
  return out;
}

}  // namespace sonwick
