/*
 * Turns a recording into speaker segments in two stages. prepare runs segmentation and embedding
 * extraction at the same time on two threads linked by a channel, and returns their results
 * together with the audio source. cluster then groups the embeddings, reduces the groups to
 * centroids, gives the embeddings their centroids and rebuilds segments from the resulting
 * chunk-by-speaker table. Both stages use the models that initialize stores; prepare loads them
 * when they are absent, while cluster throws. embedSpans is a separate route that uses the same
 * models through one locked extractor.
 */
#include "speech/diarization/offline/OfflineDiarizerManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

#include "platform/concurrency/Channel.h"
#include "platform/files/AtomicFile.h"
#include "platform/json/Json.h"
#include "speech/diarization/AHCClustering.h"
#include "speech/diarization/KMeansClustering.h"
#include "speech/diarization/VBxClustering.h"
#include "speech/diarization/offline/OfflineReconstruction.h"
#include "speech/diarization/offline/OfflineSegmentationProcessor.h"

namespace sonwick {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Clock = std::chrono::steady_clock;

namespace {
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The pattern must hold exactly one conversion, for a double; the text is cut at 63 characters.
std::string fixed(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::vector<double> toDoubles(const std::vector<float>& v) { return {v.begin(), v.end()}; }

// Each vector scaled to unit length when its squared norm is positive.
std::vector<double> unit(std::vector<double> v) {
  double s = 0;
  for (double x : v) s += x * x;
  // A zero vector stays zero and so scores 0 against everything. A NaN sum fails this test as
  // well, and the NaN then passes through to the scores.
  if (s > 0) {
    const double scale = 1.0 / std::sqrt(s);
    for (double& x : v) x *= scale;
  }
  return v;
}
}  // namespace

std::vector<std::vector<float>> OfflineSpanEmbedder::embed(const AudioSampleSource& audioSource,
                                                           const std::vector<OfflineEmbeddingExtractor::Span>& spans) {
  // Held through the whole embedding call, not just the construction, so concurrent callers take
  // turns on the one extractor.
  std::lock_guard lock(mutex_);
  // Built on the first call and then kept. Where the manager's other extractors get a PLDA
  // transform, this one gets none.
  if (!extractor_) extractor_.emplace(models_.fbankModel, models_.embeddingModel, std::nullopt, config_);
  return extractor_->embedSpans(audioSource, spans);
}

OfflineDiarizerManager::OfflineDiarizerManager(OfflineDiarizerConfig config) : config_(std::move(config)) {
  // Held as a callable, so the first attempt and the fallback in prepareModels go through the same
  // replaceable function.
  modelLoad_ = [](const fs::path& base, const std::optional<ml::ModelConfiguration>& configuration) {
    return OfflineDiarizerModels::load(base, configuration);
  };
}

void OfflineDiarizerManager::initialize(OfflineDiarizerModels models) {
  models_ = std::move(models);
  // Built anew for each set of models, so embedSpans does not go on with an extractor of the
  // previous set. models_ has to be stored first, as it is read here.
  spanEmbedder_ = std::make_shared<OfflineSpanEmbedder>(*models_, config_);
  logger_.info("Offline diarizer models initialized");
}

// Makes at most two load attempts. When the first fails, the cached files are removed and the load
// runs again; a second failure is logged and rethrown. Without forceRedownload, models already
// held end the call at once, even if another directory or configuration is passed.
void OfflineDiarizerManager::prepareModels(std::optional<fs::path> directory,
                                           std::optional<ml::ModelConfiguration> configuration, bool forceRedownload) {
  if (!forceRedownload && models_) {
    logger_.debug("Offline diarizer models already prepared; skipping load");
    return;
  }
  const fs::path base = directory.value_or(OfflineDiarizerModels::defaultModelsDirectory()).lexically_normal();
  // Removes only the speaker-diarization folder below base. A failure is logged and not thrown, so
  // the load is still tried with whatever is left on disk.
  auto purge = [&](const char* failureLine) {
    std::error_code error;
    fs::remove_all(base / "speaker-diarization", error);
    if (error) logger_.warning(failureLine + error.message());
  };
  if (forceRedownload) purge("Failed to purge diarizer cache during forced reload: ");
  try {
    initialize(modelLoad_(base, configuration));
    warmUp();
    logger_.info("Offline diarizer models loaded from " + base.string());
    return;
  } catch (const std::exception& e) {
    logger_.error(std::string("Initial offline diarizer model load failed: ") + e.what());
    logger_.info("Attempting fallback download and compilation");
  }
  purge("Failed to remove cached diarizer repo before fallback: ");
  try {
    auto models = modelLoad_(base, configuration);
    // Read before models is moved into initialize.
    const double compile = models.compilationDuration;
    initialize(std::move(models));
    warmUp();
    logger_.info("Fallback download + compile completed in " + fixed("%.2f", compile) + "s at " + base.string());
  } catch (const std::exception& e) {
    logger_.error(std::string("Fallback offline diarizer model load failed: ") + e.what());
    throw;
  }
}

// Runs both model stacks once on silence, so that the first real call does not bear their start-up
// cost. Each half has its own try block: a failed prewarm is logged at debug level and neither
// prevents the other nor fails prepareModels. models_ must be set.
void OfflineDiarizerManager::warmUp() {
  const auto window = config_.samplesPerWindow();
  auto start = Clock::now();
  try {
    const ml::MultiArray zeros(ml::Shape{1, 1, window}, ml::ElementType::float32);
    models_->segmentationModel->predict(ml::DictionaryFeatureProvider({{"audio", zeros}}));
    logger_.debug("Segmentation model prewarmed in " + fixed("%.3f", secondsSince(start)) + "s");
  } catch (const std::exception& e) {
    logger_.debug(std::string("Segmentation prewarm skipped: ") + e.what());
  }
  start = Clock::now();
  try {
    OfflineEmbeddingExtractor extractor(models_->fbankModel, models_->embeddingModel,
                                        PLDATransform(models_->pldaRhoModel, models_->pldaPsi), config_);
    // A minimal segmentation: one chunk, one frame and one speaker of weight 1. The single frame
    // lasts the whole window and so covers all of the silence; the floor of 0.001 keeps its
    // duration positive.
    SegmentationOutput one;
    one.logProbs = {{{0.0f}}};
    one.speakerWeights = {{{1.0f}}};
    one.numChunks = one.numFrames = one.numSpeakers = 1;
    one.chunkOffsets = {0.0};
    one.frameDuration = std::max(config_.segmentation.windowDurationSeconds, 0.001);
    extractor.extractEmbeddings(std::vector<float>(static_cast<std::size_t>(window), 0.0f), one);
    logger_.debug("Embedding stack prewarmed in " + fixed("%.3f", secondsSince(start)) + "s");
  } catch (const std::exception& e) {
    logger_.debug(std::string("Embedding prewarm skipped: ") + e.what());
  }
}

DiarizationResult OfflineDiarizerManager::process(std::vector<float> audio, const ProgressCallback& progress,
                                                  std::stop_token stop) {
  return cluster(prepare(std::move(audio), progress, stop));
}

DiarizationResult OfflineDiarizerManager::process(std::shared_ptr<const AudioSampleSource> audioSource,
                                                  double audioLoadingSeconds, const ProgressCallback& progress,
                                                  std::stop_token stop) {
  return cluster(prepare(std::move(audioSource), audioLoadingSeconds, progress, stop));
}

DiarizationResult OfflineDiarizerManager::process(const fs::path& file, const ProgressCallback& progress,
                                                  std::stop_token stop) {
  auto made = AudioSourceFactory().makeDiskBackedSource(file, static_cast<int>(config_.segmentation.sampleRate),
                                                        AudioConverter::ResamplerQuality::balanced);
  auto source = std::make_shared<DiskBackedAudioSampleSource>(std::move(made.source));
  // Runs cleanup on return and on a throw alike, and only after clustering, which may still read
  // samples from the source to re-embed spans.
  struct Cleanup {
    std::shared_ptr<DiskBackedAudioSampleSource> source;
    ~Cleanup() { source->cleanup(); }
  } cleanup{source};
  return process(source, made.loadDuration, progress, stop);
}

PreparedDiarization OfflineDiarizerManager::prepare(std::vector<float> audio, const ProgressCallback& progress,
                                                    std::stop_token stop) {
  return prepare(std::make_shared<ArrayAudioSampleSource>(std::move(audio)), 0, progress, stop);
}

PreparedDiarization OfflineDiarizerManager::prepare(std::shared_ptr<const AudioSampleSource> source,
                                                    double audioLoadingSeconds, const ProgressCallback& progress,
                                                    std::stop_token stop) {
  config_.validate();
  if (!models_) prepareModels();
  if (!models_) throw OfflineDiarizationError::modelNotLoaded("offline-diarizer");
  const auto start = Clock::now();
  const std::int64_t step = config_.samplesPerStep();
  // Rounded up and at least 1: 40000 samples with a step of 16000 give (40000 + 15999) / 16000 =
  // 3. It serves only as the total passed to the progress callback.
  const std::int64_t expected = std::max<std::int64_t>(1, (source->sampleCount() + step - 1) / step);

  quillory::Channel<SegmentationChunk> channel;
  std::stop_source workersStop;
  // A stop token cannot request a stop, so the workers share a source of their own, through which
  // either can end the other. This callback passes the caller's request on to it, at once if it
  // has already been made.
  std::stop_callback forward(stop, [&] { workersStop.request_stop(); });
  std::optional<SegmentationOutput> segmentation;
  std::optional<std::vector<TimedEmbedding>> embeddings;
  double segmentationSeconds = 0, embeddingSeconds = 0;
  std::exception_ptr segmentationError, embeddingError;
  // The workers read these copies and leave the manager's members alone while they run.
  const auto models = *models_;
  const auto config = config_;
  {
    // Both jthreads are joined at the end of this block, so the results, timings and errors they
    // write can be read afterwards without a lock. The lambdas take no stop token, so the join
    // waits for them and does not interrupt them; only workersStop does.
    std::jthread segmentationWorker([&] {
      const auto workerStart = Clock::now();
      try {
        OfflineSegmentationProcessor processor;
        segmentation = processor.process(
            *source, *models.segmentationModel, config,
            [&](const SegmentationChunk& chunk) {
              // Called off the caller's thread, while the caller is blocked in prepare.
              if (progress) progress(chunk.chunkIndex + 1, expected);
              return !channel.push(chunk);
            },
            workersStop.get_token());
        segmentationSeconds = secondsSince(workerStart);
        channel.finish();
      } catch (...) {
        segmentationError = std::current_exception();
        // The channel carries the error to the reading side, and the stop request reaches the
        // embedding worker through its token as well.
        channel.finish(segmentationError);
        workersStop.request_stop();
      }
    });
    std::jthread embeddingWorker([&] {
      const auto workerStart = Clock::now();
      try {
        OfflineEmbeddingExtractor extractor(models.fbankModel, models.embeddingModel,
                                            PLDATransform(models.pldaRhoModel, models.pldaPsi), config);
        embeddings = extractor.extractEmbeddings(*source, channel, workersStop.get_token());
        // Includes the time spent waiting for chunks, so it overlaps with the segmentation time.
        embeddingSeconds = secondsSince(workerStart);
      } catch (...) {
        embeddingError = std::current_exception();
        channel.terminate();
        workersStop.request_stop();
      }
    });
  }
  // The first failure wins; a worker stopped because of the other's failure reports that one.
  if (segmentationError && embeddingError) {
    // An exception_ptr shows its type only when rethrown. If the embedding worker was merely
    // cancelled, the segmentation error is thrown; any other embedding error is thrown itself.
    // When the caller stops the run and both end cancelled, the segmentation worker's exception is
    // the one that gets out.
    bool embeddingCancelled = false;
    try {
      std::rethrow_exception(embeddingError);
    } catch (const quillory::CancelledError&) {
      embeddingCancelled = true;
    } catch (...) {
    }
    std::rethrow_exception(embeddingCancelled ? segmentationError : embeddingError);
  }
  if (embeddingError) std::rethrow_exception(embeddingError);
  if (segmentationError) std::rethrow_exception(segmentationError);
  // An empty embedding list counts as complete here; cluster answers it with noSpeechDetected.
  if (!segmentation || !embeddings) {
    throw OfflineDiarizationError::processingFailed("Offline preparation workers ended without complete results");
  }
  logger_.debug("Segmentation completed in " + std::to_string(segmentationSeconds) + "s (async)");
  logger_.debug("Embedding extraction produced " + std::to_string(embeddings->size()) + " vectors in " +
                std::to_string(embeddingSeconds) + "s (async)");
  PreparedDiarization prepared;
  // Moved only now that the workers, which captured source by reference, have ended. cluster needs
  // it for re-embedding.
  prepared.audioSource = std::move(source);
  prepared.segmentation = std::move(*segmentation);
  prepared.timedEmbeddings = std::move(*embeddings);
  prepared.audioLoadingSeconds = audioLoadingSeconds;
  prepared.segmentationSeconds = segmentationSeconds;
  prepared.embeddingExtractionSeconds = embeddingSeconds;
  prepared.prepareWallSeconds = secondsSince(start);
  return prepared;
}

// Only reads prepared, so one preparation can be clustered more than once. Rows come in two
// orders: embeddings, scores and assignments follow timed, while labels and the rows of gamma
// follow the possibly shorter kept.
DiarizationResult OfflineDiarizerManager::cluster(const PreparedDiarization& prepared) {
  if (!models_) throw OfflineDiarizationError::modelNotLoaded("offline-diarizer");
  const auto start = Clock::now();
  const PLDATransform plda(models_->pldaRhoModel, models_->pldaPsi);
  const auto& timed = prepared.timedEmbeddings;
  if (timed.empty()) throw OfflineDiarizationError::noSpeechDetected();
  std::vector<std::vector<double>> embeddings, projections;
  for (const auto& t : timed) {
    embeddings.push_back(toDoubles(t.embedding256));
    projections.push_back(t.rho128);
  }
  const auto clusteringStart = Clock::now();
  // If embedding 2 of five holds a NaN, kept is {0, 1, 3, 4}, and row 2 of labels belongs to
  // embedding 3.
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < timed.size(); ++i) {
    const auto& e = timed[i].embedding256;
    if (std::all_of(e.begin(), e.end(), [](float v) { return std::isfinite(v); })) kept.push_back(i);
  }
  // When no embedding is finite all of them are used, so the steps below have at least one row.
  if (kept.empty()) {
    for (std::size_t i = 0; i < timed.size(); ++i) kept.push_back(i);
  }
  logger_.debug("Clustering will use " + std::to_string(kept.size()) + "/" + std::to_string(timed.size()) +
                " embeddings (NaN filtered)");
  std::vector<std::vector<double>> keptEmbeddings, keptProjections;
  for (auto i : kept) {
    keptEmbeddings.push_back(embeddings[i]);
    keptProjections.push_back(projections[i]);
  }
  const auto& clustering = config_.clustering;
  // A single embedding simply becomes cluster 0; AHC is asked only when there are two or more.
  const std::vector<std::int64_t> labels =
      keptEmbeddings.size() >= 2 ? AHCClustering().cluster(keptEmbeddings, clustering.threshold)
                                 : std::vector<std::int64_t>(keptEmbeddings.size(), 0);
  VBxOutput vbx;
  if (!keptProjections.empty() && !labels.empty()) {
    // Stays empty when no speaker count is configured. Otherwise the limits are resolved against
    // the number of kept embeddings, the rows that are really clustered.
    std::optional<SpeakerCountConstraints> bounds;
    if (clustering.numSpeakers || clustering.minSpeakers || clustering.maxSpeakers) {
      bounds = resolveSpeakerCountConstraints(static_cast<std::int64_t>(keptEmbeddings.size()), clustering.numSpeakers,
                                              clustering.minSpeakers, clustering.maxSpeakers);
    }
    const VBxClustering clusterer(config_, plda.phiParameters());
    // VBx starts from the AHC labels and works on the projections, whereas the speaker count is
    // enforced with the embeddings.
    vbx = VBxClustering::enforceSpeakerCount(clusterer.cluster(keptProjections, labels), keptEmbeddings, bounds);
  } else {
    vbx.hardClusters = {labels};
    // Labels {0, 2, 1} give 2 + 1 = 3. Without the check for empty labels, max_element would
    // return the end iterator and it would be dereferenced.
    vbx.numClusters = labels.empty() ? 0 : *std::max_element(labels.begin(), labels.end()) + 1;
  }

