/*
 * Builds the adapter around a new boosting session and hands it to the recogniser as a shared
 * pointer to const.
 */
#include "speech/vocabulary/SlidingWindowVocabularyBoosting.h"

#include <memory>

#include "speech/vocabulary/SessionWindowBoosting.h"

namespace sonwick {

void configureVocabularyBoosting(SlidingWindowAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config,
                                 VocabularyBoostingSession::Thresholds thresholds) {
  // The adapter is built while the argument is evaluated, so if its constructor throws, the
  // recogniser's method is never entered.
  recogniser.configureVocabularyBoosting(
      std::make_shared<const SessionWindowBoosting>(vocabulary, std::move(ctcModels), std::move(config), thresholds));
}

}  // namespace sonwick
