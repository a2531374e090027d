#pragma once
// A window's frame kept between runs under a name, in the settings store ("NSWindow Frame
// <name>", the position and size as "x y width height"): restored when the window is made and
// saved on every move and resize while it lives. A stored frame that cannot be read, is larger or
// further out than a window can be, or would leave the window on no screen, is not restored. Main
// thread.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>

#include "platform/defaults/SettingsStore.h"

class QWindow;

namespace quillory {

class WindowFrameAutosave final : public QObject {
  Q_OBJECT
 public:
  WindowFrameAutosave(SettingsStore& store, QString name, QObject* parent = nullptr);

  // The frame saved under the name, when it can be read.
  std::optional<QRect> savedFrame() const;
  // Places the window at the saved frame when there is one on a screen now; false otherwise.
  bool restore(QWindow& window) const;
  // Saves the window's frame now and after each move and resize.
  void follow(QWindow& window);

 private:
  void save();
  std::string key() const;

  SettingsStore& store_;
  QString name_;
  QPointer<QWindow> window_;
};

}  // namespace quillory
