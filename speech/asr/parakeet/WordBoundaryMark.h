#pragma once
// Test support: SentencePiece's word-boundary mark (U+2581) as a string, to write pieces such as
// M + "hello".
#include <string>

#include "speech/asr/parakeet/AsrConstants.h"

namespace sonwick::testing {

inline const std::string M{ASRConstants::sentencePieceWordBoundary};

}  // namespace sonwick::testing
