#pragma once
// Test support: what a recogniser throws when it is used before its models are loaded.
#include "speech/asr/parakeet/ASRError.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick::testing {

inline const auto asrNotInitialized = quillory::testing::throwsError<ASRError>(
    ASRError::Kind::notInitialized, "AsrManager not initialized. Call initialize() first.");

}  // namespace sonwick::testing
