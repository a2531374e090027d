/*
 * Turns a hard warm-start clustering into per-frame cluster probabilities and, when asked, forces
 * the number of speakers into bounds. `cluster` flattens the feature vectors row by row, builds a
 * one-hot start from the labels, lets `runVBx` iterate on it and reads hard labels off the
 * resulting rows. `runVBx` alternates between fitting a Gaussian model per cluster to the current
 * probabilities and recomputing the probabilities from those models, until its objective settles.
 * `enforceSpeakerCount` is a separate step on a finished output: it replaces the hard labels with
 * a K-Means result when the count is out of range.
 */
#include "speech/diarization/VBxClustering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "platform/linalg/Blas.h"
#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {

namespace la = quillory::linalg;

namespace {
// The natural logarithm of 2π, not a base-2 logarithm.
constexpr double log2Pi = 1.8378770664093453;
// Finite on purpose: adding it once to an inertia makes the `< kLargest` test in
// `enforceSpeakerCount` reject that run.
constexpr double kLargest = std::numeric_limits<double>::max();

// `enforceSpeakerCount` is static and has no `logger_`, so it logs through this instance, built on
// first use.
const AppLogger& enforcementLogger() {
  static const AppLogger instance("OfflineVBx");
  return instance;
}

// Normalises a row to sum 1, or makes it uniform when its sum is not finite and positive.
void normaliseRow(double* row, std::int64_t k) {
  // Example: {2, 6} becomes {0.25, 0.75} and {0, 0} becomes {0.5, 0.5}. A NaN or infinite entry
  // makes the sum non-finite, so the whole row goes uniform instead of passing NaN on to the
  // matrix products.
  double sum = 0;
  for (std::int64_t j = 0; j < k; ++j) sum += row[j];
  if (std::isfinite(sum) && sum > 0) {
    for (std::int64_t j = 0; j < k; ++j) row[j] /= sum;
  } else {
    for (std::int64_t j = 0; j < k; ++j) row[j] = 1.0 / static_cast<double>(k);
  }
}

// Labels come out in ascending order because the map is sorted: three 0s and one 2 give "[0: 3, 2:
// 1]".
std::string histogram(const std::map<std::int64_t, std::int64_t>& counts) {
  std::ostringstream out;
  out << "[";
  bool first = true;
  for (const auto& [label, count] : counts) {
    out << (first ? "" : ", ") << label << ": " << count;
    first = false;
  }
  out << "]";
  return out.str();
}

}  // namespace

VBxClustering::VBxClustering(OfflineDiarizerConfig config, std::vector<double> psi, AppLogger logger)
    : config_(std::move(config)), psi_(std::move(psi)), logger_(std::move(logger)) {}

