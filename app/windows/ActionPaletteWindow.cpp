/*
 * Shows one palette at a time: show() ends the former one, builds a model and a view, works out a
 * place in y-up coordinates and puts the view in a window of its own or on a layer surface. On a
 * layer surface the view itself is never shown, so compositor input is turned into Qt events and
 * sent to it. The hover, prompt and work flags hold off the countdown that closes the palette.
 * Every way of closing ends in dismiss(), which takes the parts down in a fixed order and empties
 * the session.
 */
#include "app/windows/ActionPaletteWindow.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/command-bar/qml/CommandBarViews.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/ui-kit/FixedWindow.h"
#include "app/ui-kit/OutOfTaskbar.h"
#include "app/ui-kit/StatusPillWindow.h"
#include "app/ui-kit/WindowShape.h"
#include "app/windows/DesktopScreens.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Unicode.h"
#include "platform/wayland/WaylandConnection.h"

namespace quillory {
namespace {

placement::PaletteMode modeOf(PalettePlacement placement) {
  switch (placement) {
    case PalettePlacement::caret: return placement::PaletteMode::caret;
    case PalettePlacement::bottomCenter: return placement::PaletteMode::bottomCenter;
    case PalettePlacement::topCenter: return placement::PaletteMode::topCenter;
    case PalettePlacement::lastMoved: return placement::PaletteMode::lastMoved;
  }
  // Reached only by a value that none of the cases names.
  return placement::PaletteMode::caret;
}

// The shown top-level window of this program named `name`, if any.
QWindow* shownWindow(const char* name) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->objectName() == QLatin1String(name) && window->isVisible()) return window;
  }
  return nullptr;
}

// A rectangle of X11 screen coordinates (y downward) in y-up coordinates.
Rect upward(const QRect& at) {
  // The result's y is the rectangle's lower edge: with the desktop's top edge at 1080, a rectangle
  // at y 100 and 50 high gets 1080 - 100 - 50 = 930.
  return Rect{double(at.x()), desktopTopEdge() - at.y() - at.height(), double(at.width()), double(at.height())};
}

// The status pill's capsule while it shows, in y-up screen coordinates.
std::optional<Rect> shownPillFrame() {
  QWindow* window = shownWindow(kStatusPillWindowName);
  if (window == nullptr) return std::nullopt;
  const QRegion shape = window->mask();
  // The mask is in the window's own coordinates, so its bounding box is moved by the window's
  // position. A window without a mask counts with its whole size.
  return upward((shape.isEmpty() ? QRect(QPoint(), window->size()) : shape.boundingRect()).translated(window->position()));
}

// The first-run window's frame while it shows, in y-up screen coordinates: a practice take goes
// to an application beside it, and the palette that follows must not hide the window's buttons.
// Only an X11 client knows where its windows are.
std::optional<Rect> shownFirstRunFrame() {
  QWindow* window = shownWindow(kFirstRunWindowName);
  if (window == nullptr) return std::nullopt;
  return upward(window->frameGeometry());
}

// The bottom edge of the compositor's space: y-up coordinates count from there.
double outputsTop(const std::vector<WaylandOutput>& outputs) {
  double top = 0;
  for (const WaylandOutput& o : outputs) top = std::max(top, double(o.y + o.height));
  return top;
}

// The compositor's outputs as screens in y-up coordinates. A client is not told where the panels
// are: the visible frames are the whole outputs.
std::vector<placement::Screen> outputScreens(const std::vector<WaylandOutput>& outputs) {
  const double top = outputsTop(outputs);
  std::vector<placement::Screen> screens;
  for (const WaylandOutput& o : outputs) {
    // With outputs at y 0, 1080 high, and at y 200, 1200 high, top is 1400: the first gets the
    // lower edge 320 and the second 0.
    const Rect frame{double(o.x), top - o.y - o.height, double(o.width), double(o.height)};
    screens.push_back({frame, frame});
  }
  return screens;
}

