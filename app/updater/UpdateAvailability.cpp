/*
 * Decides whether updates are possible and builds the updater's value from the running copy, the
 * feed address and the public key. The checks run in a fixed order and the first that fails sets
 * the reason: installed copy, address present, address valid, key readable. The result holds
 * either an updater or a reason.
 */
#include "app/updater/UpdateAvailability.h"

#include "app/i18n/Localized.h"

namespace quillory {

UpdateAvailability UpdateAvailability::of(const std::optional<InstalledCopy>& running,
                                          const QString& feedFromEnvironment, const QString& feedFromSettings,
                                          const std::string& publicKey) {
  UpdateAvailability result;
  // An environment value of nothing but blanks counts as unset, so the setting applies.
  const QString feedText = (feedFromEnvironment.trimmed().isEmpty() ? feedFromSettings : feedFromEnvironment).trimmed();
  const QUrl feed(feedText, QUrl::StrictMode);
  const bool web = feed.scheme() == QLatin1String("https") || feed.scheme() == QLatin1String("http");
  // A web address needs a host, while a file address may go without one.
  const bool feedValid = feed.isValid() && ((web && !feed.host().isEmpty()) || feed.scheme() == QLatin1String("file"));
  // Set ahead of the checks, so the host is known even when a later one gives a reason.
  if (feedValid) result.feedHost = feed.host();
  if (!running) {
    result.reason = localizedQ("This copy of Quillory runs from its build folder, so it can't update itself. "
                               "Updates reach a copy installed from a release folder.");
    return result;
  }
  if (feedText.isEmpty()) {
    result.reason = localizedQ("This build of Quillory has no update server. Set its address in "
                               "QUILLORY_UPDATE_FEED or the setting updates.feed.");
    return result;
  }
  if (!feedValid) {
    result.reason = localizedQ("The update server's address isn't a web address: %1").arg(feedText);
    return result;
  }
  std::array<unsigned char, 32> key{};
  const QString trimmedKey = QString::fromStdString(publicKey).trimmed();
  if (!Updater::decodePublicKey(trimmedKey.toStdString(), key)) {
    result.reason = localizedQ("This copy of Quillory was built without updates: it holds no key to check them "
                               "with. Download the latest version from its publisher.");
    return result;
  }
  // The running copy's build becomes the mark that a release has to exceed.
  result.updater = Updater{.feed = feed, .publicKey = key, .currentBuild = running->build, .identifier = running->identifier};
  return result;
}

std::string UpdateAvailability::builtInPublicKey() {
#ifdef QUILLORY_UPDATE_PUBLIC_KEY
  return QUILLORY_UPDATE_PUBLIC_KEY;
#else
  return {};
#endif
}

}  // namespace quillory
