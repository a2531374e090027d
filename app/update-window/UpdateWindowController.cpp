/*
 * Builds the update window on demand, keeps it as large as its content and takes it apart when it
 * is hidden. Showing it creates the model and then the view over it; a change of the root item's
 * implicit size schedules one fit, which moves the window to its new geometry. Hiding it by
 * whatever route reaches the same handler, which tells the update controller and then hands view
 * and model over for deletion. The model must outlive the view throughout, since the view's QML is
 * bound to it.
 */
#include "app/update-window/UpdateWindowController.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

#include "app/i18n/Localized.h"
#include "app/ui-kit/FitWindowOnScreen.h"
#include "app/ui-kit/FixedWindow.h"
#include "app/ui-kit/Tokens.h"
#include "app/ui-kit/UiKitModule.h"

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initUpdateWindowQml() {
  Q_INIT_RESOURCE(update_window_qml);
  Q_INIT_RESOURCE(update_window_qml_compiled);
}

namespace quillory {

void registerUpdateWindowViews() {
  registerUiKit();
  initUpdateWindowQml();
}

UpdateWindowController::UpdateWindowController(UpdateController& updates, Hooks hooks, QObject* parent)
    : QObject(parent), updates_(updates), hooks_(std::move(hooks)) {
  updates_.setWindow(this);
}

UpdateWindowController::~UpdateWindowController() {
  updates_.setWindow(nullptr);
  // Destroying a visible window hides it, which would otherwise run the handler from build() in
  // the middle of the reset.
  if (window_) disconnect(window_.get(), nullptr, this, nullptr);
  // The view goes before the model it shows.
  window_.reset();
  model_.reset();
}

void UpdateWindowController::build() {
  registerUpdateWindowViews();
  model_ = std::make_unique<UpdateWindowModel>(updates_);
  window_.reset(makeFixedWindow(localizedQ("Software Update"), {420, 300},
                                QUrl(QStringLiteral("qrc:/update-window/UpdateWindowView.qml")),
                                {{"model", QVariant::fromValue<QObject*>(model_.get())}}, "updates"));
  QQuickView* window = window_.get();
  // Titled and closable only: no minimise button.
  window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Null when the QML failed to load; the window then keeps the size it has.
  if (QQuickItem* root = window->rootObject()) {
    connect(root, &QQuickItem::implicitWidthChanged, this, &UpdateWindowController::scheduleFit);
    connect(root, &QQuickItem::implicitHeightChanged, this, &UpdateWindowController::scheduleFit);
  }
  connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
    // Only the hiding of the current window counts.
    if (visible || window != window_.get()) return;
    // Told first, while the window and model are still in place; release() empties both pointers.
    updates_.windowClosed();
    release();
  });
}

void UpdateWindowController::release() {
  // An animation stopped short does not emit finished, so settle() cannot run once window_ is
  // empty.
  if (resize_) resize_->stop();
  // The next show builds a new window; the view goes first, later in the loop, then its model.
  QQuickView* window = window_.release();
  UpdateWindowModel* model = model_.release();
  disconnect(window, nullptr, this, nullptr);
  // destroyed comes from the QObject destructor, after the view's own part is gone, so the model
  // is deleted last.
  QObject::connect(window, &QObject::destroyed, [model] { delete model; });
  // This runs inside a signal of the window itself, so deleting it here would destroy the sender
  // in mid-call.
  window->deleteLater();
}

QSize UpdateWindowController::contentSize() const {
  QQuickItem* root = window_ ? window_->rootObject() : nullptr;
  if (root == nullptr) return window_ ? window_->size() : QSize();
  // Rounded up so that fractional content is not clipped: 299.2 becomes 300.
  return QSize(int(std::ceil(root->implicitWidth())), int(std::ceil(root->implicitHeight())));
}

void UpdateWindowController::show() {
  if (!window_) build();
  const bool wasVisible = window_->isVisible();
  const QSize size = contentSize();
  // Equal minimum and maximum sizes keep the user from resizing the window.
  window_->setMinimumSize(size);
  window_->setMaximumSize(size);
  window_->resize(size);
  if (wasVisible) {
    window_->raise();
    window_->requestActivate();
    return;
  }
  presentWindow(*window_, hooks_.closeMenuBarPanel, hooks_.post);
}

void UpdateWindowController::close() {
  if (window_ && window_->isVisible()) window_->close();
}

bool UpdateWindowController::isVisible() const { return window_ && window_->isVisible(); }

void UpdateWindowController::scheduleFit() {
  // Width and height often change in the same turn; the flag merges them into one fit.
  if (fitScheduled_) return;
  fitScheduled_ = true;
  // One turn later, once the content has taken its new state.
  QTimer::singleShot(0, this, [this] {
    fitScheduled_ = false;
    fit();
  });
}

void UpdateWindowController::fit() {
  if (!isVisible()) return;
  const QSize size = contentSize();
  const QRect frame = window_->geometry();
  if (std::abs(size.width() - frame.width()) <= 0.5 && std::abs(size.height() - frame.height()) <= 0.5) return;
  // The top edge and the horizontal centre stay; the window grows or shrinks downward and to both
  // sides, within the work area (its notes scroll where they are taller).
  const int left = int(std::lround(frame.x() + frame.width() / 2.0 - size.width() / 2.0));
  // A window at x = 100 that grows from 420 to 500 wide moves to x = 60, so its centre stays at
  // 310.
  QRect fitted(left, frame.top(), size.width(), size.height());
  if (const QScreen* screen = window_->screen()) {
    const QMargins margins = window_->frameMargins();
    fitted = keptInArea(screen->availableGeometry(), margins.isNull() ? kAssumedFrame : margins, fitted);
  }
  if (resize_) resize_->stop();
  // The bounds still hold the old size and would clamp each step of the animation; settle() closes
  // them again around the new size.
  window_->setMinimumSize(QSize(0, 0));
  window_->setMaximumSize(QSize((1 << 24) - 1, (1 << 24) - 1));
  auto settle = [this, fitted] {
    window_->setGeometry(fitted);
    window_->setMinimumSize(fitted.size());
    window_->setMaximumSize(fitted.size());
  };
  auto* tokens = window_->engine()->singletonInstance<Tokens*>(qmlTypeId("Quillory.UiKit", 1, 0, "Tokens"));
  if (tokens != nullptr && tokens->reduceMotion()) {
    settle();
    return;
  }
  // Starts from the geometry read above, so a move that interrupts another goes on from where the
  // window stands.
  resize_ = new QVariantAnimation(this);
  resize_->setDuration(kResizeMilliseconds);
  resize_->setEasingCurve(QEasingCurve::OutCubic);
  resize_->setStartValue(frame);
  resize_->setEndValue(fitted);
  connect(resize_, &QVariantAnimation::valueChanged, window_.get(),
          [window = window_.get()](const QVariant& value) { window->setGeometry(value.toRect()); });
  connect(resize_, &QVariantAnimation::finished, this, settle);
  // Deletes itself once stopped, which clears the QPointer resize_.
  resize_->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_UpdateWindowController.cpp"
