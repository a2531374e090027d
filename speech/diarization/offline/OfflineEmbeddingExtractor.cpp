/*
 * Turns audio windows plus speaker masks into speaker embeddings. In extractEmbeddings,
 * segmentation chunks arrive over a channel and their audio is batched through the FBANK model;
 * each speaker's mask then weights the embedding model, and the embeddings are batched again
 * through the PLDA transform. embedSpans and embedSpan use the same two models without masks or
 * PLDA, on time ranges chosen by the caller. The constructor fixes the input shapes, frame count
 * and batch limit that both routes rely on. The two batching stages keep records and model inputs
 * in parallel lists, which have to be filled and cleared together.
 */
#include "speech/diarization/offline/OfflineEmbeddingExtractor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/errors/DomainError.h"
#include "speech/runtime/StringUtils.h"
#include "speech/diarization/offline/FrameGrid.h"
#include "speech/diarization/offline/ProfilingLine.h"

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// Takes the last dimension, or the one before it when the last is flexible (below 1): [1, 1,
// 160000] gives 160000 and [1, 589, -1] gives 589. Only these two are looked at before the
// fallback applies.
std::int64_t resolvedDimension(const ml::FeatureDescription& d, std::int64_t fallback) {
  if (d.shape.empty()) return fallback;
  if (d.shape.back() >= 1) return d.shape.back();
  if (d.shape.size() >= 2 && d.shape[d.shape.size() - 2] >= 1) return d.shape[d.shape.size() - 2];
  return fallback;
}

// The first enumerated shape takes precedence over the plain shape, the same choice resolvedShape
// makes, so the rank and the shape agree.
std::size_t shapeRank(const ml::FeatureDescription& d) {
  if (!d.enumeratedShapes.empty() && !d.enumeratedShapes.front().empty()) return d.enumeratedShapes.front().size();
  return d.shape.size();
}

// Keeps the model's fixed dimensions and fills flexible ones from the same position in the
// fallback, repeating its last value past its end. [-1, 1, 160000] with fallback [1, 1, 160000]
// gives [1, 1, 160000]. Every dimension returned is at least 1.
ml::Shape resolvedShape(const ml::FeatureDescription& d, const ml::Shape& fallback) {
  auto fallbackAt = [&](std::size_t i) -> std::int64_t {
    if (fallback.empty()) return 1;
    return i < fallback.size() ? fallback[i] : fallback.back();
  };
  const ml::Shape* shapeTemplate = nullptr;
  if (!d.enumeratedShapes.empty() && !d.enumeratedShapes.front().empty()) {
    shapeTemplate = &d.enumeratedShapes.front();
  } else if (!d.shape.empty()) {
    shapeTemplate = &d.shape;
  }
  ml::Shape out;
  if (shapeTemplate) {
    for (std::size_t i = 0; i < shapeTemplate->size(); ++i) {
      out.push_back((*shapeTemplate)[i] > 0 ? (*shapeTemplate)[i] : std::max<std::int64_t>(fallbackAt(i), 1));
    }
    return out;
  }
  for (auto v : fallback) out.push_back(std::max<std::int64_t>(v, 1));
  return out;
}

// Ones with `last` at the end: rank 2, minimum 3 and last 160000 give [1, 1, 160000].
ml::Shape trailing(std::size_t rank, std::size_t minimum, std::int64_t last) {
  ml::Shape shape(std::max(rank, minimum), 1);
  shape.back() = last;
  return shape;
}

// The first `count` elements (in logical order) of a float array: one copy when it is dense.
void copyLeading(const ml::MultiArray& array, const float* values, std::int64_t count) {
  // The direct copy needs both conditions: another element type has a different layout, and gaps
  // between rows would shift the values. The caller keeps `count` within both the array and the
  // source.
  if (array.elementType() == ml::ElementType::float32 && array.isContiguous()) {
    std::copy_n(values, count, array.dataAs<float>());
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) array.setValue(i, values[i]);
}

