#pragma once
// Finds where the terms of a vocabulary are spoken in 16 kHz mono audio: the CTC model set turns
// the audio into per-frame log-probabilities (one 15 s window, or overlapping windows stitched
// into one matrix), and each term's tokens are aligned against that matrix. The matrix comes
// back with the detections so that the rescorer can score candidates on the same frames.
//
// A spotter is a plain value; its calls may run on several threads at once as long as the models
// they share may (the runtime's sessions may).
#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/vocabulary/CtcModels.h"
#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

using CtcFrames = std::vector<std::vector<float>>;

struct KeywordDetection {
  CustomVocabularyTerm term;
  float score = 0;  // mean log-probability per real token
  int totalFrames = 0;
  int startFrame = 0;
  int endFrame = 0;  // one past the last frame
  double startTime = 0;
  double endTime = 0;
};

struct SpotKeywordsResult {
  std::vector<KeywordDetection> detections;
  CtcFrames logProbs;
  double frameDuration = 0;
  int totalFrames = 0;
};

struct CtcLogProbResult {
  CtcFrames logProbs;
  double frameDuration = 0;
  int totalFrames = 0;
  std::size_t audioSamplesUsed = 0;
};

class CtcKeywordSpotter {
 public:
  CtcKeywordSpotter(CtcModels models, int blankId);

  // Model failures are thrown as ASRError::processingFailed (or the runtime's own error).
  SpotKeywordsResult spotKeywordsWithLogProbs(std::span<const float> audioSamples,
                                              const CustomVocabularyContext& vocabulary,
                                              std::optional<float> minScore = std::nullopt,
                                              std::stop_token stop = {}) const;
  SpotKeywordsResult spotKeywordsFromLogProbs(const CtcFrames& logProbs, double frameDuration,
                                              const CustomVocabularyContext& vocabulary,
                                              std::optional<float> minScore = std::nullopt) const;

  // Per frame: divided by the temperature when it is not 1, a log-softmax, and the blank lowered
  // by blankBias.
  static CtcFrames applyLogSoftmax(const CtcFrames& rawLogits, int blankId, float temperature, float blankBias);

  CtcLogProbResult computeLogProbs(std::span<const float> audioSamples) const;
  CtcLogProbResult computeChunkedLogProbs(std::span<const float> audioSamples, std::stop_token stop = {}) const;
  // Drops the frames that cover only the zero padding of a window.
  CtcFrames trimFrames(CtcFrames frames, std::size_t validSamples) const;

  int blankId() const { return blankId_; }
  const CtcModels& models() const { return models_; }
  bool debugMode = false;

  static constexpr int sampleRate = 16000;
  static constexpr std::size_t maxModelSamples = 240000;
  static constexpr std::size_t chunkOverlapSamples = 32000;

 private:
  AppLogger logger_{"CtcKeywordSpotter"};
  CtcModels models_;
  int blankId_;
  float temperature_;
  float blankBias_;
};

}  // namespace sonwick
