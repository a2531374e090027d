/*
 * Waits for a pause after a window hides, then runs the trim if nothing is visible. Each hide
 * restarts the one single-shot timer, so windows closed together lead to one check. When a window
 * is still visible settle() does not start the timer again; the next hide does.
 */
#include "app/window-kit/MemoryTrim.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QWindow>
#include <algorithm>

namespace quillory {

MemoryTrim::MemoryTrim(std::function<void()> trim, std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), trim_(std::move(trim)) {
  timer_.setSingleShot(true);
  timer_.setInterval(delay);
  connect(&timer_, &QTimer::timeout, this, &MemoryTrim::settle);
  QCoreApplication::instance()->installEventFilter(this);
}

MemoryTrim::~MemoryTrim() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void MemoryTrim::trimMemory() {
  // The cache is emptied first so that the memory its pixmaps free can go back in the same trim.
  QPixmapCache::clear();
  ::malloc_trim(0);
}

bool MemoryTrim::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWindowType()) timer_.start();
  return false;
}

void MemoryTrim::settle() {
  const auto windows = QGuiApplication::topLevelWindows();
  if (std::any_of(windows.begin(), windows.end(), [](const QWindow* window) { return window->isVisible(); })) return;
  trim_();
}

}  // namespace quillory