std::string shapeText(const ml::Shape& shape) {
  std::string text;
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? "×" : "") + std::to_string(shape[i]);
  return text;
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Re-centres filter-bank features [d0, d1, rows, frames] over the frames that hold real audio,
// so the zeros that complete a short window do not pull the means.
void normalizeFbankFeatures(const ml::MultiArray& features, const ml::MultiArray& audio) {
  // Other layouts are left as they are, without an error, because the indexing below assumes four
  // dimensions of floats.
  if (features.elementType() != ml::ElementType::float32 || audio.elementType() != ml::ElementType::float32 ||
      features.rank() != 4) {
    return;
  }
  const auto samples = audio.toFloats();
  const auto rows = features.shape()[2];
  const auto columns = features.shape()[3];
  // One flag for each feature column, derived from the audio samples behind it.
  const auto silent = zeroSampleFrameFlags(samples, columns);
  std::vector<std::int64_t> voiced;
  for (std::int64_t c = 0; c < columns; ++c) {
    if (!silent[static_cast<std::size_t>(c)]) voiced.push_back(c);
  }
  // With no voiced frame there is nothing to average, and the division below would be by zero.
  // With every frame voiced there is no padding to correct for.
  if (voiced.empty() || static_cast<std::int64_t>(voiced.size()) == columns) return;
  for (std::int64_t r = 0; r < rows; ++r) {
    double sum = 0;
    for (auto c : voiced) {
      const std::int64_t index[4] = {0, 0, r, c};
      sum += features.at(index);
    }
    // The mean comes from voiced frames but is subtracted from all of them. A row 2, 4, 0, 0 with
    // the first two voiced has mean 3 and becomes -1, 1, -3, -3.
    const double mean = static_cast<double>(static_cast<float>(sum / static_cast<double>(voiced.size())));
    for (std::int64_t c = 0; c < columns; ++c) {
      const std::int64_t index[4] = {0, 0, r, c};
      features.setAt(index, static_cast<float>(features.at(index) - mean));
    }
  }
}

}  // namespace

// Checks the models' input and output names up front, so that a wrong model fails here with a
// clear message and not in the middle of a recording.
OfflineEmbeddingExtractor::OfflineEmbeddingExtractor(std::shared_ptr<ml::Model> fbankModel,
                                                     std::shared_ptr<ml::Model> embeddingModel,
                                                     std::optional<PLDATransform> pldaTransform,
                                                     OfflineDiarizerConfig config)
    : fbankModel_(std::move(fbankModel)),
      embeddingModel_(std::move(embeddingModel)),
      pldaTransform_(std::move(pldaTransform)),
      config_(std::move(config)) {
  windowSamples_ = config_.samplesPerWindow();
  // Logs and throws when a feature is missing; otherwise returns a copy, so the result does not
  // depend on the lifetime of the model's description.
  auto require = [&](const ml::FeatureDescription* feature, const char* line) {
    if (feature == nullptr) {
      logger_.error(line);
      throw OfflineDiarizationError::modelNotLoaded(line);
    }
    return *feature;
  };
  const auto audio = require(fbankModel_->description().input("audio"),
                             "FBANK model is missing `audio` multiarray input; required for offline pipeline");
  // The smaller of the model's input length and the configured window, so neither the array nor
  // the window buffer is overrun.
  audioSampleCount_ = std::max<std::int64_t>(1, std::min(resolvedDimension(audio, windowSamples_), windowSamples_));
  fbankInputShape_ = resolvedShape(audio, trailing(shapeRank(audio), 3, audioSampleCount_));
  require(fbankModel_->description().output("fbank_features"), "FBANK model missing `fbank_features` multiarray output");
  require(embeddingModel_->description().input("fbank_features"),
          "Embedding model missing `fbank_features` multiarray input");
  const auto weights = require(embeddingModel_->description().input("weights"), "Embedding model missing `weights` multiarray input");
  // 589 frames is assumed when the model leaves both trailing dimensions flexible. Masks are
  // resampled to this count before use.
  weightFrameCount_ = std::max<std::int64_t>(1, resolvedDimension(weights, 589));
  weightInputShape_ = resolvedShape(weights, trailing(shapeRank(weights), 2, weightFrameCount_));
  // Held between 1 and 32: a configured batch size of 0 becomes 1, and 100 becomes 32.
  modelBatchLimit_ = std::min<std::int64_t>(std::max<std::int64_t>(config_.embedding.batchSize, 1), 32);
  require(embeddingModel_->description().output("embedding"), "Embedding model missing `embedding` multiarray output");
  logger_.debug("Offline embedding configured with FBANK input audio[" + shapeText(fbankInputShape_) +
                "] → fbank_features; embedding consumes fbank_features + weights[" + shapeText(weightInputShape_) +
                "] (frames=" + std::to_string(weightFrameCount_) + "), maxBatch=" + std::to_string(modelBatchLimit_) +
                ", output=embedding");
}

