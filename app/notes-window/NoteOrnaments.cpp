#include "app/notes-window/NoteOrnaments.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>

#include "app/i18n/Localized.h"

namespace quillory {

QString deliveryStatusLabel(Transcript::Delivery::Result result) {
  using Result = Transcript::Delivery::Result;
  switch (result) {
    case Result::checked: return localizedQ("Arrived");
    case Result::pasted: return localizedQ("Pasted");
    case Result::copied: return localizedQ("Copied");
    case Result::dropped: return localizedQ("Didn't land");
  }
  return {};
}

QString deliveryStatusDetail(Transcript::Delivery::Result result) {
  using Result = Transcript::Delivery::Result;
  switch (result) {
    case Result::checked: return localizedQ("Read back from the field afterwards: the text is there.");
    case Result::pasted: return localizedQ("Pasted, but this app doesn't let Quillory read the field back.");
    case Result::copied: return localizedQ("Left on the clipboard instead of pasted.");
    case Result::dropped: return localizedQ("The app ignored the paste. The text was put on the clipboard instead.");
  }
  return {};
}

AppIcons& AppIcons::shared() {
  static AppIcons icons;
  return icons;
}

namespace {

// The Icon key of the application's desktop entry, or empty.
QString desktopIconName(const QString& identifier) {
  const QString entry =
      QStandardPaths::locate(QStandardPaths::ApplicationsLocation, identifier + QStringLiteral(".desktop"));
  if (entry.isEmpty()) return {};
  QSettings desktop(entry, QSettings::IniFormat);
  desktop.beginGroup(QStringLiteral("Desktop Entry"));
  return desktop.value(QStringLiteral("Icon")).toString();
}

}  // namespace

std::optional<QImage> AppIcons::icon(const std::string& identifier) {
  if (identifier.empty()) return std::nullopt;
  if (const auto hit = found_.find(identifier); hit != found_.end()) return hit->second;
  if (missing_.contains(identifier)) return std::nullopt;
  ++lookups_;
  // Only a plain name: never a path that the identifier could point elsewhere with.
  const QString id = QString::fromStdString(identifier);
  const QString name = id.contains(QLatin1Char('/')) ? QString() : desktopIconName(id);
  QImage image;
  if (QFileInfo(name).isAbsolute()) {
    image.load(name);
  } else if (!name.isEmpty()) {
    const QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull()) image = themed.pixmap(64, 64).toImage();
  }
  if (image.isNull()) {
    missing_.insert(identifier);
    return std::nullopt;
  }
  found_.emplace(identifier, image);
  return image;
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  QImage image = AppIcons::shared().icon(id.toStdString()).value_or(QImage());
  if (!image.isNull() && requestedSize.isValid()) image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  if (size) *size = image.size();
  return image;
}

}  // namespace quillory
