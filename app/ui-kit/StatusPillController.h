#pragma once
// The floating status pill that follows one dictation outside the program's windows: it comes up
// beside the caret when recording starts (at the bottom of the screen when there is no caret),
// stays while the take is transcribed, shows the result for a moment (2.2 s, 4.5 s when the paste
// did not land, 5 s after a failure) and goes away. The window never takes the focus and lets
// clicks through. One controller per program, started with the dictation's status. Main thread.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui-kit/DictationStatus.h"
#include "app/ui-kit/PillPlacement.h"
#include "platform/clock/Clock.h"

namespace quillory {

// The pill's window; made when the pill shows, dropped when it hides.
class PillWindow {
 public:
  virtual ~PillWindow() = default;
  // A new root view: the pill aligned at the bottom leading corner (caret) or centred.
  virtual void setCaretAlignment(bool atCaret) = 0;
  // Moves the window's origin (y-up screen coordinates).
  virtual void moveTo(double x, double y) = 0;
  // Puts the window in front without activating it.
  virtual void orderFront() = 0;
  virtual std::vector<ScreenArea> screens() const = 0;
  // The screen for the bottom placement: the one that holds the pointer.
  virtual std::size_t mainScreen() const = 0;
};

class StatusPillController final : public QObject {
  Q_OBJECT
 public:
  static constexpr double kSuccessHold = 2.2;
  static constexpr double kDroppedHold = 4.5;
  static constexpr double kFailureHold = 5.0;
  static constexpr double kAnchorDelay = 0.05;

  using WindowFactory = std::function<std::unique_ptr<PillWindow>(DictationStatus&)>;
  using CaretReader = std::function<std::optional<Rect>()>;

  StatusPillController(Scheduler& scheduler, WindowFactory makeWindow, CaretReader caretNow,
                       QObject* parent = nullptr);
  ~StatusPillController() override;

  // Follows the status from now on.
  void start(DictationStatus& status);

  // Whether a window of the program's own that shows the dictation's status itself is the active
  // one (the first-run window's try-it step): the pill then stays away, as it would cover that
  // window where it needs its place most (its "Done" on a small screen). Asked at each phase.
  std::function<bool()> statusShownInWindow;

  PillWindow* window() const { return panel_.get(); }
  bool anchoredToCaret() const { return anchoredToCaret_; }

 private:
  struct SeenPhase {
    QString phase;
    QString message;
    int failures = 0;
    bool operator==(const SeenPhase&) const = default;
  };

  void phaseChanged();
  void show(bool recording);
  void hold(double seconds);
  void scheduleHide(double seconds);
  void hide();
  void anchorToCaret();
  void place(const std::optional<Rect>& caret);

  Scheduler& scheduler_;
  WindowFactory makeWindow_;
  CaretReader caretNow_;
  QPointer<DictationStatus> app_;
  std::unique_ptr<PillWindow> panel_;
  ScheduledTask hideTask_;
  ScheduledTask anchorTask_;
  SteadyTime holdUntil_ = SteadyTime::min();
  bool anchoredToCaret_ = false;
  std::optional<SeenPhase> lastPhase_;
  std::optional<bool> lastPasteDropped_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace quillory
