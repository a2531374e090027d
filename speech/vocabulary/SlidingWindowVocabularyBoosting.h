#pragma once
// Vocabulary boosting for the sliding-window recogniser: a boosting session over a user
// vocabulary and a CTC model set, handed to the recogniser, which from then on rescores every
// window's text against the vocabulary.
#include <optional>

#include "speech/asr/parakeet/SlidingWindowAsrManager.h"
#include "speech/vocabulary/VocabularyBoostingSession.h"

namespace sonwick {

// Throws what building the session throws (the tokenizer's and the rescorer's errors); the
// recogniser then keeps any earlier session.
void configureVocabularyBoosting(SlidingWindowAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config = std::nullopt,
                                 VocabularyBoostingSession::Thresholds thresholds = {});

}  // namespace sonwick