// Copies no more than the array, the model and the caller's count allow. Elements after that keep
// what createAlignedArray put there.
ml::MultiArray OfflineEmbeddingExtractor::makeAudioArray(const float* samples, std::int64_t count) {
  const auto array = memoryOptimizer_->createAlignedArray(fbankInputShape_, ml::ElementType::float32);
  const auto n = std::min({array.count(), audioSampleCount_, count});
  copyLeading(array, samples, n);
  return array;
}

ml::MultiArray OfflineEmbeddingExtractor::makeWeightsArray(const std::vector<float>& weights) {
  const auto array = memoryOptimizer_->createAlignedArray(weightInputShape_, ml::ElementType::float32);
  const auto n = std::min({array.count(), weightFrameCount_, static_cast<std::int64_t>(weights.size())});
  copyLeading(array, weights.data(), n);
  return array;
}

// Returns one feature array per input, in input order; callers match them to their windows by
// index.
std::vector<ml::MultiArray> OfflineEmbeddingExtractor::runFbankBatch(const std::vector<ml::MultiArray>& audio) {
  if (audio.empty()) return {};
  std::vector<ml::DictionaryFeatureProvider> batch;
  for (const auto& a : audio) {
    prefetchToNeuralEngine(a);
    batch.emplace_back(std::map<std::string, ml::MultiArray>{{"audio", a}});
  }
  const auto results = fbankModel_->predictBatch(batch);
  // Checked before the loop, which pairs result j with audio j and would otherwise run out of
  // range or mismatch windows.
  if (results.size() != audio.size()) {
    throw OfflineDiarizationError::processingFailed("FBANK batch produced " + std::to_string(results.size()) +
                                                    " outputs for " + std::to_string(audio.size()) + " inputs");
  }
  std::vector<ml::MultiArray> features;
  for (std::size_t j = 0; j < results.size(); ++j) {
    auto f = results[j].featureValue("fbank_features");
    if (!f) {
      throw OfflineDiarizationError::processingFailed("FBANK model missing fbank_features output at batch index " +
                                                      std::to_string(j));
    }
    // Corrected in place before the array is handed on, so later stages see only the re-centred
    // features.
    normalizeFbankFeatures(*f, audio[j]);
    features.push_back(*f);
  }
  return features;
}

// One weights array applies to the whole batch. Speaker masks differ from each other, so
// extractEmbeddings sends one item at a time, while embedSampleRanges can fill the batch because
// its weights are all ones.
std::vector<std::vector<float>> OfflineEmbeddingExtractor::runEmbeddingBatch(const std::vector<ml::MultiArray>& features,
                                                                             const ml::MultiArray& weights) {
  if (features.empty()) return {};
  prefetchToNeuralEngine(weights);
  std::vector<ml::DictionaryFeatureProvider> batch;
  for (const auto& f : features) {
    prefetchToNeuralEngine(f);
    batch.emplace_back(std::map<std::string, ml::MultiArray>{{"fbank_features", f}, {"weights", weights}});
  }
  const auto results = embeddingModel_->predictBatch(batch);
  if (results.size() != features.size()) {
    throw OfflineDiarizationError::processingFailed("Embedding batch produced " + std::to_string(results.size()) +
                                                    " outputs for " + std::to_string(features.size()) + " inputs");
  }
  std::vector<std::vector<float>> embeddings;
  for (const auto& result : results) {
    const auto e = result.featureValue("embedding");
    if (!e) throw OfflineDiarizationError::processingFailed("Embedding model missing embedding output");
    if (e->elementType() != ml::ElementType::float32 || e->count() < 1) {
      throw OfflineDiarizationError::processingFailed("Embedding output must hold float values");
    }
    embeddings.push_back(e->toFloats());
  }
  return embeddings;
}

// Runs both models once on an input of the real shape and drops the output, so that first-run
// costs fall here. Errors reach the caller.
void OfflineEmbeddingExtractor::warmUp() {
  const auto audio = memoryOptimizer_->createAlignedArray(fbankInputShape_, ml::ElementType::float32);
  const auto features = runFbankBatch({audio});
  runEmbeddingBatch(features, makeWeightsArray(std::vector<float>(static_cast<std::size_t>(weightFrameCount_), 0.0f)));
}

// Returns 0 instead of failing for empty vectors, unequal lengths and zero norms. A NaN norm also
// ends at 0, because NaN > 0 is false. For [1, 0] and [1, 1] the result is about 0.71.
float OfflineEmbeddingExtractor::cosineSimilarity(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.empty() || a.size() != b.size()) return 0;
  float dot = 0, na = 0, nb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  const float denominator = std::sqrt(na) * std::sqrt(nb);
  return denominator > 0 ? dot / denominator : 0;
}

