#include "app/cloud/ServiceError.h"

#include <QString>

#include "app/i18n/Localized.h"

namespace quillory {

std::string ServiceError::description() const {
  const auto name = QString::fromUtf8(providerName(provider_).data(),
                                      static_cast<int>(providerName(provider_).size()));
  switch (kind_) {
    case Kind::noAPIKey: return localizedQ("Add your %1 API key in Settings.").arg(name).toStdString();
    case Kind::noModel: return localizedQ("Choose a %1 model in Settings.").arg(name).toStdString();
    case Kind::server:
    case Kind::cloudServer:
    case Kind::transport:
    case Kind::file:
    case Kind::decoding: return message_;
    case Kind::invalidResponse: return localized("The model returned an unreadable response.");
    case Kind::emptyRecording: return localized("No speech was recorded.");
    case Kind::signedOut:
      return localized(
          "Your Quillory Cloud session ended. Open the Cloud page to start a new one.");
    case Kind::timedOut: return localized("The request timed out.");
    case Kind::cancelled: return localized("Cancelled.");
  }
  return message_;
}

}  // namespace quillory
