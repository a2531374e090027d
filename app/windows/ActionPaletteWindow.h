#pragma once
// The action palette's window: a small frameless, always-on-top panel near the caret of the text
// just delivered (or at the bottom or top centre, or where it was last dragged) that offers the
// rewrite actions and hands picks and instructions back to the controller. It takes the keyboard
// only when its field is used, closes by itself 2.5 s after it is left alone (never while the
// pointer rests on it, while an instruction is typed or a pick runs), and closes on Escape
// wherever the focus is. Where the compositor offers the layer shell, its view is drawn off screen
// onto a layer surface (`LayerSurface`), to which the compositor sends the pointer, and the
// keyboard once the field is clicked; both are handed to the view. Main thread.
#include <QObject>
#include <QQuickView>
#include <functional>
#include <memory>
#include <optional>

#include "app/command-bar/ActionPaletteModel.h"
#include "app/command-bar/PanelPlacement.h"
#include "app/dictation/DictationPorts.h"
#include "app/ui-kit/LayerFrames.h"
#include "app/windows/ActionPaletteWindowParts.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/input/GlobalKeys.h"
#include "platform/wayland/LayerSurface.h"

namespace quillory {

class ActionPaletteWindow final : public QObject, public ActionPalette {
  Q_OBJECT
 public:
  using Parts = ActionPaletteWindowParts;
  static constexpr double kDismissAfter = 2.5;
  static constexpr int kEscapeObserveId = 31;

  explicit ActionPaletteWindow(Parts parts, QObject* parent = nullptr);
  ~ActionPaletteWindow() override;

  void show(PaletteSession session) override;
  void dismiss(bool runHook) override;
  void resignKey() override;

  bool isShown() const { return view_ != nullptr; }
  // The layer surface it is shown on; none where it is a window, or while it is not shown.
  const LayerSurface* surface() const { return surface_.get(); }
  // The last frame shown on the layer surface.
  QImage frame() const { return frames_ ? frames_->shown() : QImage(); }
  ActionPaletteModel* model() const { return model_.get(); }
  QQuickView* view() const { return view_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pick(const TextAction& action, const std::string& text);
  void more(const std::optional<std::string>& instruction);
  void setFlag(bool& flag, bool value);
  void scheduleDismiss();
  void moved();
  void showOnLayer(double x, double top, double w, double h);
  void pointer(const LayerSurface::Pointer& pointer);
  void key(const LayerSurface::Key& key);

  Parts x_;
  std::unique_ptr<ActionPaletteModel> model_;
  std::unique_ptr<QQuickView> view_;
  PaletteSession session_;
  bool active_ = false;
  bool working_ = false;
  bool hovered_ = false;
  bool prompting_ = false;
  bool placing_ = false;
  ScheduledTask autoDismiss_;
  std::unique_ptr<LayerFrames> frames_;
  std::unique_ptr<LayerSurface> surface_;
  Qt::MouseButtons buttons_;
  LifetimeGuard guard_;
};

}  // namespace quillory
