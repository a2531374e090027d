#include "app/settings/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace quillory {

std::function<void()> desktopAccessibilitySettings() {
  struct Panel {
    const char* program;
    const char* argument;
  };
  static constexpr Panel kPanels[] = {{"gnome-control-center", "universal-access"}, {"systemsettings", "kcm_access"}};
  for (const Panel& panel : kPanels) {
    const QString program = QStandardPaths::findExecutable(QString::fromUtf8(panel.program));
    if (program.isEmpty()) continue;
    const QString argument = QString::fromUtf8(panel.argument);
    return [program, argument] { QProcess::startDetached(program, {argument}); };
  }
  return {};
}

}  // namespace quillory
