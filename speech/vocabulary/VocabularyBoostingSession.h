#pragma once
// Vocabulary boosting for a recogniser: built once from a user vocabulary and a loaded CTC model
// set, it takes a stretch of recognised text with its token timings and the audio of the same
// stretch, spots the vocabulary terms heard in the audio, lets the rescorer replace transcript
// words by terms where the CTC evidence supports it, and reports the terms heard.
//
// A session is immutable once built and may be used from any thread; `rescore` runs the CTC
// models on the caller's thread.
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/runtime/AppLogger.h"
#include "speech/vocabulary/ContextBiasingConstants.h"
#include "speech/vocabulary/CtcKeywordSpotter.h"
#include "speech/vocabulary/CtcModels.h"
#include "speech/vocabulary/CustomVocabulary.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {

struct VocabularyBoostingThresholds {
  static constexpr float defaultDetectionMinScore = -6.5f;
  std::optional<float> cbw;            // absent: chosen by vocabulary size
  std::optional<float> minSimilarity;  // absent: chosen by vocabulary size; the vocabulary's is a floor
  double marginSeconds = 0.5;
  float detectionMinScore = defaultDetectionMinScore;
  bool operator==(const VocabularyBoostingThresholds&) const = default;
};

class VocabularyBoostingSession {
 public:
  using Thresholds = VocabularyBoostingThresholds;

  // The rescorer configuration recognisers that work on normalised text use when given none:
  // the spotter-rescue similarities fixed and the confident-word gate off.
  static const VocabularyRescorer::Config& itnDefaultConfig();

  // Terms without CTC token ids are tokenised (those that give none are dropped with a warning).
  // Throws the tokenizer's and the rescorer's errors.
  VocabularyBoostingSession(const CustomVocabularyContext& vocabulary, CtcModels ctcModels,
                            std::optional<VocabularyRescorer::Config> config = std::nullopt,
                            Thresholds thresholds = {});

  bool hasCTCRescoringCandidates(const std::string& text, const std::vector<TokenTiming>& tokenTimings) const;
  // Token times count from the first of the samples (16 kHz mono). Absent: keep the text, nothing
  // was heard. Never throws but for a stop request (CancelledError).
  std::optional<VocabularyRescorer::RescoreOutput> rescore(const std::string& text,
                                                           const std::vector<TokenTiming>& tokenTimings,
                                                           std::span<const float> audioSamples,
                                                           std::stop_token stop = {}) const;

  const CustomVocabularyContext& vocabulary() const { return vocabulary_; }
  const Thresholds& thresholds() const { return thresholds_; }

 private:
  float effectiveMinSimilarity() const;
  float effectiveCbw() const;

  AppLogger logger_{"VocabBoosting"};
  Thresholds thresholds_;
  CustomVocabularyContext vocabulary_;
  CtcKeywordSpotter spotter_;
  ContextBiasingConstants::VocabSizeConfig vocabSizeConfig_;
  VocabularyRescorer rescorer_;
};

}  // namespace sonwick
