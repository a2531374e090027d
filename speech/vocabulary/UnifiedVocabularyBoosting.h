#pragma once
// Vocabulary boosting for the unified recognisers: a boosting session over a user vocabulary and
// a CTC model set, handed to the recogniser. The streaming one from then on rescores its text in
// segments of about 15 s; the offline one rescores each recording it transcribes. Without a
// rescorer configuration the one for normalised text (`itnDefaultConfig`) is used.
#include <optional>

#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedAsrManager.h"
#include "speech/vocabulary/VocabularyBoostingSession.h"

namespace sonwick {

// Throw what building the session throws; the recogniser then keeps its earlier state, session
// included.
void configureVocabularyBoosting(StreamingUnifiedAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config = std::nullopt,
                                 VocabularyBoostingSession::Thresholds thresholds = {});
void configureVocabularyBoosting(UnifiedAsrManager& recogniser, const CustomVocabularyContext& vocabulary,
                                 CtcModels ctcModels, std::optional<VocabularyRescorer::Config> config = std::nullopt,
                                 VocabularyBoostingSession::Thresholds thresholds = {});

}  // namespace sonwick
