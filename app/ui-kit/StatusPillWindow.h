#pragma once
// The status pill's X11 window: frameless, transparent, above other windows on every desktop,
// never focused and with an empty input shape, so clicks reach the windows below and the
// application being dictated into keeps the keyboard focus. Its shape follows the capsule, so
// that a desktop without a compositor shows the capsule and no box around it.
#include <QQuickView>
#include <memory>

#include "app/ui-kit/StatusPillController.h"
#include "app/ui-kit/StatusPillViewModel.h"

namespace quillory {

// The object name of the pill's window, by which the program's other windows find it.
inline constexpr char kStatusPillWindowName[] = "statusPill";

class StatusPillWindow final : public PillWindow {
 public:
  explicit StatusPillWindow(DictationStatus& status);
  ~StatusPillWindow() override;

  void setCaretAlignment(bool atCaret) override;
  void moveTo(double x, double y) override;
  void orderFront() override;
  std::vector<ScreenArea> screens() const override;
  std::size_t mainScreen() const override;

  QQuickView& view() { return *view_; }

 private:
  DictationStatus& status_;
  std::unique_ptr<QQuickView> view_;
  std::unique_ptr<StatusPillViewModel> model_;
};

}  // namespace quillory
