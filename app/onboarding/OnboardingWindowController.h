#pragma once
// The first-run window, "Welcome to Quillory": 420 x 640, closable, not resizable. One per
// program; the controller asks for it at start while the first run is not completed, and again
// from the settings ("Run setup again"). Showing it while it is open only brings it to the front.
// Finishing the first run closes it without the close path; the user's close button leaves the
// first run not completed, so the window comes back at the next start. Each time the window
// becomes active the permissions are read again, so a change made in the desktop's settings
// shows at once. Main thread.
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <functional>
#include <optional>

#include "app/dictation/DictationPorts.h"
#include "app/onboarding/OnboardingModel.h"

namespace quillory {

// Makes the window's steps (qrc:/onboarding/) and the settings pages' key field and provider card
// they show loadable; once is enough, more is harmless.
void registerOnboardingViews();

class OnboardingWindowController final : public QObject, public OnboardingWindow {
  Q_OBJECT
 public:
  struct Hooks {
    // Closes the menu-bar panel when it is open; run on a later turn of the main loop.
    std::function<void()> closeMenuBarPanel;
    std::function<void(std::function<void()>)> post;
  };

  explicit OnboardingWindowController(Hooks hooks, QObject* parent = nullptr);
  ~OnboardingWindowController() override;

  // What the window's model works with; the window shows nothing before this is set. The
  // controller's model exists only after the controller got this object as its window.
  void setServices(OnboardingModel::Services services);

  void show() override;
  void close() override;
  // Destroys the window and its model at once and shows nothing more: before the objects the
  // model works with go, at the end of the program.
  void shutdown();

  QQuickView* window() const { return window_.data(); }
  OnboardingModel* model() const { return model_.data(); }

 private:
  void build();
  void release();

  Hooks hooks_;
  std::optional<OnboardingModel::Services> services_;
  QPointer<QQuickView> window_;
  QPointer<OnboardingModel> model_;
};

}  // namespace quillory
