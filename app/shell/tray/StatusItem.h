#pragma once
// The program's icon in the desktop's tray: its image and tooltip follow the dictation state, a
// left click opens the popover, and its menu offers "Open Quillory", "Check for Updates…",
// "Settings…" and "Quit Quillory". The icon is a StatusNotifierItem with its menu over
// com.canonical.dbusmenu, on the given bus connection (the session bus in the program); it shows
// only where a StatusNotifierItem host runs. Main thread only.
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

#include "app/shell/tray/IconPixmap.h"

namespace quillory {

class AppDelegate;
class MenuBarScene;
class ProgramNotices;
class StatusNotifierItem;
class TrayMenu;
class TrayPopover;

class StatusItem final : public QObject {
  Q_OBJECT
 public:
  // Gives the popover, made at its first use (the first click of the icon), so that a program
  // at rest has not built it; may give null.
  using PopoverSource = std::function<TrayPopover*()>;
  // `scene` may be null while there is no dictation controller: the idle icon is shown.
  StatusItem(AppDelegate& delegate, MenuBarScene* scene, PopoverSource popover,
             QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  ~StatusItem() override;

  // Shows the icon in the tray. The first time, the scene is told first, so that the record
  // shortcut and the command-line verbs are served by the time the tray shows the icon.
  void show();
  // The notices listed under the status in the tooltip; may be null.
  void setNotices(ProgramNotices* notices);
  // What the menu's "Open Quillory" does: opens the notes window.
  void setOpenNotes(std::function<void()> openNotes) { openNotes_ = std::move(openNotes); }

  // The pictures of an icon state ("MenuBarIcon", "MenuBarIconRecording"...), one per size,
  // drawn when the program was built.
  static IconPixmaps iconPixmaps(const QString& state);

 private:
  void updateLabel();
  void togglePopover(QPoint at);

  AppDelegate& delegate_;
  QPointer<MenuBarScene> scene_;
  PopoverSource popoverSource_;
  TrayPopover* popover_ = nullptr;  // once made; outlives the item
  QPointer<ProgramNotices> notices_;
  std::function<void()> openNotes_;
  QDBusConnection bus_;
  TrayMenu* menu_;
  StatusNotifierItem* item_;
  QString iconState_;
  bool appeared_ = false;
};

// Keeps Escape from the program's own windows while installed and reports it instead.
void installEscapeFilter(bool install, std::function<void()> onEscape);

}  // namespace quillory
