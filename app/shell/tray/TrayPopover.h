#pragma once
// The window the tray icon opens, as the icon sees it. Main thread.
#include <QPoint>

namespace quillory {

class TrayPopover {
 public:
  virtual ~TrayPopover() = default;
  // Shows the window near a point of the screen (the icon, or the pointer).
  virtual void popUp(const QPoint& near) = 0;
  virtual void hide() = 0;
  virtual bool isVisible() const = 0;
  virtual void close() = 0;
};

}  // namespace quillory
