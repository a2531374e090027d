#include "app/ui-kit/FitWindowOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace quillory {

QPoint fittedWindowPosition(const QRect& visible, const QSize& size) {
  const double x = visible.x() + visible.width() / 2.0 - size.width() / 2.0;
  const double centred = visible.y() + visible.height() / 2.0 - size.height() / 2.0;
  const double y = std::max<double>(visible.y(), centred);
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

void fitWindowOnScreen(QWindow& window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().first();
  if (screen == nullptr) return;
  window.setScreen(screen);
  const QRect frame = window.frameGeometry();
  const QSize size = frame.isValid() && frame.width() > 0 ? frame.size() : window.size();
  window.setFramePosition(fittedWindowPosition(screen->availableGeometry(), size));
}

}  // namespace quillory
