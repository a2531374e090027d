#include "speech/vocabulary/SlidingWindowVocabularyBoosting.h"

#include <memory>

namespace sonwick {

namespace {

// The recogniser's view of a boosting session.
class SessionBoosting final : public WindowVocabularyBoosting {
 public:
  SessionBoosting(const CustomVocabularyContext& vocabulary, CtcModels ctcModels,
                  std::optional<VocabularyRescorer::Config> config, VocabularyBoostingSession::Thresholds thresholds)
      : session_(vocabulary, std::move(ctcModels), std::move(config), thresholds) {}

  std::size_t termCount() const override { return session_.vocabulary().terms.size(); }

  std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& tokenTimings,
                                       std::span<const float> samples, std::stop_token stop) const override {
    std::optional<VocabularyRescorer::RescoreOutput> out = session_.rescore(text, tokenTimings, samples, stop);
    if (!out) return std::nullopt;
    return WindowRescore{std::move(out->text), std::move(out->replacements), std::move(out->detectedTerms)};
  }

  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>& originalWords) const override {
    return VocabularyRescorer::preservePunctuation(originalWords, replacement);
  }

 private:
  VocabularyBoostingSession session_;
};

}  // namespace

void configureVocabularyBoosting(SlidingWindowAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config,
                                 VocabularyBoostingSession::Thresholds thresholds) {
  recogniser.configureVocabularyBoosting(
      std::make_shared<const SessionBoosting>(vocabulary, std::move(ctcModels), std::move(config), thresholds));
}

}  // namespace sonwick
