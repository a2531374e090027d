// The program's core, the module "quillory-core.so" that the executable opens once it owns the bus
// name (ProgramStart.h): a tray application without a main window. "start-dictation" starts a
// dictation once it runs.
#include <QGuiApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>
#include <QTimer>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/i18n/InterfaceLanguage.h"
#include "app/i18n/Localized.h"
#include "app/dictation/ModelImportHost.h"
#include "app/main/DesktopBackends.h"
#include "app/main/DictationProgram.h"
#include "app/main/ProgramStart.h"
#include "app/settings/DesktopSettings.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/DeliveryTarget.h"
#include "app/shell/MenuBarScene.h"
#include "app/shell/IntentBridge.h"
#include "app/shell/QuitOnSignal.h"
#include "app/shell/SystemShortcutService.h"
#include "app/window-kit/AccessibilityRegistration.h"
#include "app/window-kit/LazyWindows.h"
#include "app/window-kit/SceneGraphSelection.h"
#include "app/window-kit/WindowModule.h"
#include "app/windows/AppModelNotesWindowHost.h"
#include "app/windows/AppModelPanelHost.h"
#include "app/windows/AppModelStatus.h"
#include "app/shell/ProgramNotices.h"
#include "app/dictation/RefusedShortcutNotices.h"
#include "app/shell/tray/StatusItem.h"
#include "app/ui-kit/DesktopAppearance.h"
#include "app/settings/AppVersion.h"
#include "app/updater/NetworkUpdateEngine.h"
#include "app/updater/UpdateAvailability.h"
#include "app/updater/UpdateController.h"
#include "platform/files/Paths.h"
#include "platform/accessibility/atspi/AtspiAccessibility.h"
#include "platform/notifications/DesktopNotification.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/log/Logger.h"
#include "platform/wayland/LayerSurface.h"