// The Qt key of a key read through the compositor's keymap: the editing keys by name, the others
// by what they type.
int qtKey(std::uint32_t keysym, const QString& text) {
  switch (keysym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return Qt::Key_Return;
    case XKB_KEY_Escape: return Qt::Key_Escape;
    case XKB_KEY_BackSpace: return Qt::Key_Backspace;
    case XKB_KEY_Delete: return Qt::Key_Delete;
    case XKB_KEY_Tab: return Qt::Key_Tab;
    case XKB_KEY_ISO_Left_Tab: return Qt::Key_Backtab;
    case XKB_KEY_Left: return Qt::Key_Left;
    case XKB_KEY_Right: return Qt::Key_Right;
    case XKB_KEY_Up: return Qt::Key_Up;
    case XKB_KEY_Down: return Qt::Key_Down;
    case XKB_KEY_Home: return Qt::Key_Home;
    case XKB_KEY_End: return Qt::Key_End;
    default: break;
  }
  if (text.isEmpty()) return Qt::Key_unknown;
  // Qt's codes for Latin letters are those of the capitals, so "a" and "A" both give Qt::Key_A.
  // Only the first UTF-16 unit of the text counts.
  return text.toUpper().at(0).unicode();
}

}  // namespace

ActionPaletteWindow::ActionPaletteWindow(Parts parts, QObject* parent) : QObject(parent), x_(std::move(parts)) {}

// The session's onDismiss is not run when the window is destroyed.
ActionPaletteWindow::~ActionPaletteWindow() { dismiss(false); }

void ActionPaletteWindow::show(PaletteSession session) {
  // A palette still open gives way without its onDismiss being run.
  dismiss(false);
  active_ = true;
  // dismiss() leaves working_ as it was, so this is where a pick made in the former palette is
  // forgotten. Were it kept, scheduleDismiss() would never start a countdown for the new one.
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
    if (surface_) {
      // The compositor gives the surface the keyboard; the view, never shown, is told it has it.
      surface_->setKeyboardWanted(true);
      QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
      QCoreApplication::sendEvent(view_.get(), &in);
      return;
    }
    // The view is made with this flag, so it has to be lifted before the window can be activated.
    // resignKey() sets it again.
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
  OutOfTaskbar::keep(*view_);
  view_->setColor(Qt::transparent);
  view_->setTitle(QStringLiteral("Quillory"));
  view_->setResizeMode(QQuickView::SizeViewToRootObject);
  const bool layered = x_.wayland != nullptr && LayerSurface::isOffered(*x_.wayland);
  // Initial properties take effect when the root object is created, so they must be set before
  // setSource().
  view_->setInitialProperties({{"model", QVariant::fromValue<QObject*>(model_.get())},
                               {"composited", layered || desktopComposites()}});
  view_->setSource(actionPaletteViewUrl());
  view_->installEventFilter(this);
  if (QQuickItem* card = view_->rootObject()) shapeToCard(*view_, *card, [card] { return card->property("cornerRadius").toDouble(); });

  const double w = 300;
  // Rounded up so that a fractional height does not cut off the last row: 212.3 becomes 213.
  // Without a root object, when the QML did not load, 200 stands in.
  const double h = view_->rootObject() ? std::ceil(view_->rootObject()->implicitHeight()) : 200;
  const auto screens = layered ? outputScreens(x_.wayland->outputs()) : desktopScreens();
  // Must come from the same source as the screens, since it turns the y-up origin back into a
  // y-down position below.
  const double top = layered ? outputsTop(x_.wayland->outputs()) : desktopTopEdge();
  std::vector<Rect> frames;
  for (const auto& screen : screens) frames.push_back(screen.frame);
  const auto live = x_.caretRect ? x_.caretRect() : std::nullopt;
  const auto anchor = AccessibilityAccess::anchorRect(live, session_.caretHint, frames);
  std::optional<placement::Point> saved;
  if (session_.savedOrigin) saved = placement::Point{session_.savedOrigin->x, session_.savedOrigin->y};
  auto origin = placement::paletteOrigin(modeOf(session_.placement), w, h, saved, anchor, screens);
  // The line the text arrived on stays readable, unless the user dragged the palette where it
  // opens; the pill, which stands above every window, would hide the palette's lower rows; the
  // first-run window beside a practice take keeps its buttons in view where there is room.
  const bool dragged = session_.placement == PalettePlacement::lastMoved && saved && origin == *saved;
  std::vector<Rect> keepClear;
  if (anchor && !dragged) keepClear.push_back(placement::caretLine(*anchor, screens));
  if (const auto pill = shownPillFrame()) keepClear.push_back(*pill);
  if (const auto firstRun = shownFirstRunFrame(); firstRun && x_.wayland == nullptr) keepClear.push_back(*firstRun);
  if (!keepClear.empty()) origin = placement::clearOf(origin, w, h, keepClear, screens);
  placing_ = true;
  // The origin is the lower left corner in y-up coordinates, while Qt wants the upper left with y
  // downward: with top 1080, origin.y 600 and h 213, y is 267.
  view_->setGeometry(static_cast<int>(origin.x), static_cast<int>(top - origin.y - h), static_cast<int>(w),
                     static_cast<int>(h));
  placing_ = false;
  if (layered) {
    showOnLayer(origin.x, top - origin.y - h, w, h);
  } else {
    // Connected after the geometry is set, so that this first placing is not reported as a move.
    // On a layer surface nothing is connected, and onMoved is not called.
    connect(view_.get(), &QWindow::xChanged, this, [this] { moved(); });
    connect(view_.get(), &QWindow::yChanged, this, [this] { moved(); });
    view_->show();
  }

  if (x_.keys != nullptr) {
    // Escape may arrive both here and through eventFilter(). The hook still runs once, because the
    // first dismiss() empties the session.
    x_.keys->observe(kEscapeObserveId, keys::kEscape, guard_.guard([this](const KeyEvent& event) {
      if (event.type == KeyEvent::Type::Press && active_) dismiss(true);
    }));
  }
  scheduleDismiss();
}

