#pragma once
// Whole-file speaker diarization. The manager owns the offline model set (loaded on first use,
// with one purge-and-retry, then warmed up) and diarizes a recording in two phases:
// preparation, in which a segmentation worker and an embedding worker run on two threads joined
// by a channel of segmentation windows, and clustering (AHC warm start, VBx, or K-Means when the
// speaker count is bounded; one-to-one assignment per window; reconstruction of segments).
// Files are read through a disk-backed sample source, never whole.
//
// Not thread-safe: callers serialise the calls on one manager. The progress callback runs on
// the segmentation thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

#include "speech/audio/AudioSampleSource.h"
#include "speech/diarization/DiarizationResult.h"
#include "speech/diarization/OfflineDiarizerConfig.h"
#include "speech/diarization/OfflineRecords.h"
#include "speech/diarization/offline/OfflineDiarizerModels.h"
#include "speech/diarization/offline/OfflineEmbeddingExtractor.h"
#include "speech/runtime/AppLogger.h"

namespace sonwick {

// Span embedding with the manager's models; builds its extractor on the first request and keeps
// it. Requests run one at a time.
class OfflineSpanEmbedder {
 public:
  OfflineSpanEmbedder(OfflineDiarizerModels models, OfflineDiarizerConfig config)
      : models_(std::move(models)), config_(std::move(config)) {}
  std::vector<std::vector<float>> embed(const AudioSampleSource& audioSource,
                                        const std::vector<OfflineEmbeddingExtractor::Span>& spans);

 private:
  std::mutex mutex_;
  OfflineDiarizerModels models_;
  OfflineDiarizerConfig config_;
  std::optional<OfflineEmbeddingExtractor> extractor_;
};

class OfflineDiarizerManager {
 public:
  // Completed and expected windows.
  using ProgressCallback = std::function<void(std::int64_t, std::int64_t)>;
  using ModelLoad = std::function<OfflineDiarizerModels(const std::filesystem::path& base,
                                                        const std::optional<quillory::ml::ModelConfiguration>&)>;

  explicit OfflineDiarizerManager(OfflineDiarizerConfig config = OfflineDiarizerConfig::defaults());

  void initialize(OfflineDiarizerModels models);
  // Loads (once unless forced) from `directory` (default: the package's models folder),
  // retrying once after removing the repository folder, then warms the models up.
  void prepareModels(std::optional<std::filesystem::path> directory = std::nullopt,
                     std::optional<quillory::ml::ModelConfiguration> configuration = std::nullopt,
                     bool forceRedownload = false);
  bool hasModels() const { return models_.has_value(); }

  DiarizationResult process(std::vector<float> audio, const ProgressCallback& progress = {}, std::stop_token stop = {});
  DiarizationResult process(std::shared_ptr<const AudioSampleSource> audioSource, double audioLoadingSeconds,
                            const ProgressCallback& progress = {}, std::stop_token stop = {});
  DiarizationResult process(const std::filesystem::path& file, const ProgressCallback& progress = {},
                            std::stop_token stop = {});
  PreparedDiarization prepare(std::vector<float> audio, const ProgressCallback& progress = {}, std::stop_token stop = {});
  PreparedDiarization prepare(std::shared_ptr<const AudioSampleSource> audioSource, double audioLoadingSeconds,
                              const ProgressCallback& progress = {}, std::stop_token stop = {});
  DiarizationResult cluster(const PreparedDiarization& prepared);
  std::vector<std::vector<float>> embedSpans(const AudioSampleSource& audioSource,
                                             const std::vector<OfflineEmbeddingExtractor::Span>& spans);

  // The export file: every embedding with its cluster (-1 past the assignment list), written
  // atomically.
  void exportEmbeddings(const std::vector<TimedEmbedding>& embeddings, const std::vector<std::int64_t>& assignments,
                        const std::string& path) const;
  static std::vector<ChunkEmbedding> buildPublicChunkEmbeddings(const std::vector<TimedEmbedding>& embeddings,
                                                                const std::vector<std::int64_t>& assignments,
                                                                const AppLogger& logger);

  // How prepareModels loads (tests hand in fixtures); the default downloads through the hub.
  void setModelLoad(ModelLoad load) { modelLoad_ = std::move(load); }

 private:
  void warmUp();

  AppLogger logger_{"OfflineDiarizer"};
  OfflineDiarizerConfig config_;
  std::optional<OfflineDiarizerModels> models_;
  std::shared_ptr<OfflineSpanEmbedder> spanEmbedder_;
  ModelLoad modelLoad_;
};

}  // namespace sonwick
