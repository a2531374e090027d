#pragma once
// The program's icon in the desktop's tray: its image and tooltip follow the dictation state, a
// left click opens the popover, and its menu offers "Check for Updates…", "Settings…" and
// "Quit Quillory".
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quillory {

class AppDelegate;
class MenuBarScene;
class ProgramNotices;
class Tokens;
class TrayPopover;

class StatusItem final : public QObject {
  Q_OBJECT
 public:
  // Gives the popover, made at its first use (the first click of the icon), so that a program
  // at rest has not built it; may give null.
  using PopoverSource = std::function<TrayPopover*()>;
  // `scene` may be null while there is no dictation controller: the idle icon is shown.
  StatusItem(AppDelegate& delegate, MenuBarScene* scene, PopoverSource popover, QObject* parent = nullptr);
  ~StatusItem() override;

  // Shows the icon in the tray. The first time, the scene is told first, so that the record
  // shortcut and the command-line verbs are served by the time the tray shows the icon.
  void show();
  // The notices listed under the status in the tooltip; may be null.
  void setNotices(ProgramNotices* notices);
  // What the menu's "Open Quillory" does: opens the notes window.
  void setOpenNotes(std::function<void()> openNotes) { openNotes_ = std::move(openNotes); }
  QSystemTrayIcon& tray() { return *tray_; }
  QMenu& menu() { return *menu_; }

 private:
  std::function<void()> openNotes_;
  void updateLabel();

  AppDelegate& delegate_;
  QPointer<MenuBarScene> scene_;
  PopoverSource popoverSource_;
  TrayPopover* popover_ = nullptr;  // once made; outlives the item
  QPointer<ProgramNotices> notices_;
  std::unique_ptr<QMenu> menu_;
  // The menu follows the desktop's light or dark appearance with the kit's colours.
  std::unique_ptr<Tokens> tokens_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  bool appeared_ = false;
};

// Keeps Escape from the program's own windows while installed and reports it instead.
void installEscapeFilter(bool install, std::function<void()> onEscape);

}  // namespace quillory
