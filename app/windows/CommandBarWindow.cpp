/*
 * Shows the command bar: one session and one view, made afresh by each show() and taken down
 * together by close(). The session does the work and reports back through its callbacks, while
 * this class handles the window's place, size, focus and keys. A delivery hides the bar, shows it
 * again with the outcome and closes it after a delay; delivering_ is true for that whole stretch
 * and keeps the hiding and the loss of focus from ending the session. Closing from inside one of
 * the view's own events is queued, since close() destroys the view.
 */
#include "app/windows/CommandBarWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QCursor>
#include <cmath>
#include <map>

#include "app/command-bar/CommandBarKeys.h"
#include "app/command-bar/qml/CommandBarViews.h"
#include "app/shell/AccessibilityAccess.h"
#include "app/ui-kit/OutOfTaskbar.h"
#include "app/ui-kit/WindowShape.h"
#include "app/windows/DesktopScreens.h"

namespace quillory {
namespace {

// Time after show() in which a shortcut press is ignored, so that the press that opened the bar
// does not also start listening.
constexpr Seconds kShortcutGuard{0.6};
// How long the opening key must stay down before it counts as held.
constexpr Seconds kHoldStart{0.38};
// Time between two looks at a held key; its release is noticed at most about this much late.
constexpr Seconds kHoldPoll{0.04};

// The virtual key code of a key by its Qt key, where the display cannot name it.
std::optional<std::uint16_t> virtualKeyOf(int qtKey) {
  static const std::map<int, std::uint16_t> kCodes = {
      {Qt::Key_Return, 36}, {Qt::Key_Enter, 76}, {Qt::Key_Escape, 53}, {Qt::Key_Tab, 48}, {Qt::Key_C, 8},
      {Qt::Key_R, 15},      {Qt::Key_K, 40},     {Qt::Key_Left, 123},  {Qt::Key_Right, 124}, {Qt::Key_Down, 125},
      {Qt::Key_Up, 126},    {Qt::Key_1, 18},     {Qt::Key_2, 19},      {Qt::Key_3, 20},     {Qt::Key_4, 21},
      {Qt::Key_5, 23},      {Qt::Key_6, 22},     {Qt::Key_7, 26},      {Qt::Key_8, 28},     {Qt::Key_9, 25}};
  // A key outside the table gives nullopt, and eventFilter then leaves the event to the view.
  const auto found = kCodes.find(qtKey);
  if (found == kCodes.end()) return std::nullopt;
  return found->second;
}

}  // namespace

CommandBarWindow::CommandBarWindow(Parts parts, QObject* parent) : QObject(parent), x_(std::move(parts)) {}

CommandBarWindow::~CommandBarWindow() { close(); }

// False also while a delivery has the bar hidden, although the session is still alive.
bool CommandBarWindow::isShown() const { return session_ && view_ && view_->isVisible(); }

void CommandBarWindow::show(CommandBarOpening opening, std::optional<std::uint16_t> holdKeyCode,
                            std::optional<Rect> anchor) {
  // Ends an earlier bar first, with its timers and callbacks; a session not yet delivering is told
  // that it was abandoned.
  close();
  CommandBarSession::Opening sessionOpening;
  // Kinds are translated by name; whatever is neither the last dictation nor a selection counts as
  // typed.
  sessionOpening.target.kind = opening.target.kind == CommandBarTarget::Kind::lastDictation
                                   ? CommandBarSession::TargetKind::lastDictation
                               : opening.target.kind == CommandBarTarget::Kind::selection
                                   ? CommandBarSession::TargetKind::selection
                                   : CommandBarSession::TargetKind::typed;
  sessionOpening.target.insertion = opening.target.insertion;
  sessionOpening.source = std::move(opening.text);
  sessionOpening.bundleIdentifier = std::move(opening.bundleIdentifier);
  sessionOpening.appName = std::move(opening.appName);
  sessionOpening.menu = std::move(opening.menu);
  session_ = CommandBarSession::create(x_.host, std::move(sessionOpening), x_.makeRecorder, x_.post);
  session_->onAbandon = std::move(opening.onAbandon);
  session_->onDeliveryStarted = guard_.guard([this] {
    // Must be set before hide(), because hiding raises the visibility and focus signals, whose
    // handlers would otherwise close the bar in the middle of the delivery.
    delivering_ = true;
    if (view_) view_->hide();
  });
  session_->onDelivered = guard_.guard([this] { showDelivered(); });
  delivering_ = false;
  shownAt_ = x_.host.scheduler().now();

  view_ = std::make_unique<QQuickView>();
  view_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  OutOfTaskbar::keep(*view_);
  view_->setColor(Qt::transparent);
  view_->setTitle(QStringLiteral("Quillory"));
  view_->setResizeMode(QQuickView::SizeViewToRootObject);
  // Must come before setSource, which creates the root object with these properties.
  view_->setInitialProperties({{"session", QVariant::fromValue<QObject*>(session_.get())},
                               {"composited", desktopComposites()}});
  view_->setSource(commandBarViewUrl());
  view_->installEventFilter(this);
  if (QQuickItem* card = view_->rootObject()) shapeToCard(*view_, *card, [card] { return card->property("cornerRadius").toDouble(); });
  connect(view_.get(), &QWindow::activeChanged, this, [this] {
    if (view_ && !view_->isActive()) lostFocus();
  });
  // Closed by the window manager (or hidden by anything but a delivery): the bar closes, and its
  // view and session go, later in the loop than the view's own signal.
  connect(view_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (visible || delivering_) return;
    QMetaObject::invokeMethod(this, [this] {
      // Checked again because the view may have been shown, or a delivery may have begun, between
      // the signal and this call.
      if (view_ && !view_->isVisible() && !delivering_) close();
    }, Qt::QueuedConnection);
  });
  connect(session_.get(), &CommandBarSession::changed, this, [this] {
    // Several changes in one turn of the event loop lead to a single fit, after the content has
    // settled.
    if (fitQueued_) return;
    fitQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
      // Cleared before fitting, so a change raised during the fit can queue the next one.
      fitQueued_ = false;
      fit(false);
    }, Qt::QueuedConnection);
  });

  const auto live = x_.caretRect ? x_.caretRect() : std::nullopt;
  std::vector<Rect> frames;
  for (const auto& screen : desktopScreens()) frames.push_back(screen.frame);
  // Placed before it is shown, so the bar does not appear elsewhere and then jump.
  place(AccessibilityAccess::anchorRect(live, anchor, frames));
  view_->show();
  view_->raise();
  view_->requestActivate();

  holdKeyCode_ = holdKeyCode;
  // Without access to the keys a release could not be noticed, so holding is not offered.
  if (holdKeyCode_ && x_.keys != nullptr) {
    holdTask_ = ScheduledTask(x_.host.scheduler(), kHoldStart, guard_.guard([this] { holdTick(true); }));
  }
}