// Consumes chunks until the channel ends. A full window batch triggers runFbank, which calls
// processWindow for each window, which calls runPlda whenever enough embeddings are waiting.
// Records come out in chunk arrival order, and by speaker slot within a chunk.
std::vector<TimedEmbedding> OfflineEmbeddingExtractor::extractEmbeddings(const AudioSampleSource& audioSource,
                                                                         quillory::Channel<SegmentationChunk>& segmentations,
                                                                         std::stop_token stop) {
  // What has to be remembered about a chunk while its audio waits for the batch to fill.
  struct BatchInfo {
    std::int64_t chunkIndex;
    double offset, frameDuration;
    FrameMatrix speakerWeights;
  };
  std::vector<TimedEmbedding> results;
  results.reserve(static_cast<std::size_t>(8 * std::max<std::int64_t>(config_.embedding.batchSize, 1)));
  const std::int64_t fbankBatchSize = std::min<std::int64_t>(modelBatchLimit_, 32);
  const std::int64_t pldaBatchSize = std::max<std::int64_t>(1, std::min(config_.embedding.batchSize, modelBatchLimit_));
  const std::int64_t totalSamples = audioSource.sampleCount();
  const double windowSeconds = config_.segmentation.windowDurationSeconds;
  const auto rate = static_cast<double>(config_.segmentation.sampleRate);
  const auto& skip = config_.embedding.skipStrategy;
  std::vector<float> buffer(static_cast<std::size_t>(windowSamples_), 0.0f);
  std::vector<ml::MultiArray> windowBatch;
  std::vector<BatchInfo> windowInfo;
  std::vector<std::vector<float>> pldaEmbeddings;
  std::vector<TimedEmbedding> pldaRecords;
  // For each speaker slot, the last mask that was really embedded and its embedding. Used only
  // when a similarity threshold is set, and emptied after each FBANK batch.
  std::map<std::int64_t, std::pair<std::vector<float>, std::vector<float>>> maskCache;
  double fbankMs = 0, maskMs = 0, resampleMs = 0, embeddingMs = 0, pldaMs = 0;
  std::int64_t windows = 0, evaluations = 0, valid = 0, empty = 0, fallback = 0, skipped = 0, pldaCount = 0;
  double activeSum = 0;

  try {
    // Best effort: a warm-up failure is only logged, and a model that is truly broken throws again
    // on the first real batch, where the error does propagate.
    warmUp();
  } catch (const std::exception& e) {
    logger_.debug(std::string("Embedding warmup skipped due to error: ") + e.what());
  }

  // Completes the waiting records with their PLDA vectors and moves them to the results. Entry k
  // of pldaEmbeddings belongs to entry k of pldaRecords, so both are cleared together.
  auto runPlda = [&] {
    if (!pldaTransform_) throw OfflineDiarizationError::modelNotLoaded("PLDA transform");
    const auto start = Clock::now();
    const auto rho = pldaTransform_->transform(pldaEmbeddings, stop);
    pldaMs += msSince(start);
    pldaCount += static_cast<std::int64_t>(rho.size());
    // Checked before any record is moved, as the loop below reads rho by record index.
    if (rho.size() != pldaRecords.size()) {
      throw OfflineDiarizationError::processingFailed("PldaRho batch size mismatch (expected " +
                                                      std::to_string(pldaRecords.size()) + ", got " +
                                                      std::to_string(rho.size()) + ")");
    }
    for (std::size_t k = 0; k < pldaRecords.size(); ++k) {
      pldaRecords[k].rho128 = rho[k];
      results.push_back(std::move(pldaRecords[k]));
    }
    pldaEmbeddings.clear();
    pldaRecords.clear();
  };

  // Yields at most one embedding per speaker slot. Slots that are silent or too sparse are counted
  // as empty and skipped, so a window may add nothing.
  auto processWindow = [&](const BatchInfo& info, const ml::MultiArray& features) {
    const auto frames = static_cast<std::int64_t>(info.speakerWeights.size());
    const auto speakers = frames > 0 ? static_cast<std::int64_t>(info.speakerWeights.front().size()) : 0;
    if (frames == 0 || speakers == 0) return;
    // The shortest usable mask in frames, rounded up and at least 1: a minimum of 0.25 s with 0.1
    // s frames gives 3.
    const float minFrames = info.frameDuration > 0
                                ? std::max(1.0f, static_cast<float>(std::ceil(config_.embedding.minSegmentDurationSeconds /
                                                                              info.frameDuration)))
                                : 1.0f;
    std::vector<bool> overlapped(static_cast<std::size_t>(frames), false);
    // A frame is overlapped when two or more speakers exceed 0.001 in it. With excludeOverlap off
    // no frame is marked, and the clean mask equals the full one.
    if (config_.embedding.excludeOverlap) {
      for (std::int64_t f = 0; f < frames; ++f) {
        int loud = 0;
        for (float w : info.speakerWeights[static_cast<std::size_t>(f)]) loud += w > 0.001f ? 1 : 0;
        overlapped[static_cast<std::size_t>(f)] = loud >= 2;
      }
    }
    for (std::int64_t s = 0; s < speakers; ++s) {
      auto clock = Clock::now();
      std::vector<float> mask(static_cast<std::size_t>(frames));
      for (std::int64_t f = 0; f < frames; ++f) {
        const auto& row = info.speakerWeights[static_cast<std::size_t>(f)];
        mask[static_cast<std::size_t>(f)] = s < static_cast<std::int64_t>(row.size()) ? row[static_cast<std::size_t>(s)] : 0.0f;
      }
      float fullSum = 0;
      for (float v : mask) fullSum += v;
      // Written as a negated comparison so that a NaN sum is skipped as well.
      if (!(fullSum > 0)) {
        maskMs += msSince(clock);
        ++empty;
        continue;
      }
      std::vector<float> clean = mask;
      float cleanSum = 0;
      for (std::size_t f = 0; f < clean.size(); ++f) {
        if (overlapped[f]) clean[f] = 0;
        cleanSum += clean[f];
      }
      // Requires clean speech worth a fifth of the window: of 589 frames, 117 at full weight are
      // dropped and 118 pass. This comes before the fallback below, so a speaker heard almost only
      // in overlap gets no embedding at all.
      if (cleanSum < 0.2f * static_cast<float>(frames)) {
        maskMs += msSince(clock);
        ++empty;
        continue;
      }
      // If the clean mask is shorter than the minimum, the full mask is used, overlap included.
      // With 100 frames, 30 of them clean and a minimum of 50, the 20 percent check passes but the
      // full mask is taken.
      const bool useClean = cleanSum >= minFrames;
      const std::vector<float>& used = useClean ? clean : mask;
      const float usedSum = useClean ? cleanSum : fullSum;
      if (!useClean) ++fallback;
      maskMs += msSince(clock);
      if (!(usedSum > 0)) {
        ++empty;
        continue;
      }
      clock = Clock::now();
      std::vector<float> resampled;
      if (!used.empty() && weightFrameCount_ >= 1) {
        // The embedding model expects weightFrameCount_ weights, so a mask with another number of
        // segmentation frames is interpolated to that length.
        resampled = static_cast<std::int64_t>(used.size()) == weightFrameCount_
                        ? used
                        : LinearResamplePlan(static_cast<std::int64_t>(used.size()), weightFrameCount_).apply(used);
      }
      float resampledSum = 0;
      for (float v : resampled) resampledSum += v;
      resampleMs += msSince(clock);
      // Resampling can change the sum, so it is checked again: weights without any mass would give
      // the model nothing to pool.
      if (resampled.empty() || !(resampledSum > 0)) {
        ++empty;
        continue;
      }
      clock = Clock::now();
      std::vector<float> embedding;
      bool reused = false;
      if (skip.maskSimilarityThreshold) {
        auto it = maskCache.find(s);
        // Compares the mask before resampling. A reuse does not update the cache, so later masks
        // are still measured against the one that was embedded and small differences cannot add up
        // unnoticed.
        if (it != maskCache.end() && cosineSimilarity(used, it->second.first) >= *skip.maskSimilarityThreshold) {
          embedding = it->second.second;
          reused = true;
          ++skipped;
        }
      }
      if (!reused) {
        embedding = runEmbeddingBatch({features}, makeWeightsArray(resampled)).at(0);
        if (skip.maskSimilarityThreshold) maskCache[s] = {used, embedding};
      }
      embeddingMs += msSince(clock);
      std::int64_t startFrame = 0, endFrame = 0;
      bool found = false;
      // The span runs from the first to the last frame above 0.001, quiet frames in between
      // included. If none exceeds it, both ends stay at 0 and the span is one frame long.
      for (std::int64_t f = 0; f < frames; ++f) {
        if (used[static_cast<std::size_t>(f)] > 0.001f) {
          startFrame = f;
          found = true;
          break;
        }
      }
      endFrame = startFrame;
      if (found) {
        for (std::int64_t f = frames - 1; f >= 0; --f) {
          if (used[static_cast<std::size_t>(f)] > 0.001f) {
            endFrame = f;
            break;
          }
        }
      }
      ++valid;
      activeSum += usedSum;
      TimedEmbedding record;
      record.chunkIndex = info.chunkIndex;
      record.speakerIndex = s;
      record.startFrame = startFrame;
      record.endFrame = endFrame;
      // The mask at segmentation resolution, not the resampled one, so it lines up with startFrame
      // and endFrame.
      record.frameWeights = used;
      record.startTime = info.offset + static_cast<double>(startFrame) * info.frameDuration;
      // The end is exclusive, hence the + 1: offset 10 s, frames 5 to 9 and 0.1 s per frame give
      // 10.5 to 11.0 s.
      record.endTime = info.offset + static_cast<double>(endFrame + 1) * info.frameDuration;
      // Copied here before the next line moves the vector away; the order of the two matters.
      record.embedding256 = embedding;
      pldaEmbeddings.push_back(std::move(embedding));
      pldaRecords.push_back(std::move(record));
      if (static_cast<std::int64_t>(pldaRecords.size()) == pldaBatchSize) runPlda();
    }
    // Counts every speaker slot looked at, the skipped ones included; it is the divisor for the
    // mask time in the log.
    evaluations += speakers;
  };

  // Works on however many windows are waiting, so it also serves the incomplete last batch.
  // windowBatch and windowInfo are matched by index and cleared together.
  auto runFbank = [&] {
    const auto start = Clock::now();
    const auto features = runFbankBatch(windowBatch);
    fbankMs += msSince(start);
    if (features.size() != windowInfo.size()) {
      throw OfflineDiarizationError::processingFailed("FBANK batch produced mismatched output count (" +
                                                      std::to_string(features.size()) + " vs " +
                                                      std::to_string(windowInfo.size()) + ")");
    }
    for (std::size_t i = 0; i < features.size(); ++i) processWindow(windowInfo[i], features[i]);
    if (skip.maskSimilarityThreshold) maskCache.clear();
    windowBatch.clear();
    windowInfo.clear();
  };

  while (auto chunk = segmentations.pop(stop)) {
    // A stop ends in an exception, so partial results are never mistaken for a finished run.
    if (stop.stop_requested()) throw quillory::CancelledError();
    const auto frames = chunk->speakerWeights.size();
    if (frames == 0) continue;
    // A chunk without a usable offset is placed as if windows lay end to end: index 3 with 10 s
    // windows starts at 30 s.
    const double offset = std::isfinite(chunk->chunkOffsetSeconds) ? chunk->chunkOffsetSeconds
                                                                   : static_cast<double>(chunk->chunkIndex) * windowSeconds;
    // Falls back to dividing the window evenly over its frames: 10 s over 589 frames is about 17
    // ms each.
    const double frameDuration = chunk->frameDuration > 0 ? chunk->frameDuration : windowSeconds / static_cast<double>(frames);
    const auto startSample = static_cast<std::int64_t>(std::round(offset * rate));
    const std::int64_t start = std::min(std::max<std::int64_t>(startSample, 0), totalSamples);
    // The range is clamped to the recording, so a chunk that starts at or beyond its end has no
    // samples and is skipped.
    const std::int64_t end = std::min(totalSamples, start + windowSamples_);
    if (end <= start) continue;
    // The buffer is shared by all windows; without clearing, a short last window could carry
    // samples of the one before. Only the end - start real samples are passed on to the model
    // input.
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    audioSource.copySamples(buffer.data(), start, windowSamples_);
    windowBatch.push_back(makeAudioArray(buffer.data(), end - start));
    ++windows;
    // Moves the weights out of the chunk, which is not read again after this.
    windowInfo.push_back({chunk->chunkIndex, offset, frameDuration, std::move(chunk->speakerWeights)});
    if (static_cast<std::int64_t>(windowBatch.size()) == fbankBatchSize) runFbank();
  }
  // The leftover windows go first, because they can still add records for the final PLDA batch.
  if (!windowBatch.empty()) runFbank();
  if (!pldaRecords.empty()) runPlda();

  if (valid < 1) {
    logger_.debug("Embedding extractor produced no valid speaker masks");
  } else {
    logger_.debug("Embedding masks generated: " + std::to_string(results.size()) + " (meanActiveFrames=" +
                  format("%.2f", activeSum / static_cast<double>(valid)) + ", fallbackMasks=" + std::to_string(fallback) +
                  ", emptyMasks=" + std::to_string(empty) + ")");
  }
  if (windows >= 1 || evaluations >= 1 || pldaCount >= 1) {
    // Averages are 0 when nothing was counted, for example when each mask was empty.
    auto per = [](double total, std::int64_t n) { return n > 0 ? total / static_cast<double>(n) : 0.0; };
    const std::string line =
        "Embedding timings: fbankTotal=" + format("%.2f", fbankMs) + "ms (perWindow=" + format("%.3f", per(fbankMs, windows)) +
        "ms), maskPrepTotal=" + format("%.2f", maskMs) + "ms (perEval=" + format("%.3f", per(maskMs, evaluations)) +
        "ms), resampleTotal=" + format("%.2f", resampleMs) + "ms (perValid=" + format("%.3f", per(resampleMs, valid)) +
        "ms), embeddingTotal=" + format("%.2f", embeddingMs) + "ms (perValid=" + format("%.3f", per(embeddingMs, valid)) +
        "ms), pldaTotal=" + format("%.2f", pldaMs) + "ms, skipped=" + std::to_string(skipped);
    logger_.debug(line);
    writeProfilingLine(line);
  }
  return results;
}