void ActionPaletteWindow::showOnLayer(double left, double top, double w, double h) {
  frames_ = std::make_unique<LayerFrames>(*view_);
  LayerSurface::Config config{.width = int(std::lround(w)), .height = int(std::lround(h)),
                              .nameSpace = "quillory-palette", .interactive = true};
  // On the output that holds the palette's middle, at its place there.
  for (const WaylandOutput& o : x_.wayland->outputs()) {
    const double midX = left + w / 2;
    const double midY = top + h / 2;
    // The ranges are half open, so a middle on the border of two outputs belongs to just one. With
    // outputs 1920 wide at x 0 and 1920, a palette at left 1800, 300 wide, has its middle at 1950:
    // it goes to the second output with the offset -120. If no output holds the middle, the config
    // keeps its defaults for both.
    if (midX < o.x || midX >= o.x + o.width || midY < o.y || midY >= o.y + o.height) continue;
    config.output = o.output;
    config.offset = LayerSurface::Offset{int(std::lround(left - o.x)), int(std::lround(top - o.y))};
    break;
  }
  surface_ = std::make_unique<LayerSurface>(*x_.wayland, std::move(config));
  surface_->onPointer = [this](const LayerSurface::Pointer& p) { pointer(p); };
  surface_->onKey = [this](const LayerSurface::Key& k) { key(k); };
  frames_->setSurface(surface_.get());
  frames_->wake();
}

