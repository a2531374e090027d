// The module "quillory-windows.so": the program's windows, the only code of the program that uses
// Qt Quick and QML. It exports one function, which gives the kit; everything else it uses it
// finds in the program that opened it. The kit's QML module is registered there, before the
// first window is made, so that every window can import it whatever its controller does.
#include <QGuiApplication>
#include <memory>

#include "app/notes-window/HistoryWindowController.h"
#include "app/onboarding/OnboardingWindowController.h"
#include "app/settings/SettingsWindowController.h"
#include "app/shell/tray/TrayPanelWindow.h"
#include "app/ui-kit/LayerShellPillWindow.h"
#include "app/ui-kit/MenuBarPanelItem.h"
#include "app/ui-kit/StatusPillWindow.h"
#include "app/ui-kit/UiKitModule.h"
#include "app/update-window/UpdateWindowController.h"
#include "app/window-kit/WindowKit.h"
#include "app/windows/ActionPaletteWindow.h"
#include "app/windows/CommandBarWindow.h"

namespace quillory {
namespace {

class ProgramWindowKit final : public WindowKit {
 public:
  void drawWindowsInSoftware() override { useSoftwareSceneGraph(); }

  std::unique_ptr<SettingsWindow> makeSettingsWindow(SettingsContext context, Hooks hooks) override {
    return std::make_unique<SettingsWindowController>(
        std::move(context), SettingsWindowController::Hooks{.closeMenuBarPanel = std::move(hooks.closeMenuBarPanel),
                                                            .post = std::move(hooks.post)});
  }

  std::unique_ptr<NotesWindow> makeNotesWindow(NotesWindow::Services services) override {
    return std::make_unique<HistoryWindowController>(std::move(services));
  }

  std::unique_ptr<OnboardingWindow> makeOnboardingWindow(Hooks hooks, OnboardingModel::Services services) override {
    auto window = std::make_unique<OnboardingWindowController>(OnboardingWindowController::Hooks{
        .closeMenuBarPanel = std::move(hooks.closeMenuBarPanel), .post = std::move(hooks.post)});
    window->setServices(std::move(services));
    return window;
  }

  std::unique_ptr<UpdateController::Window> makeUpdateWindow(UpdateController& updates, Hooks hooks) override {
    return std::make_unique<UpdateWindowController>(
        updates, UpdateWindowController::Hooks{.closeMenuBarPanel = std::move(hooks.closeMenuBarPanel),
                                               .post = std::move(hooks.post)});
  }

  std::unique_ptr<CommandBar> makeCommandBar(CommandBarWindowParts parts) override {
    return std::make_unique<CommandBarWindow>(std::move(parts));
  }

  std::unique_ptr<ActionPalette> makeActionPalette(ActionPaletteWindowParts parts) override {
    return std::make_unique<ActionPaletteWindow>(std::move(parts));
  }

  std::unique_ptr<PillWindow> makePillWindow(DictationStatus& status, WaylandConnection* wayland) override {
    if (wayland != nullptr && LayerShellPillWindow::isOffered(*wayland)) {
      return std::make_unique<LayerShellPillWindow>(status, *wayland);
    }
    // A window of a Wayland client is a toplevel, which the compositor activates when it shows
    // (weston does): the pill would take the keyboard from the application dictated into. None.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return nullptr;
    return std::make_unique<StatusPillWindow>(status);
  }

  std::unique_ptr<TrayPopover> makeTrayPopover(HistoryStore& notes, DictationStatus& status, PanelHost& host,
                                               const Clock& clock) override {
    return std::make_unique<TrayPanelWindow>([&notes, &status, &host, &clock](QQmlEngine& engine,
                                                                                 QQuickItem* parent) {
      return makeMenuBarPanel(engine, parent, notes, status, host, clock);
    });
  }
};

}  // namespace
}  // namespace quillory

extern "C" __attribute__((visibility("default"))) quillory::WindowKit* quillory_window_kit() {
  static quillory::ProgramWindowKit kit = [] {
    quillory::registerUiKit();
    return quillory::ProgramWindowKit();
  }();
  return &kit;
}