// Expects n*d values in `x`, n*k in `gamma` and at least d in `phiIn`; these lengths are not
// checked here. `gamma` is taken by value and updated in place. Within an iteration the order
// matters: cluster models from `gamma`, then `gamma` from the models and `pi`, then `pi` from the
// new `gamma`, then the objective.
VBxClustering::Run VBxClustering::runVBx(const std::vector<double>& x, std::int64_t n, std::int64_t d,
                                         const std::vector<double>& phiIn, std::vector<double> gamma, std::int64_t k,
                                         double tolerance, double fa, double fb, double smoothing,
                                         std::int64_t maxIterations) {
  if (!la::fitsBlas(n)) throw ASRError::processingFailed("VBx frame count exceeds supported range");
  if (!la::fitsBlas(k)) throw ASRError::processingFailed("VBx speaker count exceeds supported range");
  if (!la::fitsBlas(d)) throw ASRError::processingFailed("VBx feature dimension exceeds supported range");
  const auto N = static_cast<std::size_t>(n), K = static_cast<std::size_t>(k), D = static_cast<std::size_t>(d);

  // Softens the start so that a frame can still change cluster. With smoothing 7 and three
  // clusters, the row {1, 0, 0} becomes about {0.998, 0.001, 0.001}, and a row of zeros becomes
  // uniform. A negative smoothing skips this and uses the rows as given.
  if (smoothing >= 0) {
    for (std::size_t t = 0; t < N; ++t) {
      double* row = gamma.data() + t * K;
      // Subtracting the row's maximum makes the largest exponent 0, so `exp` cannot overflow and
      // the ratios stay the same.
      double maximum = -std::numeric_limits<double>::infinity();
      for (std::size_t j = 0; j < K; ++j) maximum = std::max(maximum, smoothing * row[j]);
      double sum = 0;
      for (std::size_t j = 0; j < K; ++j) {
        row[j] = std::exp(smoothing * row[j] - maximum);
        sum += row[j];
      }
      if (std::isfinite(sum) && sum > 0) {
        for (std::size_t j = 0; j < K; ++j) row[j] /= sum;
      } else {
        for (std::size_t j = 0; j < K; ++j) row[j] = 1.0 / static_cast<double>(K);
      }
    }
  }
  for (std::size_t t = 0; t < N; ++t) normaliseRow(gamma.data() + t * K, k);
  std::vector<double> pi(K, 1.0 / static_cast<double>(K));

  std::vector<double> phi(D), v(D);
  for (std::size_t j = 0; j < D; ++j) {
    // The floor keeps the square root real and above zero, even for a zero or negative variance.
    phi[j] = std::max(phiIn[j], 1e-12);
    v[j] = std::sqrt(phi[j]);
  }
  // `rho` carries the features scaled by the square root of the variances, which lets the updates
  // below be plain matrix products. `g` is the part of a frame's Gaussian log density that is the
  // same for all clusters: it cancels when the row is normalised and matters only for the
  // objective.
  std::vector<double> rho(N * D), g(N);
  for (std::size_t t = 0; t < N; ++t) {
    double squares = 0;
    for (std::size_t j = 0; j < D; ++j) {
      const double value = x[t * D + j];
      rho[t * D + j] = value * v[j];
      squares += value * value;
    }
    g[t] = -0.5 * (squares + static_cast<double>(D) * log2Pi);
  }
  const double faOverFb = fa / fb;
  const double halfFb = fb / 2;

  std::vector<double> elbos;
  // With no iterations allowed, the caller gets the prepared start, uniform weights and an empty
  // objective list.
  if (maxIterations <= 0) return {std::move(gamma), std::move(pi), std::move(elbos)};
  elbos.reserve(static_cast<std::size_t>(maxIterations));
  std::vector<double> ones(N, 1.0), counts(K), invL(K * D), gammaRho(K * D), alpha(K * D), logp(N * K), s(K);
  const int in = static_cast<int>(n), ik = static_cast<int>(k), id = static_cast<int>(d);
  for (std::int64_t iteration = 0; iteration < maxIterations; ++iteration) {
    // The transposed product with a vector of ones sums the columns of `gamma`, giving the soft
    // number of frames per cluster.
    la::gemv(la::Transpose::yes, in, ik, 1.0, gamma.data(), ones.data(), 0.0, counts.data());
    for (std::size_t c = 0; c < K; ++c) {
      for (std::size_t j = 0; j < D; ++j) {
        // Posterior variance per cluster and dimension. With fa/fb = 0.5, a count of 10 and phi =
        // 2 it is 1 / 11; a cluster without frames keeps the prior variance 1. The cap prevents a
        // division by zero or by a negative value.
        const double denominator = 1 + faOverFb * counts[c] * phi[j];
        invL[c * D + j] = denominator <= 1e-12 ? 1e12 : 1 / denominator;
      }
    }
    la::gemm(la::Transpose::yes, la::Transpose::no, ik, id, in, 1.0, gamma.data(), rho.data(), 0.0, gammaRho.data());
    // Posterior means: the probability-weighted sums of `rho`, shrunk by the variance. A cluster
    // without frames gets mean 0.
    for (std::size_t i = 0; i < K * D; ++i) alpha[i] = faOverFb * invL[i] * gammaRho[i];
    la::gemm(la::Transpose::no, la::Transpose::yes, in, ik, id, 1.0, rho.data(), alpha.data(), 0.0, logp.data());
    std::vector<double> clusterTerm(K, 0.0);
    for (std::size_t c = 0; c < K; ++c) {
      for (std::size_t j = 0; j < D; ++j) {
        const double a = alpha[c * D + j];
        // Expected squared size of the cluster model, variance plus squared mean. Half of it is
        // subtracted from the frame-to-model dot product below, as in a Gaussian log density.
        clusterTerm[c] += (invL[c * D + j] + a * a) * phi[j];
      }
      clusterTerm[c] *= 0.5;
    }
    std::vector<double> logPi(K);
    // The floor gives a cluster whose weight has dropped to 0 a log weight of about -18.4 instead
    // of minus infinity.
    for (std::size_t c = 0; c < K; ++c) logPi[c] = std::log(std::max(pi[c], 1e-8));
    double logLikelihood = 0;
    for (std::size_t t = 0; t < N; ++t) {
      double maximum = -std::numeric_limits<double>::infinity();
      for (std::size_t c = 0; c < K; ++c) {
        logp[t * K + c] = fa * (logp[t * K + c] - clusterTerm[c] + g[t]);
        s[c] = logp[t * K + c] + logPi[c];
        maximum = std::max(maximum, s[c]);
      }
      double sum = 0;
      for (std::size_t c = 0; c < K; ++c) {
        // Log-sum-exp. For scores -1000 and -1001 the plain exponentials would both be 0; shifted
        // they are 1 and 0.368, and the frame adds -1000 + ln(1.368), about -999.69, to the
        // likelihood.
        s[c] = std::exp(s[c] - maximum);
        sum += s[c];
      }
      double* row = gamma.data() + t * K;
      if (std::isfinite(sum) && sum > 0) {
        for (std::size_t c = 0; c < K; ++c) row[c] = s[c] / sum;
        logLikelihood += maximum + std::log(sum);
      } else {
        for (std::size_t c = 0; c < K; ++c) row[c] = 1.0 / static_cast<double>(K);
        logLikelihood += maximum;
      }
    }
    // The new weights are the column sums of the updated probabilities scaled to sum 1; they act
    // as priors in the next iteration.
    for (std::size_t c = 0; c < K; ++c) pi[c] = 0;
    for (std::size_t t = 0; t < N; ++t) {
      for (std::size_t c = 0; c < K; ++c) pi[c] += gamma[t * K + c];
    }
    normaliseRow(pi.data(), k);
    double logInvL = 0, sumInvL = 0, sumAlpha2 = 0;
    for (std::size_t i = 0; i < K * D; ++i) {
      logInvL += std::log(invL[i]);
      sumInvL += invL[i];
      sumAlpha2 += alpha[i] * alpha[i];
    }
    // The second term charges for models that move away from the prior. The constant D * K makes
    // it 0 for an unused cluster, where the variances are 1 and the means 0.
    const double elbo = logLikelihood + halfFb * (logInvL - sumInvL - sumAlpha2 + static_cast<double>(D * K));
    elbos.push_back(elbo);
    // The first iteration has nothing to compare with. The change is taken as an absolute value,
    // so a tiny drop stops the loop as well; a NaN objective never passes the test and the loop
    // runs to its limit.
    if (iteration > 0 && std::fabs(elbo - elbos[elbos.size() - 2]) < tolerance) break;
  }
  return {std::move(gamma), std::move(pi), std::move(elbos)};
}