  // Centroids over the kept embeddings.
  std::vector<std::vector<double>> centroids;
  const std::size_t dimension = keptEmbeddings.empty() ? 0 : keptEmbeddings.front().size();
  if (!keptEmbeddings.empty()) {
    // The first source that applies supplies the centroids: those of an adjusted speaker count,
    // means weighted by gamma, or plain means per AHC label.
    if (vbx.wasAdjusted && !vbx.centroids.empty()) {
      centroids = vbx.centroids;
    } else if (!vbx.gamma.empty() && !vbx.pi.empty() &&
               std::any_of(vbx.pi.begin(), vbx.pi.end(), [](double w) { return w > 1e-7; })) {
      for (std::size_t k = 0; k < vbx.pi.size(); ++k) {
        // Skipping speakers of negligible weight renumbers the rest: pi {0.6, 0, 0.4} gives two
        // centroids, and column 2 of gamma becomes centroid 1. The assignments below therefore
        // count centroids, not VBx columns.
        if (!(vbx.pi[k] > 1e-7)) continue;
        std::vector<double> sum(dimension, 0.0);
        double weight = 0;
        for (std::size_t r = 0; r < std::min(vbx.gamma.size(), keptEmbeddings.size()); ++r) {
          const double g = k < vbx.gamma[r].size() ? vbx.gamma[r][k] : 0;
          if (!(g > 0)) continue;
          for (std::size_t j = 0; j < dimension && j < keptEmbeddings[r].size(); ++j) sum[j] += g * keptEmbeddings[r][j];
          weight += g;
        }
        // Values 1 and 3 with gamma 0.9 and 0.1 give (0.9 + 0.3) / 1.0 = 1.2. A speaker without
        // any positive gamma gets a zero centroid instead of a division by zero.
        for (double& v : sum) v = weight > 0 ? v / weight : 0;
        centroids.push_back(std::move(sum));
      }
    } else if (labels.size() == keptEmbeddings.size()) {
      // The map is ordered, so centroids follow ascending labels and gaps close: labels {0, 2, 2}
      // give centroid 0 for label 0 and centroid 1 for label 2.
      std::map<std::int64_t, std::pair<std::vector<double>, double>> sums;
      for (std::size_t r = 0; r < labels.size(); ++r) {
        auto& [sum, count] = sums[labels[r]];
        if (sum.empty()) sum.assign(dimension, 0.0);
        for (std::size_t j = 0; j < dimension && j < keptEmbeddings[r].size(); ++j) sum[j] += keptEmbeddings[r][j];
        count += 1;
      }
      for (auto& [label, entry] : sums) {
        for (double& v : entry.first) v /= entry.second;
        centroids.push_back(entry.first);
      }
    }
  }
  // The last resort is one centroid, the mean of all embeddings, which makes everything one
  // speaker. From here on centroids is not empty.
  if (centroids.empty()) {
    std::vector<double> mean(embeddings.front().size(), 0.0);
    for (const auto& e : embeddings) {
      for (std::size_t j = 0; j < mean.size() && j < e.size(); ++j) mean[j] += e[j];
    }
    for (double& v : mean) v /= static_cast<double>(embeddings.size());
    centroids.push_back(std::move(mean));
  }

