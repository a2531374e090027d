#pragma once
// VBx: variational Bayesian refinement of an agglomerative clustering over the PLDA features of
// the speaker embeddings (a mixture of speaker models with diagonal across-class covariance
// `psi`, no transitions between frames), warm-started from the AHC labels. Then, when the
// number of speakers found lies outside the caller's bounds, a K-Means re-clustering to the
// nearest bound.
//
// Synchronous and without shared state; the matrix products go to BLAS.
#include <cstdint>
#include <optional>
#include <vector>

#include "speech/diarization/KMeansClustering.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/diarization/OfflineRecords.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class VBxClustering {
 public:
  // `psi`: the across-class variances, one per PLDA dimension.
  VBxClustering(OfflineDiarizerConfig config, std::vector<double> psi, AppLogger logger = AppLogger("OfflineVBx"));

  // Never throws: a run that cannot be prepared falls back to the warm start (logged).
  VBxOutput cluster(const std::vector<std::vector<double>>& features, const std::vector<std::int64_t>& ahcLabels) const;

  struct Run {
    std::vector<double> gamma;  // n x K, row-major
    std::vector<double> pi;
    std::vector<double> elbos;
  };
  // Throws ASRError::processingFailed when n, K or D does not fit a 32-bit BLAS dimension.
  static Run runVBx(const std::vector<double>& x, std::int64_t n, std::int64_t d, const std::vector<double>& phi,
                    std::vector<double> gamma, std::int64_t k, double tolerance, double fa, double fb,
                    double smoothing, std::int64_t maxIterations);

  static VBxOutput enforceSpeakerCount(const VBxOutput& output, const std::vector<std::vector<double>>& embeddings,
                                       const std::optional<SpeakerCountConstraints>& constraints);

 private:
  OfflineDiarizerConfig config_;
  std::vector<double> psi_;
  AppLogger logger_;
};

}  // namespace sonwick