// Runs the streaming version on a finished segmentation by queueing every chunk first. finish must
// come before the extraction, which runs on this same thread and otherwise would wait for more
// chunks after the last one.
std::vector<TimedEmbedding> OfflineEmbeddingExtractor::extractEmbeddings(std::vector<float> audio,
                                                                         const SegmentationOutput& segmentation) {
  const ArrayAudioSampleSource source(std::move(audio));
  quillory::Channel<SegmentationChunk> channel;
  for (std::int64_t i = 0; i < segmentation.numChunks; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Chunks without weights are left out, but the others keep their original index, so chunk
    // numbers may have gaps.
    if (index >= segmentation.speakerWeights.size() || segmentation.speakerWeights[index].empty()) continue;
    channel.push(SegmentationChunk{
        i,
        index < segmentation.chunkOffsets.size() ? segmentation.chunkOffsets[index]
                                                 : static_cast<double>(i) * config_.segmentation.windowDurationSeconds,
        segmentation.frameDuration, index < segmentation.logProbs.size() ? segmentation.logProbs[index] : FrameMatrix{},
        segmentation.speakerWeights[index]});
  }
  channel.finish();
  return extractEmbeddings(source, channel);
}

// Converts seconds to a non-empty half-open sample range inside the audio. The start must lie
// within the recording, while a late end is cut: for 10 s at 16 kHz, 8 to 15 s gives samples
// 128000 to 160000.
std::pair<std::int64_t, std::int64_t> OfflineEmbeddingExtractor::resolveSampleRange(std::int64_t sampleCount,
                                                                                    double start, double end) const {
  const std::string span = "span [" + StringUtils::shortestDecimal(start) + "s, " + StringUtils::shortestDecimal(end) + "s)";
  // Comes first because comparisons with NaN are false, so a NaN would pass the checks below.
  if (!std::isfinite(start) || !std::isfinite(end)) throw OfflineDiarizationError::invalidSpan(span + " is not finite");
  if (start > end) throw OfflineDiarizationError::invalidSpan(span + " ends before it starts");
  const auto rate = static_cast<double>(config_.segmentation.sampleRate);
  const double duration = static_cast<double>(sampleCount) / rate;
  if (start >= duration) {
    throw OfflineDiarizationError::invalidSpan(span + " starts after the audio ends (" + StringUtils::shortestDecimal(duration) + "s)");
  }
  // Clamps while the value is still a double, since converting one outside the integer's range is
  // undefined.
  auto toSample = [&](double seconds) {
    const double s = std::round(seconds * rate);
    return static_cast<std::int64_t>(std::min(std::max(s, 0.0), static_cast<double>(sampleCount)));
  };
  const auto a = toSample(start), b = toSample(end);
  // Also catches spans so short that both ends round to the same sample.
  if (a >= b) throw OfflineDiarizationError::processingFailed("embedSpan: empty " + span);
  return {a, b};
}

