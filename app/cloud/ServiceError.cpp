/*
 * Turns an error's kind into the sentence the user reads. Kinds that carry outside text have it
 * masked here, on the way out, while message() still returns it unmasked.
 */
#include "app/cloud/ServiceError.h"

#include <QString>

#include "app/cloud/SecretMask.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/AppError.h"

namespace quillory {

std::string ServiceError::description() const {
  switch (kind_) {
    case Kind::noAPIKey: return AppError::noAPIKey(provider_).errorDescription();
    case Kind::noModel: return AppError::noModel(provider_).errorDescription();
    case Kind::invalidResponse: return AppError::invalidResponse().errorDescription();
    case Kind::emptyRecording: return AppError::emptyRecording().errorDescription();
    case Kind::server:
    case Kind::cloudServer:
    case Kind::transport:
    case Kind::file:
    case Kind::decoding: return maskSecrets(message_);
    case Kind::signedOut:
      return localized(
          "Your Quillory Cloud session ended. Open the Cloud page to start a new one.");
    case Kind::unreachable:
      // For this kind message_ holds the host, not a sentence.
      return localizedQ("%1 could not be reached. Check the internet connection.")
          .arg(QString::fromStdString(message_))
          .toStdString();
    case Kind::timedOut: return localized("The request timed out.");
    case Kind::cancelled: return localized("Cancelled.");
  }
  // Every enumerator returns above; this covers only a kind_ value outside the enumeration.
  return maskSecrets(message_);
}

}  // namespace quillory
