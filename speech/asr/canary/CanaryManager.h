#pragma once
// Canary: 16 kHz mono audio to text in one of 25 European languages, or translated to or from
// English. The prompt chosen at creation fixes the task for the manager's life.
//
// Up to 15 s is one window. Longer audio goes through 15 s windows that start every 12 s; the
// token lists of neighbouring windows are joined where they agree. Alternatively the caller gives
// speech segments (or a voice activity detector that finds them): segments close enough to fit in
// 15 s together form a group, each group is decoded on its own and the texts are joined with a
// space. Splitting at pauses is the better choice for translation, whose seams rarely agree.
//
// Threading: calls on one manager run one at a time (a second caller waits); the detector calls
// run the detector before they wait. Managers share nothing but their immutable models.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/asr/canary/CanaryWindowDecoder.h"
#include "speech/audio/PauseChunkRanges.h"
#include "speech/audio/vad/VadManager.h"

namespace sonwick {

class CanaryManager {
 public:
  // Throws std::invalid_argument for an empty prompt.
  CanaryManager(CanaryModels models, std::vector<std::int32_t> prompt);
  // Throws the untrained-pair error of CanaryConfig::makePrompt.
  CanaryManager(CanaryModels models, CanaryLanguage source, CanaryLanguage target, bool pnc);

  // Downloads when needed and loads; English transcription with punctuation.
  static std::unique_ptr<CanaryManager> load(CanaryPrecision precision, const ProgressHandler& progress = {},
                                             const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                             std::stop_token stop = {},
                                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  // The same with the prompt of the language pair, checked once the models are loaded.
  static std::unique_ptr<CanaryManager> load(CanaryPrecision precision, CanaryLanguage source, CanaryLanguage target,
                                             bool pnc, const ProgressHandler& progress = {},
                                             const std::optional<std::filesystem::path>& cacheRoot = std::nullopt,
                                             std::stop_token stop = {},
                                             const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());

  const std::vector<std::int32_t>& prompt() const { return decoder_.prompt(); }

  std::string transcribe(const std::filesystem::path& audioFile);
  std::string transcribe(std::span<const float> audio);
  std::string transcribe(std::span<const float> audio, const std::vector<VadSegment>& speechSegments);
  std::string transcribe(std::span<const float> audio, VadManager& vad, const VadSegmentationConfig& segmentation);
  std::string transcribe(const std::filesystem::path& audioFile, VadManager& vad,
                         const VadSegmentationConfig& segmentation);

  // The windows of `samples` samples: one up to 15 s, else 15 s windows every 12 s, the last
  // ending at the audio's end.
  static std::vector<SampleRange> windowRanges(std::int64_t samples);
  // `next` joined onto `earlier` at the longest run of equal tokens between the last
  // `searchLength` tokens of `earlier` and the first `searchLength` of `next`: the run is kept
  // once, `earlier`'s tokens after it and `next`'s before and in it are dropped. A run shorter than
  // `minimumOverlap` joins the lists whole.
  static std::vector<int> mergeTokens(const std::vector<int>& earlier, const std::vector<int>& next, int searchLength,
                                      int minimumOverlap);
  // Segments in seconds to sample ranges within the audio; empty ones are dropped.
  static std::vector<SampleRange> segmentRanges(const std::vector<VadSegment>& segments, std::int64_t samples);
  // Neighbouring ranges merged while a group spans at most `limit` samples, pauses included.
  static std::vector<SampleRange> groupSegments(const std::vector<SampleRange>& ranges, std::int64_t limit);

 private:
  std::vector<int> decodeWindowed(std::span<const float> audio);
  std::string transcribeSegments(std::span<const float> audio, const std::vector<VadSegment>& segments);

  CanaryWindowDecoder decoder_;
  std::mutex mutex_;
};

}  // namespace sonwick