// The length of the first vector sets the dimension: shorter vectors are padded with zeros and
// longer ones cut. Without features, or with an empty first vector, the output stays
// default-constructed.
VBxOutput VBxClustering::cluster(const std::vector<std::vector<double>>& features,
                                 const std::vector<std::int64_t>& ahcLabels) const {
  VBxOutput out;
  if (features.empty()) return out;
  const std::size_t d = features.front().size();
  if (d == 0) {
    logger_.error("VBx received empty feature vectors");
    return out;
  }
  std::vector<double> phi = psi_;
  if (phi.size() != d) {
    logger_.warning("PLDA psi dimension (" + std::to_string(psi_.size()) + ") mismatches rho dimension (" +
                    std::to_string(d) + "); falling back to identity");
    phi.assign(d, 1.0);
  }
  std::map<std::int64_t, std::int64_t> labelCounts;
  for (auto label : ahcLabels) ++labelCounts[label];
  // One column per distinct label, and at least one so that an empty label list still gives a
  // valid single cluster.
  const auto k = std::max<std::int64_t>(1, static_cast<std::int64_t>(labelCounts.size()));
  logger_.debug("VBx warm start clusters: " + std::to_string(k) + " histogram: " + histogram(labelCounts));

  const std::size_t n = features.size();
  const auto K = static_cast<std::size_t>(k);
  std::vector<double> x(n * d, 0.0);
  for (std::size_t t = 0; t < n; ++t) {
    std::copy_n(features[t].begin(), std::min(d, features[t].size()), x.begin() + static_cast<std::ptrdiff_t>(t * d));
  }
  std::vector<double> gamma(n * K, 0.0);
  if (ahcLabels.empty()) {
    std::fill(gamma.begin(), gamma.end(), 1.0 / static_cast<double>(K));
  } else {
    for (std::size_t t = 0; t < n && t < ahcLabels.size(); ++t) {
      // The label itself is the column number, clamped to 0..k-1: with labels 0, 1 and 5, k is 3
      // and the 5 lands in column 2. Frames beyond the end of the labels keep a zero row, which
      // the smoothing turns uniform.
      const auto column = std::min<std::int64_t>(std::max<std::int64_t>(ahcLabels[t], 0), k - 1);
      gamma[t * K + static_cast<std::size_t>(column)] = 1.0;
    }
  }
  Run run;
  try {
    // `gamma` is copied into the call, so the warm start is still intact for the fallback in the
    // handler.
    run = runVBx(x, static_cast<std::int64_t>(n), static_cast<std::int64_t>(d), phi, gamma, k,
                 config_.vbx.convergenceTolerance, config_.clustering.warmStartFa, config_.clustering.warmStartFb, 7.0,
                 config_.vbx.maxIterations);
  } catch (const std::exception& e) {
    logger_.error(std::string("VBx failed to prepare BLAS arguments: ") + e.what());
    run = {gamma, std::vector<double>(K, 1.0 / static_cast<double>(K)), {}};
  }
  std::vector<std::int64_t> hard(n, 0);
  for (std::size_t t = 0; t < n; ++t) {
    std::vector<double> row(run.gamma.begin() + static_cast<std::ptrdiff_t>(t * K),
                            run.gamma.begin() + static_cast<std::ptrdiff_t>((t + 1) * K));
    std::size_t best = 0;
    for (std::size_t c = 1; c < K; ++c) {
      // The strict comparison gives a tie to the lowest index: {0.4, 0.4, 0.2} yields 0.
      if (row[c] > row[best]) best = c;
    }
    hard[t] = static_cast<std::int64_t>(best);
    out.gamma.push_back(std::move(row));
  }
  if (!run.pi.empty()) {
    const auto [lo, hi] = std::minmax_element(run.pi.begin(), run.pi.end());
    logger_.debug("VBx mixture weights – min: " + std::to_string(*lo) + ", max: " + std::to_string(*hi) +
                  ", count: " + std::to_string(k));
  } else {
    logger_.debug("VBx mixture weights unavailable");
  }
  out.pi = std::move(run.pi);
  out.hardClusters = {std::move(hard)};
  // The number of columns, which can be larger than the number of clusters that some frame chose.
  out.numClusters = k;
  out.elbos = std::move(run.elbos);
  return out;
}

