#include "app/ui-kit/ApplicationIcon.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <algorithm>

#include "platform/desktop/ApplicationEntries.h"

namespace quillory {

ApplicationIcon::ApplicationIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setMipmap(true);
}

void ApplicationIcon::setIdentifier(const QString& identifier) {
  if (identifier == identifier_) return;
  identifier_ = identifier;
  icon_ = lookUp(identifier);
  emit identifierChanged();
  update();
}

QIcon ApplicationIcon::lookUp(const QString& identifier) {
  // The desktop entries are read once per application for the life of the program.
  static QHash<QString, QIcon> known;
  if (identifier.isEmpty()) return {};
  if (auto found = known.constFind(identifier); found != known.constEnd()) return *found;
  QIcon icon;
  if (const auto name = ApplicationEntries().iconName(identifier.toStdString())) {
    const QString value = QString::fromStdString(*name);
    if (QFileInfo(value).isAbsolute()) {
      if (QFileInfo::exists(value)) icon = QIcon(value);
    } else {
      icon = QIcon::fromTheme(value);
      // Older applications put their icon straight into the pixmaps folder.
      for (const char* suffix : {".png", ".svg", ".xpm"}) {
        if (!icon.isNull()) break;
        const QString file = QStringLiteral("/usr/share/pixmaps/") + value + QLatin1String(suffix);
        if (QFileInfo::exists(file)) icon = QIcon(file);
      }
    }
  }
  if (!icon.isNull() && icon.pixmap(64).isNull()) icon = QIcon();  // a file that does not load
  known.insert(identifier, icon);
  return icon;
}

void ApplicationIcon::paint(QPainter* painter) {
  if (icon_.isNull()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const qreal side = std::min(width(), height());
  const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels(qRound(side * ratio), qRound(side * ratio));
  // The nearest size of the icon at or above the one drawn, scaled down smoothly.
  QPixmap pixmap = icon_.pixmap(pixels);
  if (pixmap.size() != pixels) pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  painter->drawPixmap(QRectF((width() - side) / 2, (height() - side) / 2, side, side), pixmap, pixmap.rect());
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_ApplicationIcon.cpp"