// Embeds each range as one window and averages the embeddings by group. A range is a group number
// with its samples, and the group number has to be below groupCount. The result has one entry per
// group, which stays empty if no range named it.
std::vector<std::vector<float>> OfflineEmbeddingExtractor::embedSampleRanges(
    const AudioSampleSource& audioSource,
    const std::vector<std::pair<std::size_t, std::pair<std::int64_t, std::int64_t>>>& ranges, std::size_t groupCount,
    std::stop_token stop) {
  if (windowSamples_ < 1) {
    throw OfflineDiarizationError::invalidConfiguration("segmentation.windowDurationSeconds must be positive to embed spans");
  }
  // Every frame counts fully, since short ranges are repeated to fill the window and leave no
  // silence to mask out.
  const auto weights = makeWeightsArray(std::vector<float>(static_cast<std::size_t>(weightFrameCount_), 1.0f));
  std::vector<std::vector<float>> sums(groupCount);
  std::vector<std::int64_t> counts(groupCount, 0);
  const auto batchSize = static_cast<std::size_t>(std::min<std::int64_t>(modelBatchLimit_, 32));
  std::vector<float> window(static_cast<std::size_t>(windowSamples_));
  for (std::size_t from = 0; from < ranges.size(); from += batchSize) {
    if (stop.stop_requested()) throw quillory::CancelledError();
    const std::size_t to = std::min(ranges.size(), from + batchSize);
    std::vector<ml::MultiArray> audio;
    for (std::size_t i = from; i < to; ++i) {
      const auto [lower, upper] = ranges[i].second;
      // A range longer than the window is cut to it; embedSpans splits its spans beforehand so
      // that nothing is lost.
      const auto length = std::min(upper - lower, windowSamples_);
      std::fill(window.begin(), window.end(), 0.0f);
      if (length > 0) {
        audioSource.copySamples(window.data(), lower, length);
        // Repeats the range from its start until the window is full. With 64000 samples in a
        // window of 160000, one full copy lands at 64000 and a half one at 128000.
        for (std::int64_t n = length; n < windowSamples_; n += length) {
          std::copy_n(window.begin(), std::min(length, windowSamples_ - n), window.begin() + n);
        }
      }
      audio.push_back(makeAudioArray(window.data(), windowSamples_));
    }
    const auto embeddings = runEmbeddingBatch(runFbankBatch(audio), weights);
    for (std::size_t i = from; i < to; ++i) {
      const auto group = ranges[i].first;
      const auto& e = embeddings[i - from];
      // The first embedding sets the group's length, and later ones are added element by element.
      if (sums[group].empty()) {
        sums[group] = e;
      } else {
        for (std::size_t k = 0; k < std::min(sums[group].size(), e.size()); ++k) sums[group][k] += e[k];
      }
      ++counts[group];
    }
  }
  for (std::size_t g = 0; g < groupCount; ++g) {
    // The divisor is at least 1, so a group without ranges does not divide by zero.
    const auto divisor = static_cast<float>(std::max<std::int64_t>(counts[g], 1));
    for (float& v : sums[g]) v /= divisor;
  }
  return sums;
}

