#pragma once
// What the sliding-window recogniser needs of vocabulary boosting: each window's text rescored
// against a user vocabulary from the window's audio, and a replacement word given the outer
// punctuation of the words it replaces. `speech/vocabulary` builds one over a user vocabulary and
// a CTC model set (`configureVocabularyBoosting` there); the recogniser only holds it.
//
// Threading: immutable once built; the recogniser calls it from its own thread.
#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "speech/asr/parakeet/ASRResult.h"
#include "speech/runtime/VocabularyRescoringResult.h"

namespace sonwick {

// One window's text after rescoring, with every replacement considered and the terms heard.
struct WindowRescore {
  std::string text;
  std::vector<VocabularyRescoringResult> replacements;
  std::vector<std::string> detectedTerms;
  bool wasModified = false;  // a replacement changed the text
};

class WindowVocabularyBoosting {
 public:
  virtual ~WindowVocabularyBoosting() = default;
  virtual std::size_t termCount() const = 0;
  // Token times count from the first of the samples (16 kHz mono). Absent: nothing could be
  // rescored. Throws CancelledError on a stop request.
  virtual std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& tokenTimings,
                                               std::span<const float> samples, std::stop_token stop) const = 0;
  virtual std::string preservingOuterPunctuation(const std::string& replacement,
                                                 const std::vector<std::string>& originalWords) const = 0;
};

}  // namespace sonwick
