/*
 * Turns exceptions into text for messages, writing a WhisperError to the log on the way but not
 * other exceptions.
 */
#include "whisper/core/WhisperError.h"

#include "whisper/core/Logging.h"

namespace murmel {

std::string WhisperError::errorDescription() const {
  Logging::error(message_);
  return message_;
}

std::string describe(const std::exception& error) {
  if (const auto* whisper = dynamic_cast<const WhisperError*>(&error)) return whisper->errorDescription();
  return error.what();
}

}  // namespace murmel