  // Cosine scores of every embedding (non-finite ones included) against the centroids.
  std::vector<std::vector<double>> normalisedCentroids;
  for (const auto& c : centroids) normalisedCentroids.push_back(unit(c));
  std::vector<std::vector<double>> scores;
  for (const auto& e : embeddings) {
    const auto u = unit(e);
    std::vector<double> row;
    for (const auto& c : normalisedCentroids) {
      double dot = 0;
      // Vectors of different length cannot be compared and score 0.
      if (c.size() == u.size() && !u.empty()) {
        for (std::size_t j = 0; j < u.size(); ++j) dot += u[j] * c[j];
      }
      row.push_back(dot);
    }
    scores.push_back(std::move(row));
  }
  std::vector<std::int64_t> assignments;
  // The constrained route needs the chunk indices in the same order as the score rows. It is not
  // taken after an adjusted speaker count, nor with a single centroid, where there is nothing to
  // choose between.
  if (clustering.constrainedAssignment && !vbx.wasAdjusted && centroids.size() >= 2) {
    std::vector<std::int64_t> chunks;
    for (const auto& t : timed) chunks.push_back(t.chunkIndex);
    assignments = constrainedChunkAssignment(scores, chunks);
  } else {
    for (const auto& row : scores) {
      std::int64_t best = 0;
      // The strict comparison gives ties to the lower index, so {0.4, 0.7, 0.7} yields 1. A row of
      // NaN wins no comparison and stays at 0, so here a non-finite embedding still gets a
      // centroid.
      double bestScore = -INFINITY;
      for (std::size_t k = 0; k < row.size(); ++k) {
        if (row[k] > bestScore) {
          bestScore = row[k];
          best = static_cast<std::int64_t>(k);
        }
      }
      assignments.push_back(best);
    }
  }