void CommandBarWindow::place(const std::optional<Rect>& anchor) {
  const QPoint cursor = QCursor::pos();
  // Qt counts y downwards and the placement counts it upwards. With a top edge of 1080, a cursor
  // at y 200 becomes 880.
  const double top = desktopTopEdge();
  anchor_ = placement::barAnchor(anchor, {static_cast<double>(cursor.x()), top - cursor.y()}, desktopScreens());
  fit(true);
}

// Sizes the window to its content. Forced, it also moves the bar to its anchor; otherwise it acts
// only when the height really changed.
void CommandBarWindow::fit(bool force) {
  if (!view_ || !view_->rootObject()) return;
  // Rounded up so that the last row of pixels is not cut off: 120.3 becomes 121.
  const double height = std::ceil(view_->rootObject()->implicitHeight());
  if (height <= 1) return;
  if (!force && std::abs(height - view_->height()) <= 0.5) return;
  // The origin is the lower edge, counted upwards. With a top edge of 1080, an origin of 700 and a
  // height of 121, the window's Qt y is 1080 - 700 - 121 = 259.
  const auto origin = placement::barOrigin(anchor_, force ? anchor_.x : view_->x(), height);
  const double top = desktopTopEdge();
  if (!force) {
    // The horizontal position stays where it is, also after the user moved the bar.
    view_->setGeometry(view_->x(), static_cast<int>(top - origin.y - height), static_cast<int>(placement::kBarWidth),
                       static_cast<int>(height));
    return;
  }
  view_->setGeometry(static_cast<int>(origin.x), static_cast<int>(top - origin.y - height),
                     static_cast<int>(placement::kBarWidth), static_cast<int>(height));
}

void CommandBarWindow::toggleFromShortcut() {
  if (!session_) return;
  if (x_.host.scheduler().secondsSince(shownAt_) <= kShortcutGuard.count()) return;
  // An active task means that the key is being held, and then its release ends the listening, not
  // this toggle.
  if (holdTask_.active()) return;
  if (session_->phase() == CommandBarSession::Phase::listening) {
    session_->stopListening(true);
  } else {
    session_->startListening();
  }
}

