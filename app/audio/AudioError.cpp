/*
 * Turns an error value into the sentence the user reads, and fills the placeholders of localized
 * sentences. The fixed kinds are looked up on each call, while a Message brings its own text,
 * which passes through maskSecrets before it is returned.
 */
#include "app/audio/AudioError.h"

#include "app/cloud/SecretMask.h"
#include "app/i18n/Localized.h"

namespace quillory {

std::string AudioError::description() const {
  switch (kind) {
    case Kind::MicrophoneDenied: return localized("Microphone access is required.");
    case Kind::EmptyRecording: return localized("No speech was recorded.");
    case Kind::InvalidResponse: return localized("The model returned an unreadable response.");
    // The provider's name goes in untranslated; only the sentence around it is looked up.
    case Kind::NoOpenAIKey: return localizedQ("Add your %1 API key in Settings.").arg("OpenAI").toStdString();
    case Kind::Cancelled: return localized("Cancelled.");
    case Kind::TimedOut: return localized("The request timed out.");
    case Kind::Message: return maskSecrets(message);
  }
  return maskSecrets(message);
}

AudioError AudioError::noMicrophone() {
  return server(localized("No microphone was found. Connect one, or choose it in your desktop's sound settings."));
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
    // The search goes on behind the inserted value, so a "%@" inside a value is not filled in
    // turn. "%lld of %@" with "3" and "x" matches at 0, then at 5, and gives "3 of x".
    at = pos + value->size();
    ++value;
  }
  return text;
}

}  // namespace quillory
