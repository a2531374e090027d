#pragma once
// Fixed and bounded speaker counts for whole-file diarization: resolving the caller's count
// settings into one pair of bounds, a seeded and fully deterministic K-Means over embeddings,
// and the one-to-one assignment of each window's embeddings to clusters (a maximum-score
// assignment over an integer Hungarian algorithm).
//
// Synchronous functions without shared state (the loggers aside); each K-Means call has its own
// random generator, a 64-bit linear congruential one seeded from the caller's seed.
#include <cstdint>
#include <optional>
#include <vector>

namespace sonwick {

struct SpeakerCountConstraints {
  std::optional<std::int64_t> numSpeakers;  // present exactly when the bounds are equal
  std::int64_t minSpeakers = 1;
  std::int64_t maxSpeakers = 1;
  bool operator==(const SpeakerCountConstraints&) const = default;
};

SpeakerCountConstraints resolveSpeakerCountConstraints(std::int64_t embeddingCount,
                                                       std::optional<std::int64_t> numSpeakers,
                                                       std::optional<std::int64_t> minSpeakers,
                                                       std::optional<std::int64_t> maxSpeakers);

// The generator whose draws decide the initial centroids and the reseeding of empty clusters.
class SeededGenerator {
 public:
  explicit SeededGenerator(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  std::uint64_t uniform(std::uint64_t bound);  // in [0, bound), bound >= 1
  template <class T>
  void shuffle(std::vector<T>& values) {
    const std::size_t length = values.size();
    for (std::size_t j = 0; length - j >= 2; ++j) {
      const auto r = uniform(length - j);
      if (r != 0) std::swap(values[j], values[j + r]);
    }
  }

 private:
  std::uint64_t state_;
};

struct KMeansClustering {
  struct Result {
    std::vector<std::int64_t> assignments;
    std::vector<std::vector<double>> centroids;
  };
  static Result cluster(const std::vector<std::vector<double>>& embeddings, std::int64_t k, std::int64_t maxIterations,
                        std::optional<std::int64_t> seed = std::nullopt);
};

// Each embedding scaled to unit length when its norm exceeds 1e-10 (as K-Means sees them).
std::vector<std::vector<double>> kmeansNormalised(const std::vector<std::vector<double>>& embeddings);

// Rows are embeddings, columns clusters, higher is better. The column of each row, or -1 when
// the row was matched to padding.
std::vector<std::int64_t> maxScoreAssignment(const std::vector<std::vector<double>>& scores);
// Square s x s integer costs, row-major: each row's column, a permutation of 0 ... s-1.
std::vector<std::int64_t> linearSumAssignment(const std::vector<std::int64_t>& costs, std::int64_t s);
// Per chunk, its embeddings get distinct clusters; -2 for an embedding left without one.
std::vector<std::int64_t> constrainedChunkAssignment(const std::vector<std::vector<double>>& scores,
                                                     const std::vector<std::int64_t>& chunkIndices);

}  // namespace sonwick