// Runs once after the hold delay, to decide whether the key is held, and then again at each poll
// until it is released.
void CommandBarWindow::holdTick(bool first) {
  // Cleared first, so that each early return leaves no active task and toggleFromShortcut works
  // again.
  holdTask_ = ScheduledTask();
  if (!session_ || !holdKeyCode_ || x_.keys == nullptr) return;
  const bool down = x_.keys->isKeyDown(*holdKeyCode_);
  if (first) {
    // A key already released was a tap, and a session that has moved on from composing must not be
    // pulled into listening.
    if (!down || session_->phase() != CommandBarSession::Phase::composing) return;
    session_->startListening();
  } else if (!down) {
    session_->stopListening(true);
    return;
  }
  holdTask_ = ScheduledTask(x_.host.scheduler(), kHoldPoll, guard_.guard([this] { holdTick(false); }));
}

void CommandBarWindow::runInstruction(const std::string& instruction) {
  if (session_) session_->run(CommandBarSession::Request::instruction(instruction), false, std::nullopt, true);
}

// Sees the view's key presses before the view does. Returning true swallows the key; false lets it
// reach the focused field.
bool CommandBarWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view_.get() || event->type() != QEvent::KeyPress || !session_) return false;
  auto* press = static_cast<QKeyEvent*>(event);
  CommandBarKey key;
  std::optional<std::uint16_t> code;
  // The physical key is asked for first; the key's Qt name is the fallback when that gives no
  // code.
  if (x_.keys != nullptr) code = x_.keys->keyCodeForScanCode(press->nativeScanCode());
  if (!code) code = virtualKeyOf(press->key());
  if (!code) return false;
  key.keyCode = *code;
  key.control = press->modifiers().testFlag(Qt::ControlModifier);
  key.shift = press->modifiers().testFlag(Qt::ShiftModifier);
  key.characters = press->text();
  QQuickItem* focused = view_->activeFocusItem();
  // The name must match the objectName in the QML, or the editor is treated like a single-line
  // field.
  key.inMultiLineEditor = focused != nullptr && focused->objectName() == QLatin1String("sourceEditor");
  CommandBarKeyContext context;
  context.holdKeyCode = holdKeyCode_;
  context.holding = holdTask_.active();
  context.close = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
  // The session may end the bar; keep it for the length of the key.
  auto keep = session_;
  return handleCommandBarKey(*keep, key, context);
}

void CommandBarWindow::lostFocus() {
  if (delivering_ || !session_) return;
  using Phase = CommandBarSession::Phase;
  const Phase phase = session_->phase();
  // A bar that waits for the user closes when focus goes elsewhere; in other phases, such as
  // listening, it stays open.
  if (phase == Phase::failed || phase == Phase::composing || phase == Phase::preview || phase == Phase::unchanged) {
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  }
}

void CommandBarWindow::showDelivered() {
  if (!view_ || !session_) return;
  fit(false);
  // Set before showing, so that the outcome does not take the focus from the application that
  // received the text.
  view_->setFlag(Qt::WindowDoesNotAcceptFocus, true);
  view_->show();
  const auto& outcome = session_->outcome();
  // A copied text, or a paste that could not be verified, may need something from the user, so it
  // stays for 4.0 seconds instead of 2.2.
  const bool longer = outcome.kind == DeliveryOutcome::Kind::Copied ||
                      (outcome.kind == DeliveryOutcome::Kind::Pasted && !outcome.verified);
  closeTask_ = ScheduledTask(x_.host.scheduler(), Seconds(longer ? 4.0 : 2.2), guard_.guard([this] { close(); }));
}

// May be called at any time, also twice or with nothing shown, since each part is checked before
// use.
void CommandBarWindow::close() {
  if (session_) {
    // Abandoning is reported only if no delivery has started or finished.
    if (!delivering_ && session_->phase() != CommandBarSession::Phase::delivered && session_->onAbandon) {
      session_->onAbandon();
    }
    // Dropped before the work is cancelled below, so the cancelling cannot call back into a bar
    // that is being taken down.
    session_->onAbandon = nullptr;
    session_->onDeliveryStarted = nullptr;
    session_->onDelivered = nullptr;
  }
  holdTask_ = ScheduledTask();
  closeTask_ = ScheduledTask();
  if (session_) {
    session_->disconnect(this);
    session_->cancelWork();
    session_->voice().discard();
  }
  if (view_) {
    // Filter and signals are cut before hide(), or hiding would run the handlers that queue
    // another close.
    view_->removeEventFilter(this);
    view_->disconnect(this);
    view_->hide();
    // The view goes before the session it shows.
    view_.reset();
  }
  session_.reset();
  delivering_ = false;
}

}  // namespace quillory

// The meta-object code stays in this object: only the windows' module links it, never the program.
#include "moc_CommandBarWindow.cpp"
