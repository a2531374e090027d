#pragma once
// The tray icon's window as the program holds it: a MenuBarPopover made for each opening, its
// panel built afresh with it, and let go once it has left the screen, so that its view, its
// engine and its scene give their memory back between openings. Main thread.
#include <QPoint>
#include <memory>

#include "app/shell/tray/MenuBarPopover.h"
#include "app/shell/tray/TrayPopover.h"

namespace quillory {

class TrayPanelWindow final : public TrayPopover {
 public:
  explicit TrayPanelWindow(MenuBarPopover::PanelFactory makePanel);
  ~TrayPanelWindow() override;

  void popUp(const QPoint& near) override;
  void hide() override;
  bool isVisible() const override;
  void close() override;

  // The window of the opening under way; null between openings.
  MenuBarPopover* window() const { return window_.get(); }

 private:
  void release();

  MenuBarPopover::PanelFactory makePanel_;
  std::unique_ptr<MenuBarPopover> window_;
};

}  // namespace quillory
