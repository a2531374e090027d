#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

KokoroAneError::KokoroAneError(Kind kind, std::string message)
    : kind_(kind),
      message_(std::move(message)),
      description_(kind_ == Kind::inputProcessingFailed
                       ? "KokoroAne input processing failed: " + message_
                       : "KokoroAne model '" + message_ + "' not loaded. Call initialize() first.") {}

}  // namespace sonwick
