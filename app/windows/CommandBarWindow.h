#pragma once
// The command bar's window: one frameless, always-on-top panel, 580 wide, that shows the view of
// one session at a time. It opens below or above the caret (or high on the screen under the
// pointer), keeps its height equal to the content's with the anchored edge still, takes the
// keyboard while open and hands every key to the bar's key map first. Holding the shortcut that
// opened it speaks an instruction (the key state read from the display). It closes on Escape,
// when it loses the focus in the phases where nothing runs, when the window manager closes it,
// and a moment after a delivery; its view and session go as it closes, and each showing makes
// them anew. A session closed without a delivery runs its abandon hook. Main thread.
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <functional>
#include <memory>
#include <optional>

#include "app/command-bar/CommandBarHost.h"
#include "app/command-bar/CommandBarSession.h"
#include "app/command-bar/PanelPlacement.h"
#include "app/dictation/DictationPorts.h"
#include "app/windows/CommandBarWindowParts.h"
#include "platform/input/GlobalKeys.h"

namespace quillory {

class CommandBarWindow final : public QObject, public CommandBar {
  Q_OBJECT
 public:
  using Parts = CommandBarWindowParts;
  explicit CommandBarWindow(Parts parts, QObject* parent = nullptr);
  ~CommandBarWindow() override;

  bool isShown() const override;
  void toggleFromShortcut() override;
  void show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode, std::optional<Rect> anchor) override;
  void runInstruction(const std::string& instruction) override;

  void close();
  CommandBarSession* session() const { return session_.get(); }
  QQuickView* view() const { return view_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit(bool force);
  void place(const std::optional<Rect>& anchor);
  void showDelivered();
  void holdTick(bool first);
  void lostFocus();

  Parts x_;
  std::shared_ptr<CommandBarSession> session_;
  std::unique_ptr<QQuickView> view_;
  placement::BarAnchor anchor_;
  std::optional<std::uint16_t> holdKeyCode_;
  ScheduledTask holdTask_;
  ScheduledTask closeTask_;
  SteadyTime shownAt_{};
  bool delivering_ = false;
  bool fitQueued_ = false;
  LifetimeGuard guard_;
};

}  // namespace quillory