  const auto& segmentation = prepared.segmentation;
  // One row per chunk and one column per local speaker; -2 marks a slot that received no valid
  // centroid. An embedding of chunk 3 and speaker 1 assigned to centroid 0 sets slots[3][1] to 0.
  std::vector<std::vector<std::int64_t>> slots(static_cast<std::size_t>(std::max<std::int64_t>(segmentation.numChunks, 0)),
                                               std::vector<std::int64_t>(static_cast<std::size_t>(std::max<std::int64_t>(segmentation.numSpeakers, 0)), -2));
  for (std::size_t i = 0; i < std::min(timed.size(), assignments.size()); ++i) {
    const auto c = timed[i].chunkIndex, s = timed[i].speakerIndex, a = assignments[i];
    if (c < 0 || c >= static_cast<std::int64_t>(slots.size())) continue;
    auto& row = slots[static_cast<std::size_t>(c)];
    if (s < 0 || s >= static_cast<std::int64_t>(row.size())) continue;
    // If two embeddings share a chunk and speaker, the later one overwrites the earlier.
    if (a >= 0 && a < static_cast<std::int64_t>(centroids.size())) row[static_cast<std::size_t>(s)] = a;
  }
  const double clusteringSeconds = secondsSince(clusteringStart);
  std::map<std::int64_t, std::int64_t> histogram;
  for (auto a : assignments) ++histogram[a];
  std::string bins;
  for (const auto& [value, count] : histogram) bins += (bins.empty() ? "" : ", ") + std::to_string(value) + ": " + std::to_string(count);
  logger_.debug("Clustering completed in " + std::to_string(clusteringSeconds) + "s with " +
                std::to_string(centroids.size()) + " centroids (assignment histogram: [" + bins + "])");

