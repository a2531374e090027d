#pragma once
// The program's windows, made by the module "quillory-windows.so" (Qt Quick and QML live only
// there): the program opens the module at the first window it needs (`WindowModule`) and asks
// the kit for each window behind its interface. Nothing here needs Qt Quick. Main thread.
#include <functional>
#include <memory>

#include "app/dictation/DictationPorts.h"
#include "app/notes-window/NotesWindow.h"
#include "app/onboarding/OnboardingModel.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsWindow.h"
#include "app/shell/tray/TrayPopover.h"
#include "app/ui-kit/DictationStatus.h"
#include "app/ui-kit/PanelHost.h"
#include "app/ui-kit/StatusPillController.h"
#include "app/updater/UpdateController.h"
#include "app/windows/ActionPaletteWindowParts.h"
#include "app/windows/CommandBarWindowParts.h"

namespace quillory {

class WaylandConnection;

class WindowKit {
 public:
  struct Hooks {
    // Closes the menu-bar panel when it is open.
    std::function<void()> closeMenuBarPanel;
    // Runs work on a later turn of the main loop.
    std::function<void(std::function<void()>)> post;
  };

  virtual ~WindowKit() = default;

  // Has every window drawn by Qt Quick's software renderer (`SceneGraphChoice.h`); called before
  // the first window is made.
  virtual void drawWindowsInSoftware() = 0;

  virtual std::unique_ptr<SettingsWindow> makeSettingsWindow(SettingsContext context, Hooks hooks) = 0;
  virtual std::unique_ptr<NotesWindow> makeNotesWindow(NotesWindow::Services services) = 0;
  // Shows nothing before it has its services: it is made with them.
  virtual std::unique_ptr<OnboardingWindow> makeOnboardingWindow(Hooks hooks, OnboardingModel::Services services) = 0;
  // Becomes the controller's window while it lives.
  virtual std::unique_ptr<UpdateController::Window> makeUpdateWindow(UpdateController& updates, Hooks hooks) = 0;
  virtual std::unique_ptr<CommandBar> makeCommandBar(CommandBarWindowParts parts) = 0;
  virtual std::unique_ptr<ActionPalette> makeActionPalette(ActionPaletteWindowParts parts) = 0;
  // A layer surface on a compositor that offers the layer shell (`wayland` given), else a window
  // that never takes the focus.
  virtual std::unique_ptr<PillWindow> makePillWindow(DictationStatus& status, WaylandConnection* wayland) = 0;
  // The tray icon's window with the menu-bar panel in it.
  virtual std::unique_ptr<TrayPopover> makeTrayPopover(HistoryStore& notes, DictationStatus& status, PanelHost& host,
                                                       const Clock& clock) = 0;
};

// The module's one exported function, looked up by this name: its kit, made once and kept.
inline constexpr const char* kWindowKitFunction = "quillory_window_kit";
using WindowKitFunction = WindowKit* (*)();

}  // namespace quillory
