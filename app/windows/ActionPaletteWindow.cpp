#include "app/windows/ActionPaletteWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QScreen>
#include <cmath>

#include "app/command-bar/qml/CommandBarViews.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/ui-kit/StatusPillWindow.h"
#include "app/ui-kit/WindowShape.h"
#include "app/windows/DesktopScreens.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

placement::PaletteMode modeOf(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return placement::PaletteMode::caret;
    case PalettePlacement::bottomCenter: return placement::PaletteMode::bottomCenter;
    case PalettePlacement::topCenter: return placement::PaletteMode::topCenter;
    case PalettePlacement::lastMoved: return placement::PaletteMode::lastMoved;
  }
  return placement::PaletteMode::caret;
}

// The status pill's capsule while it shows, in y-up screen coordinates.
std::optional<Rect> shownPillFrame() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->objectName() != QLatin1String(kStatusPillWindowName) || !window->isVisible()) continue;
    const QRegion shape = window->mask();
    const QRect at = (shape.isEmpty() ? QRect(QPoint(), window->size()) : shape.boundingRect()).translated(window->position());
    return Rect{double(at.x()), desktopTopEdge() - at.y() - at.height(), double(at.width()), double(at.height())};
  }
  return std::nullopt;
}

}  // namespace

ActionPaletteWindow::ActionPaletteWindow(Parts parts, QObject* parent) : QObject(parent), x_(std::move(parts)) {}

ActionPaletteWindow::~ActionPaletteWindow() { dismiss(false); }

void ActionPaletteWindow::show(PaletteSession session) {
  dismiss(false);
  active_ = true;
  working_ = hovered_ = prompting_ = false;
  session_ = std::move(session);

  ActionPaletteModel::Callbacks callbacks;
  callbacks.pick = guard_.guard([this](const TextAction& action, const std::string& text) { pick(action, text); });
  // Both end the view that calls them: they run once its call has returned.
  callbacks.more = [this, alive = guard_.token()](const std::optional<std::string>& instruction) {
    QMetaObject::invokeMethod(this, alive.guard([this, instruction] { more(instruction); }), Qt::QueuedConnection);
  };
  callbacks.dismiss = [this, alive = guard_.token()] {
    QMetaObject::invokeMethod(this, alive.guard([this] { dismiss(true); }), Qt::QueuedConnection);
  };
  callbacks.hover = guard_.guard([this](bool on) { setFlag(hovered_, on); });
  callbacks.prompting = guard_.guard([this](bool on) { setFlag(prompting_, on); });
  callbacks.requestKeyFocus = guard_.guard([this] {
    if (!view_) return;
    view_->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    view_->requestActivate();
  });
  callbacks.clipboardText = x_.clipboardText;
  model_ = std::make_unique<ActionPaletteModel>(session_.text, session_.actions, session_.allowsEditing,
                                                session_.moreShortcut, std::move(callbacks));

  view_ = std::make_unique<QQuickView>();
  // Shown without taking the keyboard from the application the text went to.
  Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
  if (x_.unmanaged) flags |= Qt::X11BypassWindowManagerHint;
  view_->setFlags(flags);
  view_->setColor(Qt::transparent);
  view_->setTitle(QStringLiteral("Quillory"));
  view_->setResizeMode(QQuickView::SizeViewToRootObject);
  view_->setInitialProperties({{"model", QVariant::fromValue<QObject*>(model_.get())}});
  view_->setSource(actionPaletteViewUrl());
  view_->installEventFilter(this);
  if (QQuickItem* card = view_->rootObject()) shapeToCard(*view_, *card, [card] { return card->property("cornerRadius").toDouble(); });

  const double w = 300;
  const double h = view_->rootObject() ? std::ceil(view_->rootObject()->implicitHeight()) : 200;
  const auto screens = desktopScreens();
  std::vector<Rect> frames;
  for (const auto& screen : screens) frames.push_back(screen.frame);
  const auto live = x_.caretRect ? x_.caretRect() : std::nullopt;
  const auto anchor = AccessibilityAccess::anchorRect(live, session_.caretHint, frames);
  std::optional<placement::Point> saved;
  if (session_.savedOrigin) saved = placement::Point{session_.savedOrigin->x, session_.savedOrigin->y};
  auto origin = placement::paletteOrigin(modeOf(session_.placement), w, h, saved, anchor, screens);
  // The line the text arrived on stays readable, and the pill, which stands above every window,
  // would hide the palette's lower rows.
  std::vector<Rect> keepClear;
  if (anchor) keepClear.push_back(placement::caretLine(*anchor, screens));
  if (const auto pill = shownPillFrame()) keepClear.push_back(*pill);
  if (!keepClear.empty()) origin = placement::clearOf(origin, w, h, keepClear, screens);
  placing_ = true;
  view_->setGeometry(static_cast<int>(origin.x), static_cast<int>(desktopTopEdge() - origin.y - h), static_cast<int>(w),
                     static_cast<int>(h));
  placing_ = false;
  connect(view_.get(), &QWindow::xChanged, this, [this] { moved(); });
  connect(view_.get(), &QWindow::yChanged, this, [this] { moved(); });
  view_->show();

  if (x_.keys != nullptr) {
    x_.keys->observe(kEscapeObserveId, keys::kEscape, guard_.guard([this](const KeyEvent& event) {
      if (event.type == KeyEvent::Type::Press && active_) dismiss(true);
    }));
  }
  scheduleDismiss();
}

