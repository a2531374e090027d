/*
 * Sends one asynchronous ShowItems call over D-Bus and falls back to opening the parent folder, at
 * once when the bus is not connected, or later when the reply is an error.
 */
#include "app/settings/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace quillory {

void revealInFileManager(const std::filesystem::path& file) { revealInFileManager(file, QDBusConnection::sessionBus()); }

void revealInFileManager(const std::filesystem::path& file, QDBusConnection bus) {
  const QUrl item = QUrl::fromLocalFile(QString::fromStdString(file.string()));
  const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string()));
  if (!bus.isConnected()) {
    QDesktopServices::openUrl(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // The arguments are a list of URIs and an empty startup id. Full encoding turns a space in the
  // path into %20.
  call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  // The folder is copied because the function has returned by the time the reply comes. The
  // watcher has no parent, so each outcome must end in deleteLater.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, folder] {
    if (watcher->isError()) QDesktopServices::openUrl(folder);
    watcher->deleteLater();
  });
}

}  // namespace quillory
