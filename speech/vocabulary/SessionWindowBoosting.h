#pragma once
// A boosting session as the recognisers see it (`WindowVocabularyBoosting`): the recognisers
// hold only that port, so they need nothing of this folder.
//
// Threading: immutable once built, like the session it wraps.
#include <optional>

#include "speech/asr/parakeet/WindowVocabularyBoosting.h"
#include "speech/vocabulary/VocabularyBoostingSession.h"

namespace sonwick {

class SessionWindowBoosting final : public WindowVocabularyBoosting {
 public:
  // Throws what building the session throws (the tokenizer's and the rescorer's errors).
  SessionWindowBoosting(const CustomVocabularyContext& vocabulary, CtcModels ctcModels,
                        std::optional<VocabularyRescorer::Config> config, VocabularyBoostingSession::Thresholds thresholds);

  std::size_t termCount() const override;
  std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& tokenTimings,
                                       std::span<const float> samples, std::stop_token stop) const override;
  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>& originalWords) const override;

 private:
  VocabularyBoostingSession session_;
};

}  // namespace sonwick
