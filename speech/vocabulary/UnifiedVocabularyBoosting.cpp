/*
 * Builds one boosting session from a vocabulary, a CTC model set and optional settings, and hands
 * it to a streaming or an offline recogniser. Both overloads go through the same helper, so the
 * two kinds of recogniser get the same defaults.
 */
#include "speech/vocabulary/UnifiedVocabularyBoosting.h"

#include <memory>

#include "speech/vocabulary/SessionWindowBoosting.h"

namespace sonwick {

namespace {

std::shared_ptr<const WindowVocabularyBoosting> unifiedSession(const CustomVocabularyContext& vocabulary,
                                                               CtcModels ctcModels,
                                                               std::optional<VocabularyRescorer::Config> config,
                                                               VocabularyBoostingSession::Thresholds thresholds) {
  // The fallback is picked here because a VocabularyBoostingSession given no configuration takes
  // the rescorer's defaults, which have the confident-word gate on.
  return std::make_shared<const SessionWindowBoosting>(
      vocabulary, std::move(ctcModels), config.value_or(VocabularyBoostingSession::itnDefaultConfig()), thresholds);
}

}  // namespace

void configureVocabularyBoosting(StreamingUnifiedAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config,
                                 VocabularyBoostingSession::Thresholds thresholds) {
  // The argument is built in full before the recogniser is called, so an exception from it leaves
  // the recogniser untouched.
  recogniser.configureVocabularyBoosting(unifiedSession(vocabulary, std::move(ctcModels), std::move(config), thresholds));
}

void configureVocabularyBoosting(UnifiedAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config,
                                 VocabularyBoostingSession::Thresholds thresholds) {
  recogniser.configureVocabularyBoosting(unifiedSession(vocabulary, std::move(ctcModels), std::move(config), thresholds));
}

}  // namespace sonwick
