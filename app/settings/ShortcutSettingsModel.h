#pragma once
// The view model of the shortcut page: the record shortcut's capture button and its footer, the
// push-to-talk mode, the accessibility card that the two hold modes need while the desktop's
// accessibility bus cannot be reached, and the program's notice where the desktop gives it no
// global shortcuts (a Wayland desktop without the portal's, or one the user refused), which tells
// the user to bind "quillory start-dictation" in the desktop's own shortcut settings. The hands-free and quiet-speech cards on the same page bind
// to the settings themselves.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

namespace quillory {

class PermissionsModel;
class ProgramNotices;
class SettingsModel;
class ShortcutCaptureButtonModel;
class ShortcutKeyboard;

class ShortcutSettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* capture READ capture CONSTANT)
  // The settings themselves, for the hands-free and quiet-speech cards.
  Q_PROPERTY(QObject* settings READ settingsObject CONSTANT)
  Q_PROPERTY(QString recordFooter READ recordFooter NOTIFY changed)
  Q_PROPERTY(QVariantList modeRows READ modeRows NOTIFY changed)
  Q_PROPERTY(bool needsAccessibility READ needsAccessibility NOTIFY changed)
  Q_PROPERTY(bool canOpenAccessibilitySettings READ canOpenAccessibilitySettings CONSTANT)
  Q_PROPERTY(QString desktopShortcutNotice READ desktopShortcutNotice NOTIFY changed)
  Q_PROPERTY(bool ownShortcut READ ownShortcut NOTIFY changed)

 public:
  // `openAccessibilitySettings` opens the desktop's accessibility settings; empty when the
  // desktop has none to open, and the card then offers only the check. `notices` may be null.
  ShortcutSettingsModel(SettingsModel& settings, PermissionsModel& permissions, ShortcutKeyboard& keyboard,
                        std::function<void()> openAccessibilitySettings, ProgramNotices* notices = nullptr,
                        QObject* parent = nullptr);

  QObject* capture() const;
  QObject* settingsObject() const;
  ShortcutCaptureButtonModel& captureButton() const { return *capture_; }
  // "Press Ctrl+Alt+Space to start, press again to stop. Default: Ctrl+Alt+Space."
  QString recordFooter() const;
  // Per push-to-talk mode, in order: title, subtitle, icon, selected.
  QVariantList modeRows() const;
  bool needsAccessibility() const;
  bool canOpenAccessibilitySettings() const { return static_cast<bool>(openAccessibilitySettings_); }
  // Empty while the desktop's global shortcuts work (or the program's own grabs do, on X11).
  QString desktopShortcutNotice() const;
  // Whether the program has a record shortcut of its own. Where it has none, the page shows no
  // keys to capture and offers only the mode a bound command gives (each run of it toggles).
  bool ownShortcut() const { return desktopShortcutNotice().isEmpty(); }

  Q_INVOKABLE void selectMode(int index);
  // Each time the page is shown: reads the accessibility state again.
  Q_INVOKABLE void refreshTrust();
  Q_INVOKABLE void openAccessibilitySettings();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
  PermissionsModel& permissions_;
  std::function<void()> openAccessibilitySettings_;
  ProgramNotices* notices_;
  ShortcutCaptureButtonModel* capture_;
};

}  // namespace quillory
