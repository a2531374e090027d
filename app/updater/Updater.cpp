#include "app/updater/Updater.h"

#include <sodium.h>

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"
#include "platform/defaults/Base64.h"
#include "platform/library/LazyLibrary.h"

namespace quillory {

namespace {

// libsodium, opened at the first signature checked rather than at the program's start.
namespace lib {
const LazyLibrary& library() {
  static const LazyLibrary opened({QUILLORY_SODIUM_SONAME});
  return opened;
}
const LazyFunction<decltype(::sodium_init)> sodium_init{library, "sodium_init"};
const LazyFunction<decltype(::crypto_sign_verify_detached)> crypto_sign_verify_detached{library,
                                                                                       "crypto_sign_verify_detached"};
}  // namespace lib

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
  const std::optional<std::string> signature = base64::decode(release.signature);
  const bool valid = static_cast<std::int64_t>(archive.size()) == release.size && signature &&
                     signature->size() == crypto_sign_BYTES && lib::sodium_init() >= 0 &&
                     lib::crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                                      reinterpret_cast<const unsigned char*>(archive.data()),
                                                      archive.size(), publicKey.data()) == 0;
  if (!valid) throw UpdateError(localizedQ("The update's signature doesn't match. It was not installed.").toStdString());
}

bool Updater::decodePublicKey(const std::string& text, std::array<unsigned char, 32>& key) {
  const std::optional<std::string> bytes = base64::decode(text);
  if (!bytes || bytes->size() != key.size()) return false;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return true;
}

}  // namespace quillory