// Returns one embedding per span, in span order. All spans are resolved before a model runs, so an
// invalid one fails the call early.
std::vector<std::vector<float>> OfflineEmbeddingExtractor::embedSpans(const AudioSampleSource& audioSource,
                                                                      const std::vector<Span>& spans, std::stop_token stop) {
  std::vector<std::pair<std::size_t, std::pair<std::int64_t, std::int64_t>>> ranges;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const auto [lower, upper] = resolveSampleRange(audioSource.sampleCount(), spans[k].first, spans[k].second);
    // Avoids dividing by a zero window; embedSampleRanges then reports the configuration error.
    if (windowSamples_ < 1) continue;
    // Rounds up, so no piece exceeds the window. With a window of 160000, a span of 400000 samples
    // gives 3 pieces cut at 133333 and 266666, without gaps or overlap, instead of two full
    // windows and a short rest.
    const std::int64_t n = (upper - lower + windowSamples_ - 1) / windowSamples_;
    for (std::int64_t i = 0; i < n; ++i) {
      ranges.push_back({k, {lower + (upper - lower) * i / n, lower + (upper - lower) * (i + 1) / n}});
    }
  }
  if (spans.empty()) return {};
  return embedSampleRanges(audioSource, ranges, spans.size(), stop);
}

// Embeds at most the first window of the span, unlike embedSpans, which covers a long span with
// several windows and averages them.
std::vector<float> OfflineEmbeddingExtractor::embedSpan(const AudioSampleSource& audioSource, double start, double end) {
  const auto [lower, upper] = resolveSampleRange(audioSource.sampleCount(), start, end);
  auto result = embedSampleRanges(audioSource, {{0, {lower, std::min(lower + windowSamples_, upper)}}}, 1, {});
  if (result.empty() || result.front().empty()) throw OfflineDiarizationError::processingFailed("embedSpan: no embedding produced");
  // The move is explicit because returning an element of a local vector would copy it.
  return std::move(result.front());
}

}  // namespace sonwick
