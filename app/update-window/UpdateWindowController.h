#pragma once
// The "Software Update" window: made when it is shown and let go when it closes, so that its view
// and engine give their memory back (a check or an offer that shows it again makes it anew). Its size is its content's: set when it is shown, and fitted again one turn after
// the content changes, keeping the top edge and the horizontal centre (animated unless motion is
// reduced); it is centred on the screen each time it opens, not when it is shown again while
// open. However it is closed (its close button, a button of its own, the controller), the update
// controller hears `windowClosed`.
// Main thread.
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QVariantAnimation>
#include <functional>
#include <memory>

#include "app/update-window/UpdateWindowModel.h"
#include "app/updater/UpdateController.h"

namespace quillory {

// Makes the window's views (and the kit they use) loadable by every QML engine of the process.
void registerUpdateWindowViews();

class UpdateWindowController final : public QObject, public UpdateController::Window {
  Q_OBJECT
 public:
  static constexpr int kResizeMilliseconds = 250;

  struct Hooks {
    // Closes the menu-bar panel when it is open; run on a later turn of the main loop.
    std::function<void()> closeMenuBarPanel;
    std::function<void(std::function<void()>)> post;
  };

  // Becomes the controller's window until it is destroyed.
  UpdateWindowController(UpdateController& updates, Hooks hooks, QObject* parent = nullptr);
  ~UpdateWindowController() override;

  void show() override;
  void close() override;
  bool isVisible() const override;

  QQuickView* window() const { return window_.get(); }
  UpdateWindowModel* model() const { return model_.get(); }

 private:
  void build();
  void release();
  QSize contentSize() const;
  void scheduleFit();
  void fit();

  UpdateController& updates_;
  Hooks hooks_;
  std::unique_ptr<UpdateWindowModel> model_;
  std::unique_ptr<QQuickView> window_;
  bool fitScheduled_ = false;
  // The running move to a new content size, when there is one.
  QPointer<QVariantAnimation> resize_;
};

}  // namespace quillory
