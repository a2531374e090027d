#pragma once
// The icon of an application, as its desktop entry names it (from the icon theme, or the file the
// entry gives), drawn smoothly scaled to the item's square. `found` is false when the application
// has no icon to show, so that the view can put its placeholder there. Main thread.
#include <QIcon>
#include <QQuickPaintedItem>

namespace quillory {

class ApplicationIcon : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
  Q_PROPERTY(bool found READ found NOTIFY identifierChanged)
 public:
  explicit ApplicationIcon(QQuickItem* parent = nullptr);

  QString identifier() const { return identifier_; }
  void setIdentifier(const QString& identifier);
  bool found() const { return !icon_.isNull(); }
  void paint(QPainter* painter) override;

  // The icon an application identifier (a desktop-file id or a window class) stands for; null
  // when none is found.
  static QIcon lookUp(const QString& identifier);

 signals:
  void identifierChanged();

 private:
  QString identifier_;
  QIcon icon_;
};

}  // namespace quillory