namespace {

// The update controller: an engine only for an installed copy with a feed and the build's key.
std::unique_ptr<quillory::UpdateController> makeUpdateController(quillory::SettingsStore& defaults,
                                                                 quillory::Scheduler& scheduler) {
  const auto running =
      quillory::InstalledCopy::running(QCoreApplication::applicationFilePath().toStdString());
  const auto availability = quillory::UpdateAvailability::of(
      running, qEnvironmentVariable("QUILLORY_UPDATE_FEED"),
      QString::fromStdString(defaults.stringValue(quillory::updatekeys::kFeed).value_or("")),
      quillory::UpdateAvailability::builtInPublicKey());
  std::unique_ptr<quillory::UpdateEngine> engine;
  if (availability.updater) {
    // Outside the shared temporary folder, and kept after the program ends for the swap script.
    const std::filesystem::path workRoot =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString() + "/update";
    engine = std::make_unique<quillory::NetworkUpdateEngine>(*availability.updater, *running, workRoot);
  }
  return std::make_unique<quillory::UpdateController>(quillory::UpdateController::Services{
      .defaults = defaults,
      .scheduler = scheduler,
      .engine = std::move(engine),
      .unavailableReason = availability.reason,
      .currentBuild = running ? running->build : quillory::appBuildString().toLongLong(),
      .currentVersion = running ? QString::fromStdString(running->version) : quillory::appVersionString(),
      .feedHost = availability.feedHost,
      .terminate = [] { QCoreApplication::quit(); },
  });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int quillory_run_program(quillory::ProgramStart& start) {
  const std::string& verb = start.verb;
  // Run by the program itself to learn what OpenGL renders with here (SceneGraphSelection).
  if (verb == quillory::SceneGraphSelection::kProbeArgument) return quillory::printOpenGlRenderer();
  quillory::quitOnTerminationSignals();
  quillory::Logger log("com.brindle", "app");
  if (start.shortcutsUnavailable) {
    log.process("the system shortcuts are unavailable: " + start.shortcutsUnavailable->toStdString());
  }
  quillory::IntentBridge& bridge = quillory::IntentBridge::shared();
  quillory::SystemShortcutService& shortcuts = *start.shortcuts;
  shortcuts.serve(bridge);

  // What draws the windows is settled before the first one; the probe it may need runs meanwhile,
  // in a process of its own.
  quillory::SceneGraphSelection sceneGraph(QCoreApplication::applicationFilePath(),
                                           {quillory::SceneGraphSelection::kProbeArgument});

  quillory::setInterfaceLanguageOverride("system");
  // The desktop's light or dark preference is asked for now, in the background, so that it is
  // known when the first window opens.
  quillory::DesktopAppearance::shared();

  quillory::QtScheduler scheduler;
  quillory::DesktopBackends desktop(start.session);
  quillory::GlobalKeys& keys = desktop.keys();
  quillory::Frontmost& frontmost = desktop.frontmost();
  if (!desktop.keysOpen()) {
    log.process(start.session.type == quillory::DesktopSession::Type::Wayland
                    ? "the Wayland compositor could not be reached; global shortcuts are unavailable"
                    : "the X11 display could not be opened; global shortcuts are unavailable");
  }
  quillory::AtspiAccessibility accessibility([&frontmost]() -> std::optional<int> {
    auto front = frontmost.frontmost();
    if (!front) return std::nullopt;
    return front->pid;
  });

  // Told once, not at every start.
  quillory::ProgramNotices notices(
      [](const QString& summary, const QString& body) { quillory::showDesktopNotification(summary, body); },
      quillory::paths::appConfigDir() / "notices-said");
  // Every window comes from the windows' module, opened at the first one shown.
  quillory::WindowModule windows(quillory::LazyLibrary::runningProgramFolder(), notices, &sceneGraph);

  // The status pill starts once the menu-bar item has appeared, with the dictation's status.
  std::unique_ptr<quillory::DictationStatus> dictationStatus;
  quillory::StatusPillController pill(
      scheduler,
      [&desktop, &windows](quillory::DictationStatus& status) -> std::unique_ptr<quillory::PillWindow> {
        quillory::WindowKit* kit = windows.kit();
        if (kit == nullptr) return nullptr;
        return kit->makePillWindow(status, desktop.waylandConnection());
      },
      nullptr);
  quillory::ShellHooks hooks;
  hooks.startStatusPill = [&](quillory::ShellModel&) {
    if (dictationStatus) pill.start(*dictationStatus);
  };
  hooks.post = [](std::function<void()> work) { QTimer::singleShot(0, qApp, std::move(work)); };
  // The settings window, made once the controller exists: from the tray menu's "Settings…", the
  // panel's gear button and a start of the program while it runs.
  std::unique_ptr<quillory::LazySettingsWindow> settingsWindow;
  hooks.showSettings = [&settingsWindow](quillory::ShellModel&) {
    if (settingsWindow) settingsWindow->show();
  };
  // The updater, made once the settings file is open: from the tray menu's "Check for Updates…".
  std::unique_ptr<quillory::UpdateController> updates;
  hooks.checkForUpdates = [&updates](bool userInitiated) {
    if (updates) updates->check(userInitiated);
  };
  // The first-run window: at start while the first run is not completed, and from the settings.
  std::function<void()> closeMenuBarPanel;
  quillory::LazyOnboardingWindow onboarding(windows, {.closeMenuBarPanel =
                                                          [&closeMenuBarPanel] {
                                                            if (closeMenuBarPanel) closeMenuBarPanel();
                                                          },
                                                      .post = hooks.post});
  hooks.showOnboarding = [&onboarding](quillory::ShellModel&) { onboarding.show(); };
  hooks.notices = &notices;
  desktop.reportTo(notices, quillory::paths::appConfigDir() / "start-dictation-seen");
  shortcuts.setStartDictationSeen([&desktop] { desktop.commandBindingUsed(); });
  if (verb == "start-dictation") desktop.commandBindingUsed();
  quillory::AppDelegate delegate(keys, scheduler, frontmost, [&accessibility] { return accessibility.isTrusted(); },
                                 hooks);
  delegate.recordingEscapeMonitor().localMonitor = [&delegate](bool install) {
    quillory::installEscapeFilter(install, [&delegate] { delegate.recordingEscapeMonitor().fire(); });
  };

  shortcuts.setReopenHandler([&delegate] {
    // Opened again while running: no window of ours is on screen (the popover closes itself).
    delegate.applicationShouldHandleReopen(false);
  });
  if (verb == "start-dictation") bridge.startDictation();

  // The dictation controller, handed to the menu-bar item, which configures the delegate with it
  // when the item first shows.
  quillory::DictationProgram program(scheduler, accessibility, keys, frontmost, desktop.pasteboard(), windows,
                                   &onboarding, desktop.waylandConnection());
  auto status = std::make_unique<quillory::AppModelStatus>(program.model(), program.recorder());
  status->setOpenSetup([&settingsWindow] {
    if (settingsWindow) {
      settingsWindow->showPage(quillory::SettingsSection::advanced,
                               quillory::SettingsPage::of(quillory::SettingsPage::Kind::api));
    }
  });
  dictationStatus = std::move(status);
  quillory::MenuBarScene scene(program.model(), delegate, bridge);
  // The notes window, made below: from the panel's "Open Quillory", a note opened in the panel
  // and the tray menu.
  std::unique_ptr<quillory::LazyNotesWindow> notesWindow;
  auto showNotes = [&notesWindow](const std::optional<quillory::Uuid>& note) {
    if (notesWindow) notesWindow->show(note);
  };
  quillory::AppModelPanelHost panelHost(program.model(), program.history(),
                                        {showNotes, [&delegate] { delegate.openSettingsFromStatusItem(); }});
  // The panel's window is made at the first click of the icon: a program at rest holds no QML
  // engine for it.
  std::unique_ptr<quillory::TrayPopover> popover;
  const auto popoverNow = [&]() -> quillory::TrayPopover* {
    if (!popover) {
      if (quillory::WindowKit* kit = windows.kit()) {
        popover = kit->makeTrayPopover(program.history(), *dictationStatus, panelHost, scheduler);
      }
    }
    return popover.get();
  };
  closeMenuBarPanel = [&popover] {
    if (popover && popover->isVisible()) popover->close();
  };
  quillory::SettingsContext settingsContext = program.settingsContext();
  // The first-run window shows its practice take itself: no pill over it while it is in front.
  pill.statusShownInWindow = [&permissions = settingsContext.permissions] {
    return permissions.isOnboardingShown() && QGuiApplication::focusWindow() != nullptr;
  };
  // Checks on its schedule, shows the Software Update window, and installs a staged update when the
  // program quits.
  updates = makeUpdateController(*settingsContext.defaults, scheduler);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, updates.get(), [&updates] { updates->programWillQuit(); });
  quillory::LazyUpdateWindow updateWindow(windows, *updates, {.closeMenuBarPanel = closeMenuBarPanel, .post = hooks.post});
  settingsContext.updates = updates.get();
  quillory::MicrophoneCheck microphoneCheck(*settingsContext.audioInput, scheduler, quillory::qtMainThread());
  onboarding.setServices({
      .permissions = settingsContext.permissions,
      .settings = settingsContext.settings,
      .accessibility = accessibility,
      .microphone = microphoneCheck,
      .dictation = *dictationStatus,
      .history = program.history(),
      .clock = scheduler,
      .input = settingsContext.audioInput,
      .openAccessibilitySettings = quillory::desktopAccessibilitySettings(),
      .openSoundSettings = quillory::desktopSoundSettings(),
      .openAddress = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); },
      .notices = &notices,
  });
  settingsContext.shortcutKeyboard = &delegate;
  settingsContext.notices = &notices;
  // A palette on a layer surface stays where it is placed.
  settingsContext.paletteMovable =
      desktop.waylandConnection() == nullptr || !quillory::LayerSurface::isOffered(*desktop.waylandConnection());
  settingsWindow = std::make_unique<quillory::LazySettingsWindow>(
      windows, settingsContext, quillory::WindowKit::Hooks{.closeMenuBarPanel = closeMenuBarPanel, .post = hooks.post});
  quillory::AppModelNotesWindowHost notesHost(
      program.model(), program.cloud(), &program.recorder(), program.settingsContext().audio,
      [&program, &scheduler] {
        return std::make_unique<quillory::AudioPlayback>(program.audioOutput(), scheduler, quillory::qtMainThread());
      },
      [&delegate] { delegate.openSettingsFromStatusItem(); });
  // Files dropped on the notes window are transcribed by the user's route into new notes.
  const auto importHost =
      std::make_shared<quillory::ModelImportHost>(program.model(), program.history(), program.settingsContext().audio);
  notesWindow = std::make_unique<quillory::LazyNotesWindow>(windows, quillory::NotesWindow::Services{
      .notes = program.history(),
      .scheduler = scheduler,
      .defaults = program.defaults(),
      .host = notesHost,
      .closeMenuBarPanel = closeMenuBarPanel,
      .post = hooks.post,
      .makeImport = [importHost](const std::filesystem::path& file, std::function<void(quillory::ImportJob&)> finished) {
        return std::make_unique<quillory::ImportJob>(file, importHost, quillory::qtMainThread(), std::move(finished));
      }});
  quillory::StatusItem item(delegate, &scene, popoverNow);
  item.setOpenNotes([showNotes] { showNotes(std::nullopt); });
  item.setNotices(&notices);
  program.reportStorageTo(notices);
  quillory::reportRefusedShortcuts(program.model().settingsModel(), notices);
  item.show();
  log.info("started");
  // Once the program is ready: the keychain answers the reads asked meanwhile, and the accessibility
  // bus, which takes several round trips to join and which only delivery needs, is joined and its
  // state told.
  hooks.post([&accessibility, &notices, &program] {
    accessibility.connect();
    if (!accessibility.isTrusted()) {
      notices.post(QStringLiteral("accessibility"),
                   quillory::localizedQ("The desktop's accessibility bus is not running, so Quillory cannot check "
                                        "that dictated text arrives: it is pasted unchecked."));
    } else if (!accessibility.toolkitsEnabled()) {
      notices.post(QStringLiteral("accessibility"),
                   quillory::localizedQ("Accessibility is turned off on this desktop, so most applications show "
                                        "Quillory no text fields and it cannot check that dictated text arrives. Turn "
                                        "on accessibility (assistive technologies) in your desktop's settings."));
    }
    // Only then the keychain's thread: GLib deadlocks when two threads register the same GObject
    // types for the first time at once, and both the accessibility check above and libsecret
    // register GIO's bus connection type.
    program.ready();
  });
  // The quit closed the windows (their last changes are saved as they close) and the handlers
  // before this one wrote the notes and ran the update due at quit. What is left grows with the run,
  // not with what must be kept: the windows' object trees, the models loaded, every library's
  // teardown (1-2 s after a longer run). With nothing left to write, the process ends here.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] {
    settingsWindow.reset();  // before the controller its pages read
    notesWindow.reset();     // commits the deletes that wait for their undo
    onboarding.shutdown();
    program.history().flush();  // what the windows changed as they went
    program.reportUnsavedAtQuit();
    if (!program.settled()) return;
    log.info("quit");
    std::fflush(nullptr);
    ::_exit(0);
  });
  // Qt's accessibility bridge is made as the loop starts: made here, just before, it follows the
  // desktop's accessibility.
  const quillory::AccessibilityRegistration followsAccessibility;
  const int code = QGuiApplication::exec();
  settingsWindow.reset();
  notesWindow.reset();
  onboarding.shutdown();
  return code;
}
