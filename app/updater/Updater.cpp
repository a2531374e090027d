/*
 * Turns the feed folder into the two addresses an update needs, and throws UpdateError with a
 * localised sentence for an address or an HTTP status it refuses.
 */
#include "app/updater/Updater.h"

#include "app/i18n/Localized.h"
#include "app/updater/UpdateError.h"
#include "platform/defaults/Base64.h"

namespace quillory {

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
  // Resolving a relative address replaces what follows the last slash: against /q/feed, app.zip
  // would give /q/app.zip and not /q/feed/app.zip.
  if (!base.path().endsWith('/')) base.setPath(base.path() + '/');
  const QString given = QString::fromStdString(release.url);
  const QUrl relative(given, QUrl::StrictMode);
  // An absolute address replaces the feed's scheme, host and path, so the scheme is judged after
  // resolving.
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

bool Updater::decodePublicKey(const std::string& text, std::array<unsigned char, 32>& key) {
  const std::optional<std::string> bytes = base64::decode(text);
  // The length check keeps the copy within the 32 bytes, and a false answer leaves the caller's
  // key as it was.
  if (!bytes || bytes->size() != key.size()) return false;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return true;
}

}  // namespace quillory