  OfflineReconstruction::Reembed reembed;
  std::shared_ptr<OfflineEmbeddingExtractor> reembedder;
  if (config_.zeroVoteReembed.enabled && !centroids.empty() && prepared.audioSource) {
    reembedder = std::make_shared<OfflineEmbeddingExtractor>(models_->fbankModel, models_->embeddingModel, plda, config_);
    // The lambda shares ownership of the extractor and the audio source, so both live as long as
    // any copy of it. A span that fails to embed gives nullopt instead of ending the whole
    // clustering.
    reembed = [reembedder, source = prepared.audioSource](double from, double to) -> std::optional<std::vector<float>> {
      try {
        return reembedder->embedSpan(*source, from, to);
      } catch (const std::exception&) {
        return std::nullopt;
      }
    };
  }
  const OfflineReconstruction reconstruction(config_);
  auto segments = reconstruction.buildSegments(segmentation, slots, centroids, reembed);
  // Built from the finished segments, so it has to follow buildSegments.
  auto database = OfflineReconstruction::buildSpeakerDatabase(segments);
  // An export that throws makes the whole cluster call fail, and no result is returned.
  if (config_.exportSettings.embeddingsPath) exportEmbeddings(timed, assignments, *config_.exportSettings.embeddingsPath);

  DiarizationResult result;
  if (config_.exposeChunkEmbeddings) result.chunkEmbeddings = buildPublicChunkEmbeddings(timed, assignments, logger_);
  const double total = secondsSince(start);
  // What remains of the wall time after the timed stages. Segmentation and embedding overlap, so
  // their sum can exceed the wall time: 12 + 3 - 10 - 11 - 1 = -7, which becomes 0.
  double post = prepared.prepareWallSeconds + total - prepared.segmentationSeconds - prepared.embeddingExtractionSeconds -
                clusteringSeconds;
  if (!(post >= 0)) post = 0;
  result.timings = PipelineTimings(models_->compilationDuration, prepared.audioLoadingSeconds, prepared.segmentationSeconds,
                                   prepared.embeddingExtractionSeconds, clusteringSeconds, post);
  result.segments = std::move(segments);
  result.speakerDatabase = std::move(database);
  return result;
}

std::vector<std::vector<float>> OfflineDiarizerManager::embedSpans(
    const AudioSampleSource& audioSource, const std::vector<OfflineEmbeddingExtractor::Span>& spans) {
  config_.validate();
  if (!models_) prepareModels();
  // initialize sets the embedder together with the models, so this holds once any load has
  // succeeded.
  if (!spanEmbedder_) throw OfflineDiarizationError::modelNotLoaded("offline-diarizer");
  return spanEmbedder_->embed(audioSource, spans);
}

// Writes one JSON object per embedding, in the order of the list. All values are checked while the
// list is built, so a bad one throws before the file is touched.
void OfflineDiarizerManager::exportEmbeddings(const std::vector<TimedEmbedding>& embeddings,
                                              const std::vector<std::int64_t>& assignments, const std::string& path) const {
  auto finite = [](double v) { return std::isfinite(v); };
  auto list = quillory::json::OrderedJson::array();
  for (std::size_t i = 0; i < embeddings.size(); ++i) {
    const auto& e = embeddings[i];
    // JSON has no NaN or infinity. Clustering tolerates such an embedding, but an export
    // containing one is refused.
    if (!finite(e.startTime) || !finite(e.endTime) ||
        !std::all_of(e.embedding256.begin(), e.embedding256.end(), [&](float v) { return finite(v); }) ||
        !std::all_of(e.rho128.begin(), e.rho128.end(), finite)) {
      throw OfflineDiarizationError::exportFailed("embedding " + std::to_string(i) + " holds a value that is not finite");
    }
    quillory::json::OrderedJson item;
    item["chunkIndex"] = e.chunkIndex;
    item["speakerIndex"] = e.speakerIndex;
    item["startFrame"] = e.startFrame;
    item["endFrame"] = e.endFrame;
    item["startTime"] = e.startTime;
    item["endTime"] = e.endTime;
    item["embedding256"] = e.embedding256;
    item["rho128"] = e.rho128;
    // Cluster numbers count from 0 here, and -1 stands for an embedding without an assignment.
    item["cluster"] = i < assignments.size() ? assignments[i] : -1;
    list.push_back(std::move(item));
  }
  // Written beside and renamed, so a failed write leaves the previous export whole.
  quillory::files::writeAtomically(fs::absolute(path), list.dump());
  logger_.info("Exported " + std::to_string(embeddings.size()) + " embeddings to " + path);
}

std::vector<ChunkEmbedding> OfflineDiarizerManager::buildPublicChunkEmbeddings(
    const std::vector<TimedEmbedding>& embeddings, const std::vector<std::int64_t>& assignments, const AppLogger& logger) {
  // The lists are paired by index, so with different lengths the labels could not be matched; the
  // caller gets an empty list and a warning, not an exception.
  if (embeddings.size() != assignments.size()) {
    logger.warning("buildPublicChunkEmbeddings: timedEmbeddings.count (" + std::to_string(embeddings.size()) +
                   ") != assignments.count (" + std::to_string(assignments.size()) + "); chunkEmbeddings will be empty");
    return {};
  }
  std::vector<ChunkEmbedding> out;
  for (std::size_t i = 0; i < embeddings.size(); ++i) {
    const auto& e = embeddings[i];
    // Speaker names count from 1: assignment 0 becomes S1, while the exported file has cluster 0
    // for the same embedding.
    out.push_back({"S" + std::to_string(assignments[i] + 1), e.chunkIndex, e.speakerIndex, e.startTime, e.endTime,
                   e.embedding256, e.rho128});
  }
  return out;
}

}  // namespace sonwick
