/*
 * Turns a window's geometry into one line of text in the settings store and back. Reading checks
 * the text before restore() applies it to a window; writing starts with follow(), whose signal
 * connections rewrite the whole frame on each change. Calling restore() before follow() matters,
 * since follow() saves at once and would replace the stored frame of a visible window.
 */
#include "app/notes-window/WindowFrameAutosave.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace quillory {

WindowFrameAutosave::WindowFrameAutosave(SettingsStore& store, QString name, QObject* parent)
    : QObject(parent), store_(store), name_(std::move(name)) {}

std::string WindowFrameAutosave::key() const { return "NSWindow Frame " + name_.toStdString(); }

std::optional<QRect> WindowFrameAutosave::savedFrame() const {
  const std::optional<std::string> text = store_.stringValue(key());
  if (!text) return std::nullopt;
  const QStringList parts = QString::fromStdString(*text).split(' ', Qt::SkipEmptyParts);
  if (parts.size() != 4) return std::nullopt;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  // What a window can be on X11: 32767 pixels a side, its corner no further out.
  constexpr int kLargest = 32767;
  const auto within = [](int value, int least) { return value >= least && value <= kLargest; };
  // A corner may be negative, for a screen left of or above the primary one, but a side is at
  // least 1. The bounds also keep QRect's edges within int: 32767 + 32767 - 1 = 65533.
  if (!within(values[0], -kLargest) || !within(values[1], -kLargest) || !within(values[2], 1) ||
      !within(values[3], 1)) {
    return std::nullopt;
  }
  return QRect(values[0], values[1], values[2], values[3]);
}

bool WindowFrameAutosave::restore(QWindow& window) const {
  const std::optional<QRect> frame = savedFrame();
  if (!frame) return false;
  // A frame from a screen that is gone would open the window out of reach.
  const auto screens = QGuiApplication::screens();
  const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](QScreen* screen) {
    return screen->availableGeometry().intersects(*frame);
  });
  // One overlapping pixel is enough. With no screens listed there is nothing to check against, so
  // the frame is accepted.
  if (!onScreen && !screens.isEmpty()) return false;
  window.resize(frame->size().expandedTo(window.minimumSize()));
  window.setPosition(frame->topLeft());
  return true;
}

void WindowFrameAutosave::follow(QWindow& window) {
  window_ = &window;
  for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
    connect(&window, signal, this, &WindowFrameAutosave::save);
  }
  save();
}

void WindowFrameAutosave::save() {
  // The pointer is null once the window is destroyed; a hidden window leaves the stored frame as
  // it was.
  if (!window_ || !window_->isVisible()) return;
  const QRect frame(window_->position(), window_->size());
  store_.set(key(), QStringLiteral("%1 %2 %3 %4")
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height())
                        .toStdString());
}

}  // namespace quillory
