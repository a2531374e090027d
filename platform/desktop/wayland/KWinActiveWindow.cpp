#include "platform/desktop/wayland/KWinActiveWindow.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <system_error>
#include <utility>

#include "platform/files/AtomicFile.h"

namespace quillory {
namespace {

const QString kPath = QStringLiteral("/com/brindle/Quillory/ActiveWindow");
const QString kInterface = QStringLiteral("com.brindle.Quillory.ActiveWindow");

// KWin 5 names windows "clients"; KWin 6 names them windows.
QString scriptFor(const QString& service) {
  return QStringLiteral(
             "(function () {\n"
             "  function report(w) {\n"
             "    callDBus('%1', '%2', '%3', 'Activated', w ? String(w.desktopFileName || '') : '',\n"
             "             w ? String(w.resourceClass || '') : '', w ? String(w.caption || '') : '', w ? String(w.pid) : '0');\n"
             "  }\n"
             "  (workspace.windowActivated || workspace.clientActivated).connect(report);\n"
             "  report(workspace.activeWindow || workspace.activeClient);\n"
             "})();\n")
      .arg(service, kPath, kInterface);
}

QDBusMessage scripting(const QString& path, const QString& interface, const QString& method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), path, interface, method);
}

}  // namespace

KWinActiveWindow::KWinActiveWindow(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), plugin_(QStringLiteral("quillory-active-window-%1").arg(bus_.baseService())) {
  if (!bus_.isConnected() || !bus_.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)) return;
  const auto file = folder_.path() / "active-window.js";
  try {
    files::writeAtomically(file, scriptFor(bus_.baseService()).toStdString());
  } catch (const std::system_error&) {
    return;
  }
  QDBusMessage load = scripting(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                                QStringLiteral("loadScript"));
  load << QString::fromStdString(file.string()) << plugin_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(load), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<int> id = *call;
    if (id.isError() || id.value() < 0) return;
    // KWin 5.27 keeps its scripts under /<id>, KWin 6 under /Scripting/Script<id>.
    for (const QString& path : {QStringLiteral("/Scripting/Script%1").arg(id.value()), QStringLiteral("/%1").arg(id.value())}) {
      bus_.asyncCall(scripting(path, QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")));
    }
  });
}

KWinActiveWindow::~KWinActiveWindow() {
  QDBusMessage unload = scripting(QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
                                  QStringLiteral("unloadScript"));
  unload << plugin_;
  // Blocking, briefly: the program may end right after.
  bus_.call(unload, QDBus::Block, 500);
  bus_.unregisterObject(kPath);
}

void KWinActiveWindow::Activated(const QString& desktopFile, const QString& resourceClass, const QString& caption,
                                 const QString& process) {
  const int pid = process.toInt();
  reporting_ = true;
  std::optional<Toplevel> now;
  const QString appId = desktopFile.isEmpty() ? resourceClass : desktopFile;
  if (!appId.isEmpty() || !caption.isEmpty() || pid > 0) {
    now = Toplevel{appId.toStdString(), caption.toStdString(), pid};
  }
  if (now == activated_) return;
  activated_ = std::move(now);
  if (onChange) onChange();
}

}  // namespace quillory