void ActionPaletteWindow::pointer(const LayerSurface::Pointer& p) {
  if (!view_) return;
  using Kind = LayerSurface::Pointer::Kind;
  const QPointF local(p.x, p.y);
  const QPointF global = local + QPointF(view_->position());
  switch (p.kind) {
    case Kind::Leave: {
      // A button held while the pointer leaves must not stay marked as down, as its release may
      // not be seen here.
      buttons_ = Qt::NoButton;
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(view_.get(), &leave);
      break;
    }
    case Kind::Enter:
    case Kind::Motion: {
      QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, buttons_, Qt::NoModifier);
      QCoreApplication::sendEvent(view_.get(), &move);
      break;
    }
    case Kind::Press:
    case Kind::Release: {
      // Any button other than the right and middle ones counts as the left.
      const Qt::MouseButton button = p.button == BTN_RIGHT    ? Qt::RightButton
                                     : p.button == BTN_MIDDLE ? Qt::MiddleButton
                                                              : Qt::LeftButton;
      const bool press = p.kind == Kind::Press;
      // buttons_ changes before the event is made, because Qt expects buttons() to include the
      // button on a press and to lack it on a release.
      if (press) {
        buttons_ |= button;
      } else {
        buttons_ &= ~button;
      }
      QMouseEvent click(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, global, button, buttons_,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(view_.get(), &click);
      break;
    }
    case Kind::Scroll: {
      // The sign is turned round, as Qt counts scrolling down as negative, and 120 is Qt's measure
      // for one notch of a wheel: a scroll of 0.5 becomes -60.
      QWheelEvent wheel(local, global, QPoint(), QPoint(0, int(std::lround(-p.scroll * 120))), buttons_,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(view_.get(), &wheel);
      break;
    }
  }
  if (frames_) frames_->wake();
}

void ActionPaletteWindow::key(const LayerSurface::Key& k) {
  if (!view_) return;
  Qt::KeyboardModifiers modifiers;
  if (k.shift) modifiers |= Qt::ShiftModifier;
  if (k.control) modifiers |= Qt::ControlModifier;
  if (k.alt) modifiers |= Qt::AltModifier;
  const QString text = QString::fromStdString(k.text);
  QKeyEvent event(k.pressed ? QEvent::KeyPress : QEvent::KeyRelease, qtKey(k.keysym, text), modifiers, text);
  // An event sent this way passes eventFilter() first, so Escape closes the palette here just as
  // it does in a window.
  QCoreApplication::sendEvent(view_.get(), &event);
  if (frames_) frames_->wake();
}

void ActionPaletteWindow::scheduleDismiss() {
  // Dropping the former task first makes each call restart the countdown at its full length.
  autoDismiss_ = ScheduledTask();
  // Any one flag is enough to hold it off: if the pointer leaves while an instruction is being
  // typed, nothing is scheduled until prompting_ falls too.
  if (!active_ || hovered_ || working_ || prompting_) return;
  autoDismiss_ = ScheduledTask(x_.scheduler, Seconds(kDismissAfter), guard_.guard([this] { dismiss(true); }));
}

void ActionPaletteWindow::setFlag(bool& flag, bool value) {
  // A repeated value is ignored, so that hearing "not hovered" twice does not prolong the
  // countdown.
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
  // The reverse of the conversion in show(): with top 1080, a view at y 267 and 213 high is
  // reported at 600. A diagonal drag reports twice, once for each coordinate.
  if (session_.onMoved) session_.onMoved(ScreenPoint{static_cast<double>(view_->x()), top - view_->y() - view_->height()});
  scheduleDismiss();
}

void ActionPaletteWindow::pick(const TextAction& action, const std::string& text) {
  const std::string trimmed = text::trimmed(text);
  // Text of nothing but white space starts no work and leaves the countdown running.
  if (!active_ || trimmed.empty()) return;
  autoDismiss_ = ScheduledTask();
  // Nothing lowers this flag before the next show(), so after a pick the palette stays open until
  // it is dismissed by Escape, by the view or by its owner.
  working_ = true;
  model_->setText(QString::fromStdString(trimmed));
  model_->setWorking(true);
  if (session_.onPick) session_.onPick(action);
}

void ActionPaletteWindow::more(const std::optional<std::string>& instruction) {
  if (!active_ || !session_.onMore) return;
  // Copied first, because dismiss() empties session_. Calling it after the teardown lets it show a
  // new palette at once, and onDismiss is not run on this path.
  auto onMore = session_.onMore;
  dismiss(false);
  onMore(instruction);
}

void ActionPaletteWindow::resignKey() {
  if (surface_) {
    surface_->setKeyboardWanted(false);
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // view_ needs no check here: the surface is made after the view and reset before it.
    QCoreApplication::sendEvent(view_.get(), &out);
    return;
  }
  if (view_) view_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

bool ActionPaletteWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_.get() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && active_) {
    // Queued because dismiss() destroys the view, which is still delivering this very event.
    // Returning true keeps the key from the QML items.
    QMetaObject::invokeMethod(this, guard_.guard([this] { dismiss(true); }), Qt::QueuedConnection);
    return true;
  }
  return false;
}

// May be called when nothing is shown: the hook is then empty and the other steps find nothing to
// undo.
void ActionPaletteWindow::dismiss(bool runHook) {
  autoDismiss_ = ScheduledTask();
  // Looks at active_ before it is cleared below, so the observer is removed only for a palette
  // that was shown.
  if (x_.keys != nullptr && active_) x_.keys->unobserve(kEscapeObserveId);
  // The order matters: frames_ holds a plain pointer to the surface and was built on the view, so
  // the view goes last of the three.
  surface_.reset();
  frames_.reset();
  if (view_) {
    view_->removeEventFilter(this);
    // Cut off before hiding, so that no change of position during the teardown reaches moved().
    view_->disconnect(this);
    view_->hide();
    view_.reset();
  }
  model_.reset();
  auto onDismiss = std::move(session_.onDismiss);
  session_ = PaletteSession{};
  hovered_ = prompting_ = false;
  active_ = false;
  // Runs last, when all state is cleared, so a hook that calls show() does not have its new
  // palette undone by the rest of this call.
  if (runHook && onDismiss) onDismiss();
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_ActionPaletteWindow.cpp"
