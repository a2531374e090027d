/*
 * Builds the error's full sentence from its kind and message once, at construction, so that
 * reading it later needs no formatting.
 */
#include "speech/tts/shared/TTSError.h"

namespace sonwick {

namespace {

std::string describe(TTSError::Kind kind, const std::string& message) {
  switch (kind) {
    case TTSError::Kind::downloadFailed: return "Download failed: " + message;
    case TTSError::Kind::corruptedModel: return "Model " + message + " is corrupted";
    case TTSError::Kind::modelNotFound: return "Model " + message + " not found";
    case TTSError::Kind::processingFailed: return "Processing failed: " + message;
  }
  // Reached just for a value outside the four enumerators; the message then stands alone.
  return message;
}

}  // namespace

TTSError::TTSError(Kind kind, std::string message)
    : kind_(kind), message_(std::move(message)), description_(describe(kind_, message_)) {}

}  // namespace sonwick
