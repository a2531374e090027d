#pragma once
// Opens the settings window: "Quillory Settings", 940 x 680 at first (smaller on a smaller screen),
// resizable down to 720 x 480; pages scroll. The program has one
// controller; every caller (the tray menu's "Settings…", the menu-bar panel's gear button, a start
// of the program while it runs with no window visible) calls `show`, and none chooses a section.
// The window lives until it is closed; the next `show` builds a new one, at General. Each show
// places the window on the main screen, raises it, re-reads the login item and the accessibility
// trust, and then closes the menu-bar panel; closing it trims the stored API keys. Main thread.
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <functional>
#include <memory>

#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsPageTable.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowModel.h"

namespace quillory {

class SettingsWindowController final : public QObject, public SettingsWindow {
  Q_OBJECT
 public:
  struct Hooks {
    // Closes the menu-bar panel when it is open.
    std::function<void()> closeMenuBarPanel;
    // Runs work on a later turn of the main loop.
    std::function<void(std::function<void()>)> post;
  };

  SettingsWindowController(SettingsContext context, Hooks hooks, QObject* parent = nullptr);
  ~SettingsWindowController() override;

  void show() override;
  void showPage(SettingsSection section, const SettingsPage& page) override;
  void close() override;

  // The window while it is open, else null.
  QQuickView* window() const { return window_.data(); }
  SettingsWindowModel* navigation() const { return navigation_.data(); }

 private:
  void build();
  void closed();

  SettingsContext context_;
  Hooks hooks_;
  SettingsPageTable table_;
  QPointer<QQuickView> window_;
  QPointer<SettingsWindowModel> navigation_;
};

}  // namespace quillory