VBxOutput VBxClustering::enforceSpeakerCount(const VBxOutput& output, const std::vector<std::vector<double>>& embeddings,
                                             const std::optional<SpeakerCountConstraints>& constraints) {
  if (!constraints) return output;
  const std::int64_t assigned = output.assignedClusterCount();
  // Both counts have to lie within the bounds, and the assigned count is looked at first. With
  // bounds 2 to 4, five assigned clusters give count 5 and target 4; three assigned but one active
  // give count 1 and target 2.
  const std::int64_t count = (assigned < constraints->minSpeakers || assigned > constraints->maxSpeakers)
                                 ? assigned
                                 : output.activeClusterCount();
  if (count >= constraints->minSpeakers && count <= constraints->maxSpeakers) return output;
  const std::int64_t target = count < constraints->minSpeakers ? constraints->minSpeakers : constraints->maxSpeakers;
  enforcementLogger().info("Speaker count " + std::to_string(count) + " outside bounds [" +
                           std::to_string(constraints->minSpeakers) + ", " + std::to_string(constraints->maxSpeakers) +
                           "]; re-clustering to " + std::to_string(target));
  KMeansClustering::Result chosen;
  if (target < static_cast<std::int64_t>(embeddings.size())) {
    const auto x = kmeansNormalised(embeddings);
    std::optional<KMeansClustering::Result> best;
    double bestInertia = kLargest;
    // Seeds 0 to 9 are tried and the run with the smallest sum of squared distances to its
    // centroids wins. The distances are measured on the `kmeansNormalised` vectors.
    for (std::int64_t seed = 0; seed < 10; ++seed) {
      auto run = KMeansClustering::cluster(embeddings, target, 100, seed);
      double inertia = 0;
      for (std::size_t i = 0; i < x.size() && i < run.assignments.size(); ++i) {
        const auto a = run.assignments[i];
        if (a < 0 || a >= static_cast<std::int64_t>(run.centroids.size())) continue;
        const auto& c = run.centroids[static_cast<std::size_t>(a)];
        if (c.size() != x[i].size()) {
          inertia += kLargest;
          continue;
        }
        for (std::size_t j = 0; j < c.size(); ++j) inertia += (x[i][j] - c[j]) * (x[i][j] - c[j]);
      }
      // Strict comparisons keep the earliest seed on a tie and turn down a NaN inertia. If no run
      // qualifies, seed 0 is used below.
      if (inertia < kLargest && inertia < bestInertia) {
        bestInertia = inertia;
        best = std::move(run);
      }
    }
    chosen = best ? std::move(*best) : KMeansClustering::cluster(embeddings, target, 100, 0);
  } else {
    chosen = KMeansClustering::cluster(embeddings, target, 100, 0);
  }
  // Starts from a copy, so `gamma`, `pi` and `elbos` still describe the earlier clustering and
  // need not match the new `numClusters` or labels.
  VBxOutput out = output;
  out.hardClusters = {std::move(chosen.assignments)};
  out.centroids = std::move(chosen.centroids);
  out.numClusters = target;
  out.wasAdjusted = true;
  out.originalClusterCount = count;
  return out;
}

}  // namespace sonwick
