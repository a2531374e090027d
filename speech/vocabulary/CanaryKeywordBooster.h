#pragma once
// Corrects a finished transcript (Canary's, or any other) towards a user vocabulary: the CTC
// keyword spotter finds which terms were spoken in the transcript's audio and when, and each
// spotted term that the transcript lacks either replaces the run of words most like it or, when
// no run is close enough, is inserted at the word position matching the time it was spoken.
//
// A booster is an immutable value; copies share the model set and the tokenizer. `boost` may run
// on several threads at once.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/vocabulary/BpeTokenizer.h"
#include "speech/vocabulary/CtcKeywordSpotter.h"
#include "speech/vocabulary/CustomVocabulary.h"

namespace sonwick {

class CanaryKeywordBooster {
 public:
  struct Result {
    std::string text;
    // Each term detected with at least minScore, in its own letter case, sorted ascending.
    std::vector<std::string> detected;
    // Each term that replaced words or was inserted, in the order applied.
    std::vector<std::string> applied;

    bool operator==(const Result&) const = default;
  };

  static constexpr float defaultMaxSimilarity = 0.97f;

  CanaryKeywordBooster(CtcKeywordSpotter spotter, std::shared_ptr<const CtcTokenizer> tokenizer, float minScore,
                       float minSimilarity, float maxSimilarity, bool insertOnMiss, float insertScoreFloor);

  // The 110M CTC model set and its tokenizer from their default cache folder (the set is fetched
  // when missing). Throws the errors of loading the set or the tokenizer as they are.
  static CanaryKeywordBooster load(float minScore, float minSimilarity, bool insertOnMiss, float insertScoreFloor);

  // `audioSamples` is the transcript's audio, 16 kHz mono. Throws the spotter's errors only.
  Result boost(std::string_view transcript, std::span<const float> audioSamples,
               const CustomVocabularyContext& vocabulary) const;
  // The transcript corrected towards detections made in `sampleCount` samples of 16 kHz audio.
  Result apply(std::string_view transcript, const std::vector<KeywordDetection>& detections,
               std::size_t sampleCount) const;

  // Terms without CTC token ids (or with an empty list) get the tokenizer's encoding of their text.
  CustomVocabularyContext prepareVocabulary(const CustomVocabularyContext& vocabulary) const;
  // Lower-cased, with every punctuation character removed: the form word runs are compared in.
  static std::string normalize(std::string_view text);

  float minScore() const { return minScore_; }
  float minSimilarity() const { return minSimilarity_; }
  float maxSimilarity() const { return maxSimilarity_; }
  bool insertOnMiss() const { return insertOnMiss_; }
  float insertScoreFloor() const { return insertScoreFloor_; }

 private:
  CtcKeywordSpotter spotter_;
  std::shared_ptr<const CtcTokenizer> tokenizer_;
  float minScore_;
  float minSimilarity_;
  float maxSimilarity_;
  bool insertOnMiss_;
  float insertScoreFloor_;
};

}  // namespace sonwick
