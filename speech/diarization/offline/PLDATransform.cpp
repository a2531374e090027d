/*
 * Turns speaker embeddings into rho vectors by running a model on bounded batches, and compares
 * two such vectors by cosine. The list form of transform() checks the lengths, warms the model up
 * and joins the rows that runBatch() returns for each slice; the single form wraps its embedding
 * in a list and goes the same way. Values enter the model as floats and come back widened to
 * doubles.
 */
#include "speech/diarization/offline/PLDATransform.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/DomainError.h"
#include "speech/diarization/OfflineDiarizerConfig.h"

namespace sonwick {

namespace ml = quillory::ml;

PLDATransform::PLDATransform(std::shared_ptr<ml::Model> pldaRhoModel, std::vector<double> psi)
    : model_(std::move(pldaRhoModel)), psi_(std::move(psi)) {}

std::vector<std::vector<double>> PLDATransform::transform(const std::vector<std::vector<float>>& embeddings,
                                                          std::stop_token stop) const {
  // Returns before the warm-up, so an empty list costs no prediction.
  if (embeddings.empty()) return {};
  // Checked for the whole list before any prediction, since runBatch() copies each embedding at
  // its full length into a row sized for 256 values.
  for (const auto& e : embeddings) {
    if (e.size() != embeddingDimension) {
      throw OfflineDiarizationError::invalidConfiguration("Expected " + std::to_string(embeddingDimension) +
                                                          "-dim embeddings, got " + std::to_string(e.size()));
    }
  }
  // Runs on each call with a non-empty list. A standard exception here is only logged; a lasting
  // fault shows up again in the first real batch.
  try {
    const auto warmup = memoryOptimizer_->getPooledBuffer(
        "offline_plda_warmup_embedding_" + std::to_string(embeddingDimension),
        {1, static_cast<std::int64_t>(embeddingDimension)}, ml::ElementType::float32);
    std::fill_n(warmup.dataAs<float>(), embeddingDimension, 0.0f);
    prefetchToNeuralEngine(warmup);
    model_->predict(ZeroCopyDiarizerFeatureProvider({{"embeddings", warmup}}));
  } catch (const std::exception& e) {
    logger_.debug(std::string("PLDA warmup skipped due to error: ") + e.what());
  }
  std::vector<std::vector<double>> rows;
  rows.reserve(embeddings.size());
  // 70 embeddings give slices starting at 0, 32 and 64, the last holding 6. A stop is noticed
  // between slices and discards the rows gathered so far.
  for (std::size_t from = 0; from < embeddings.size(); from += maxBatchSize) {
    if (stop.stop_requested()) throw quillory::CancelledError();
    auto batch = runBatch(embeddings, from, std::min(maxBatchSize, embeddings.size() - from));
    std::move(batch.begin(), batch.end(), std::back_inserter(rows));
  }
  return rows;
}

std::vector<double> PLDATransform::transform(const std::vector<float>& embedding) const {
  // Checked here as well so that the message speaks of one embedding; the list form would refuse
  // it too.
  if (embedding.size() != embeddingDimension) {
    throw OfflineDiarizationError::invalidConfiguration("Expected " + std::to_string(embeddingDimension) +
                                                        "-dim embedding, got " + std::to_string(embedding.size()));
  }
  // Naming the vector type selects the list overload. No stop token is passed on, so this form
  // cannot be cancelled.
  auto rows = transform(std::vector<std::vector<float>>{embedding});
  return rows.empty() ? std::vector<double>{} : rows.front();
}

std::vector<std::vector<double>> PLDATransform::runBatch(const std::vector<std::vector<float>>& embeddings,
                                                         std::size_t from, std::size_t count) const {
  if (count == 0) return {};
  if (count > maxBatchSize) {
    throw OfflineDiarizationError::invalidBatchSize("PldaRho batch size must be <= " + std::to_string(maxBatchSize) +
                                                    ", got " + std::to_string(count));
  }
  const auto input = memoryOptimizer_->createAlignedArray(
      {static_cast<std::int64_t>(count), static_cast<std::int64_t>(embeddingDimension)}, ml::ElementType::float32);
  for (std::size_t i = 0; i < count; ++i) {
    // Uses the array's stride, so rows land correctly even if the allocator pads them.
    std::copy(embeddings[from + i].begin(), embeddings[from + i].end(),
              input.dataAs<float>() + static_cast<std::int64_t>(i) * input.strides()[0]);
  }
  prefetchToNeuralEngine(input);
  const auto output = model_->predict(ZeroCopyDiarizerFeatureProvider({{"embeddings", input}}));
  const auto rho = output.featureValue("rho");
  if (!rho) throw OfflineDiarizationError::processingFailed("PldaRho model did not produce rho output");
  // A slice of 6 needs 6 * 128 = 768 values. Extra values are tolerated and ignored, but fewer
  // would make the slicing below read past the end.
  const auto needed = static_cast<std::int64_t>(count * rhoDimension);
  if (rho->elementType() != ml::ElementType::float32 || rho->count() < needed) {
    throw OfflineDiarizationError::processingFailed("PldaRho output must hold " + std::to_string(needed) +
                                                    " float values, got " + std::to_string(rho->count()));
  }
  const auto values = rho->toFloats();
  std::vector<std::vector<double>> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Row i is the half-open range from i * 128 to (i + 1) * 128, and assign() converts each float
    // to double.
    rows[i].assign(values.begin() + static_cast<std::ptrdiff_t>(i * rhoDimension),
                   values.begin() + static_cast<std::ptrdiff_t>((i + 1) * rhoDimension));
  }
  return rows;
}

double PLDATransform::score(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != rhoDimension || a.size() != b.size()) return 0;
  double dot = 0, na = 0, nb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  const double norms = std::sqrt(na) * std::sqrt(nb);
  // A zero vector would otherwise give 0 / 0. For a = (3, 4, 0, ...) and b = (1, 0, 0, ...) the
  // dot product is 3 and the norms multiply to 5, so the score is 0.6.
  return norms > 0 ? dot / norms : 0;
}

}  // namespace sonwick
