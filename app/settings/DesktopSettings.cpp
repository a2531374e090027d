/*
 * Looks for known desktop settings programs in a fixed order and returns an action that starts the
 * first one found at the wanted panel. The search happens when the action is made, not when it
 * runs, so a later install is noticed only by asking again.
 */
#include "app/settings/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <span>

namespace quillory {

namespace {

struct Panel {
  const char* program;
  const char* argument;
};

// The first panel whose settings program is installed.
std::function<void()> firstPanel(std::span<const Panel> panels) {
  for (const Panel& panel : panels) {
    const QString program = QStandardPaths::findExecutable(QString::fromUtf8(panel.program));
    if (program.isEmpty()) continue;
    const QString argument = QString::fromUtf8(panel.argument);
    // Both strings are captured by value because the action is run after this loop has ended.
    return [program, argument] { QProcess::startDetached(program, {argument}); };
  }
  return {};
}

}  // namespace

std::function<void()> desktopAccessibilitySettings() {
  static constexpr Panel kPanels[] = {{"gnome-control-center", "universal-access"}, {"systemsettings", "kcm_access"}};
  return firstPanel(kPanels);
}

std::function<void()> desktopSoundSettings() {
  static constexpr Panel kPanels[] = {{"gnome-control-center", "sound"}, {"systemsettings", "kcm_pulseaudio"}};
  return firstPanel(kPanels);
}

}  // namespace quillory
