/*
 * Words each kind of error for the user. The constructor keeps one wording for `what()`, while
 * `errorDescription()` builds it anew on each call.
 */
#include "app/notes-model/AppError.h"

#include <QString>

#include "app/i18n/Localized.h"

namespace quillory {

// `message_` has to be initialised last, since `errorDescription()` reads the other three members.
AppError::AppError(Kind kind, std::optional<AIProvider> provider, std::string serverText)
    : kind_(kind), provider_(provider), serverText_(std::move(serverText)), message_(errorDescription()) {}

std::string AppError::errorDescription() const {
  // The provider's name goes in untranslated; only the sentence around it is looked up.
  auto withProvider = [this](const char* english) {
    // Dereferences `provider_` unchecked, so it is only for the kinds whose factories set one.
    return localizedQ(english).arg(QString::fromStdString(title(*provider_))).toStdString();
  };
  switch (kind_) {
    case Kind::noAPIKey: return withProvider("Add your %1 API key in Settings.");
    case Kind::noModel: return withProvider("Choose a %1 model in Settings.");
    // Bypasses lookup and `arg`, so a "%1" in it survives.
    case Kind::server: return serverText_;
    case Kind::microphoneDenied: return localized("Microphone access is required.");
    case Kind::emptyRecording: return localized("No speech was recorded.");
    case Kind::invalidResponse: return localized("The model returned an unreadable response.");
  }
  return {};
}

}  // namespace quillory
