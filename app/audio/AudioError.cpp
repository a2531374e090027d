#include "app/audio/AudioError.h"

#include "app/i18n/Localized.h"
#include "app/notes-model/AppError.h"

namespace quillory {

std::string AudioError::description() const {
  switch (kind) {
    case Kind::Cancelled: return localized("Cancelled.");
    case Kind::TimedOut: return localized("The request timed out.");
    case Kind::Message: return message;
    default: return toAppError().errorDescription();
  }
}

AppError AudioError::toAppError() const {
  switch (kind) {
    case Kind::MicrophoneDenied: return AppError::microphoneDenied();
    case Kind::EmptyRecording: return AppError::emptyRecording();
    case Kind::InvalidResponse: return AppError::invalidResponse();
    case Kind::NoOpenAIKey: return AppError::noAPIKey(AIProvider::openAI);
    case Kind::Cancelled:
    case Kind::TimedOut: return AppError::server(description());
    case Kind::Message: return AppError::server(message);
  }
  return AppError::server(message);
}

std::string formatLocalized(const char* english, std::initializer_list<std::string> values) {
  std::string text = localized(english);
  auto value = values.begin();
  std::size_t at = 0;
  while (value != values.end()) {
    std::size_t lld = text.find("%lld", at);
    std::size_t obj = text.find("%@", at);
    std::size_t pos = std::min(lld, obj);
    if (pos == std::string::npos) break;
    std::size_t length = pos == lld ? 4 : 2;
    text.replace(pos, length, *value);
    at = pos + value->size();
    ++value;
  }
  return text;
}

}  // namespace quillory
