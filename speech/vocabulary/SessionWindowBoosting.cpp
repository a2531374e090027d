/*
 * Adapts a boosting session to the interface the recognisers use. Construction moves the models
 * and settings into the wrapped session, and rescore forwards each window to it and repacks the
 * answer as a WindowRescore. The adapter holds no state besides that session.
 */
#include "speech/vocabulary/SessionWindowBoosting.h"

namespace sonwick {

SessionWindowBoosting::SessionWindowBoosting(const CustomVocabularyContext& vocabulary, CtcModels ctcModels,
                                             std::optional<VocabularyRescorer::Config> config,
                                             VocabularyBoostingSession::Thresholds thresholds)
    : session_(vocabulary, std::move(ctcModels), std::move(config), thresholds) {}

std::size_t SessionWindowBoosting::termCount() const { return session_.vocabulary().terms.size(); }

std::optional<WindowRescore> SessionWindowBoosting::rescore(const std::string& text,
                                                            const std::vector<TokenTiming>& tokenTimings,
                                                            std::span<const float> samples,
                                                            std::stop_token stop) const {
  std::optional<VocabularyRescorer::RescoreOutput> out = session_.rescore(text, tokenTimings, samples, stop);
  // An absent result is passed on as absent, which keeps it distinct from a result whose
  // wasModified is false.
  if (!out) return std::nullopt;
  return WindowRescore{std::move(out->text), std::move(out->replacements), std::move(out->detectedTerms),
                       out->wasModified};
}

// Works on its arguments alone, without the session; the rescorer takes the same two in the
// opposite order.
std::string SessionWindowBoosting::preservingOuterPunctuation(const std::string& replacement,
                                                              const std::vector<std::string>& originalWords) const {
  return VocabularyRescorer::preservePunctuation(originalWords, replacement);
}

}  // namespace sonwick
