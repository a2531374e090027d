#include "app/updater/Updater.h"

#include <sodium.h>

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"

namespace quillory {

namespace {

// Strict standard base64: the alphabet and padding only, no line breaks or blanks.
bool decodeBase64(const std::string& text, std::string& out) {
  out.assign(text.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace

QString unreadableFeedMessage() { return localizedQ("The update server sent something Quillory can't read."); }

QUrl Updater::latestUrl() const {
  QUrl url = feed;
  QString path = url.path();
  if (!path.endsWith('/')) path += '/';
  url.setPath(path + QStringLiteral("latest.json"));
  return url;
}

bool Updater::isApplicable(const Release& release) const { return release.build > currentBuild; }

QUrl Updater::downloadUrl(const Release& release) const {
  QUrl base = feed;
  if (!base.path().endsWith('/')) base.setPath(base.path() + '/');
  const QString given = QString::fromStdString(release.url);
  const QUrl relative(given, QUrl::StrictMode);
  const QUrl resolved = base.resolved(relative);
  const bool accepted = relative.isValid() && resolved.isValid() && !given.isEmpty() &&
                        (resolved.scheme() == QLatin1String("https") || resolved.scheme() == feed.scheme());
  if (!accepted) throw UpdateError(localizedQ("The update has an invalid download URL: %1").arg(given).toStdString());
  return resolved;
}

void Updater::checkHttpStatus(int status, const QString& action) {
  if (status >= 200 && status <= 299) return;
  throw UpdateError(localizedQ("Couldn't %1: the server answered %2.").arg(action).arg(status).toStdString());
}

void Updater::checkSignature(std::string_view archive, const Release& release) const {
  std::string signature;
  const bool valid = sodium_init() >= 0 && static_cast<std::int64_t>(archive.size()) == release.size &&
                     decodeBase64(release.signature, signature) && signature.size() == crypto_sign_BYTES &&
                     crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                                 reinterpret_cast<const unsigned char*>(archive.data()),
                                                 archive.size(), publicKey.data()) == 0;
  if (!valid) throw UpdateError(localizedQ("The update's signature doesn't match. It was not installed.").toStdString());
}

bool Updater::decodePublicKey(const std::string& base64, std::array<unsigned char, 32>& key) {
  std::string bytes;
  if (sodium_init() < 0 || !decodeBase64(base64, bytes) || bytes.size() != key.size()) return false;
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return true;
}

}  // namespace quillory