void ActionPaletteWindow::scheduleDismiss() {
  autoDismiss_ = ScheduledTask();
  if (!active_ || hovered_ || working_ || prompting_) return;
  autoDismiss_ = ScheduledTask(x_.scheduler, Seconds(kDismissAfter), guard_.guard([this] { dismiss(true); }));
}

void ActionPaletteWindow::setFlag(bool& flag, bool value) {
  if (!active_ || flag == value) return;
  flag = value;
  if (value) {
    autoDismiss_ = ScheduledTask();
  } else {
    scheduleDismiss();
  }
}

void ActionPaletteWindow::moved() {
  if (!view_ || placing_ || !active_) return;
  const double top = desktopTopEdge();
  if (session_.onMoved) session_.onMoved(ScreenPoint{static_cast<double>(view_->x()), top - view_->y() - view_->height()});
  scheduleDismiss();
}

void ActionPaletteWindow::pick(const TextAction& action, const std::string& text) {
  const std::string trimmed = text::trimmed(text);
  if (!active_ || trimmed.empty()) return;
  autoDismiss_ = ScheduledTask();
  working_ = true;
  model_->setText(QString::fromStdString(trimmed));
  model_->setWorking(true);
  if (session_.onPick) session_.onPick(action);
}

void ActionPaletteWindow::more(const std::optional<std::string>& instruction) {
  if (!active_ || !session_.onMore) return;
  auto onMore = session_.onMore;
  dismiss(false);
  onMore(instruction);
}

void ActionPaletteWindow::resignKey() {
  if (view_) view_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

bool ActionPaletteWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_.get() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && active_) {
    QMetaObject::invokeMethod(this, guard_.guard([this] { dismiss(true); }), Qt::QueuedConnection);
    return true;
  }
  return false;
}

void ActionPaletteWindow::dismiss(bool runHook) {
  autoDismiss_ = ScheduledTask();
  if (x_.keys != nullptr && active_) x_.keys->unobserve(kEscapeObserveId);
  if (view_) {
    view_->removeEventFilter(this);
    view_->disconnect(this);
    view_->hide();
    view_.reset();
  }
  model_.reset();
  auto onDismiss = std::move(session_.onDismiss);
  session_ = PaletteSession{};
  hovered_ = prompting_ = false;
  active_ = false;
  if (runHook && onDismiss) onDismiss();
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_ActionPaletteWindow.cpp"
