#pragma once
// Projects 256-value speaker embeddings into the 128-value PLDA ("rho") space in which
// whole-file diarization clusters speakers, by running the PldaRho model on batches of up to 32,
// and keeps the PLDA `psi` (across-class variances) that VBx needs.
//
// Copies share the model; one call at a time per copy.
#include <memory>
#include <stop_token>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

class PLDATransform {
 public:
  static constexpr std::size_t embeddingDimension = 256;
  static constexpr std::size_t rhoDimension = 128;
  static constexpr std::size_t maxBatchSize = 32;

  PLDATransform(std::shared_ptr<quillory::ml::Model> pldaRhoModel, std::vector<double> psi);

  // One rho row per embedding, in order. Throws OfflineDiarizationError (invalidConfiguration
  // for an embedding that is not 256 long, processingFailed for a "rho" output that is missing,
  // not float or too short), CancelledError, and the model's errors.
  std::vector<std::vector<double>> transform(const std::vector<std::vector<float>>& embeddings,
                                             std::stop_token stop = {}) const;
  std::vector<double> transform(const std::vector<float>& embedding) const;
  // Cosine of two rho vectors; 0 for other lengths or a zero vector.
  static double score(const std::vector<double>& a, const std::vector<double>& b);
  const std::vector<double>& phiParameters() const { return psi_; }

 private:
  std::vector<std::vector<double>> runBatch(const std::vector<std::vector<float>>& embeddings, std::size_t from,
                                            std::size_t count) const;

  std::shared_ptr<quillory::ml::Model> model_;
  std::vector<double> psi_;
  std::shared_ptr<ANEMemoryOptimizer> memoryOptimizer_ = std::make_shared<ANEMemoryOptimizer>();
  AppLogger logger_{"OfflinePLDA"};
};

}  // namespace sonwick
