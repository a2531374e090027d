/*
 * Grabs, observes, queries and synthesizes keys over a private X connection. Key codes are turned
 * into X keycodes by x11KeyCode(), whose 0 stands for failure, and processEvents() hands out what
 * arrives: grabbed keys through grabs_, raw presses through observers_. Waiting for a server reply
 * can move events into Xlib's queue without waking the socket notifier, so grab(), release(),
 * isKeyDown() and postKey() call dispatchQueuedLater(). Xlib's error handler is process-wide and
 * is swapped just around the grab and ungrab requests.
 */
#include "platform/input/x11/X11GlobalKeys.h"

#include <QSocketNotifier>
#include <QTimer>

#include "platform/input/KeyCodes.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>

namespace quillory {
namespace {

// X errors of our own requests are collected instead of ending the process.
int lastError = 0;
int collectError(Display*, XErrorEvent* event) {
  lastError = event->error_code;
  return 0;
}

unsigned int findNumLockMask(Display* display) {
  unsigned int mask = 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (map == nullptr) return Mod2Mask;
  const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
  // The map holds 8 rows of max_keypermod keycodes with 0 in unused places, so a missing Num Lock
  // key (also 0) must not be compared. Row 4 gives 1u << 4 = 16, which is Mod2Mask.
  for (int m = 0; m < 8; ++m) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (numLock != 0 && map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
    }
  }
  XFreeModifiermap(map);
  return mask != 0 ? mask : Mod2Mask;
}

}  // namespace

X11GlobalKeys::X11GlobalKeys(QObject* parent) : QObject(parent) {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return;
  Bool supported = False;
  // A held key then repeats as presses without releases in between, which is what lets down_ tell
  // a repeat from a new press.
  XkbSetDetectableAutoRepeat(display_, True, &supported);
  numLockMask_ = findNumLockMask(display_);
  int event = 0;
  int error = 0;
  if (XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error)) {
    // XInput2 needs the client to announce its version, here 2.0, before it selects events. An
    // opcode of -1 turns observing off and leaves grabs working.
    int major = 2;
    int minor = 0;
    if (XIQueryVersion(display_, &major, &minor) != Success) xiOpcode_ = -1;
  } else {
    xiOpcode_ = -1;
  }
  notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { processEvents(); });
  XFlush(display_);
}

X11GlobalKeys::~X11GlobalKeys() {
  // The notifier watches the connection's descriptor, so it goes before that is closed. The server
  // drops this client's grabs with the connection.
  notifier_.reset();
  if (display_ != nullptr) XCloseDisplay(display_);
}

unsigned int X11GlobalKeys::x11KeyCode(std::uint16_t keyCode) const {
  const auto keysym = keys::keysymForKeyCode(keyCode);
  if (!keysym || display_ == nullptr) return 0;
  return XKeysymToKeycode(display_, *keysym);
}

// Returns 0 or an X error code. The old grab of this id is released first, so a failed call leaves
// the id without any grab.
int X11GlobalKeys::grab(int id, std::int64_t modifiers, std::uint16_t keyCode, Handler handler) {
  if (display_ == nullptr) return BadImplementation;
  ungrab(id);
  const unsigned int code = x11KeyCode(keyCode);
  if (code == 0) return BadValue;
  Grab g;
  g.x11Code = code;
  g.any = modifiers == kAnyModifiers;
  g.mask = g.any ? AnyModifier : keys::x11ModifierMask(modifiers);
  g.handler = std::move(handler);
  const Window root = DefaultRootWindow(display_);
  // Errors of earlier requests must reach the previous handler, so they are fetched before the
  // switch; the sync after the grabs brings theirs in before the switch back.
  XSync(display_, False);
  lastError = 0;
  auto* previous = XSetErrorHandler(collectError);
  if (g.any) {
    XGrabKey(display_, static_cast<int>(code), AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
  } else {
    // The server compares modifiers exactly, so each lock state needs its own grab. A mask of
    // Control (4) with Num Lock on 16 gives 4, 6, 20 and 22.
    const std::array<unsigned int, 4> variants = {0u, LockMask, numLockMask_, LockMask | numLockMask_};
    for (unsigned int extra : variants) {
      XGrabKey(display_, static_cast<int>(code), g.mask | extra, root, False, GrabModeAsync,
               GrabModeAsync);
    }
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  dispatchQueuedLater();
  const int status = lastError;
  if (status != 0) {
    // One variant can fail, for instance when another client holds it, while others succeeded, so
    // all are given back.
    release(g);
    return status;
  }
  grabs_[id] = std::move(g);
  return 0;
}

std::optional<std::uint16_t> X11GlobalKeys::keyCodeForScanCode(std::uint32_t scanCode) {
  // X keycodes run from 8 to 255; without the upper bound the cast to the 8-bit KeyCode would turn
  // 264 into 8.
  if (display_ == nullptr || scanCode < 8 || scanCode > 255) return std::nullopt;
  // Group 0, level 0: the key's own symbol, whatever modifiers were held.
  const KeySym keysym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(scanCode), 0, 0);
  if (keysym == NoSymbol) return std::nullopt;
  return keys::keyCodeForKeysym(keysym);
}

void X11GlobalKeys::release(const Grab& g) {
  const Window root = DefaultRootWindow(display_);
  auto* previous = XSetErrorHandler(collectError);
  if (g.any) {
    XUngrabKey(display_, static_cast<int>(g.x11Code), AnyModifier, root);
  } else {
    const std::array<unsigned int, 4> variants = {0u, LockMask, numLockMask_, LockMask | numLockMask_};
    for (unsigned int extra : variants) {
      XUngrabKey(display_, static_cast<int>(g.x11Code), g.mask | extra, root);
    }
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  dispatchQueuedLater();
}

// The zero timer keeps handlers from running inside the caller, such as in the middle of grab()
// before the new entry is in grabs_.
void X11GlobalKeys::dispatchQueuedLater() {
  // A round trip may have read events into Xlib's queue; the socket then stays quiet about them.
  if (XEventsQueued(display_, QueuedAlready) > 0) QTimer::singleShot(0, this, [this] { processEvents(); });
}

void X11GlobalKeys::ungrab(int id) {
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return;
  release(it->second);
  grabs_.erase(it);
}

bool X11GlobalKeys::isGrabbed(int id) {
  // A grab lasts as long as our connection; a broken connection has no pending-event queue left.
  return display_ != nullptr && grabs_.count(id) > 0 && XConnectionNumber(display_) >= 0;
}

void X11GlobalKeys::selectRawEvents() {
  if (display_ == nullptr || xiOpcode_ < 0) return;
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  // The selection replaces the previous one, so with no observers the empty mask stops the events.
  // It cannot name single keys; processEvents() filters by keycode.
  if (!observers_.empty()) XISetMask(bits.data(), XI_RawKeyPress);
  XIEventMask mask;
  mask.deviceid = XIAllMasterDevices;
  mask.mask_len = static_cast<int>(bits.size());
  mask.mask = bits.data();
  XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
  XFlush(display_);
}

bool X11GlobalKeys::observe(int id, std::uint16_t keyCode, Handler handler) {
  if (display_ == nullptr || xiOpcode_ < 0) return false;
  const unsigned int code = x11KeyCode(keyCode);
  if (code == 0) return false;
  observers_[id] = Observer{code, std::move(handler)};
  selectRawEvents();
  return true;
}

void X11GlobalKeys::unobserve(int id) {
  if (observers_.erase(id) > 0) selectRawEvents();
}

bool X11GlobalKeys::isKeyDown(std::uint16_t keyCode) {
  const unsigned int code = x11KeyCode(keyCode);
  if (code == 0) return false;
  std::array<char, 32> keymap{};
  XQueryKeymap(display_, keymap.data());
  dispatchQueuedLater();
  // One bit per keycode: 38 is byte 4, bit 6.
  return (keymap[code / 8] & (1 << (code % 8))) != 0;
}

bool X11GlobalKeys::postKey(std::uint16_t keyCode, std::int64_t modifiers) {
  const unsigned int code = x11KeyCode(keyCode);
  if (code == 0) return false;
  std::array<unsigned int, 4> mods{};
  std::size_t count = 0;
  const std::array<std::pair<std::int64_t, unsigned long>, 4> order = {
      std::pair{keys::Control, XK_Control_L}, std::pair{keys::Shift, XK_Shift_L},
      std::pair{keys::Option, XK_Alt_L}, std::pair{keys::Command, XK_Super_L}};
  for (const auto& [bit, sym] : order) {
    if ((modifiers & bit) != 0) {
      // All modifiers are looked up before the first fake event, so a missing one returns false
      // with nothing left pressed.
      const unsigned int mod = XKeysymToKeycode(display_, sym);
      if (mod == 0) return false;
      mods[count++] = mod;
    }
  }
  for (std::size_t i = 0; i < count; ++i) XTestFakeKeyEvent(display_, mods[i], True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Released in reverse: Control and Shift go down in that order, and Shift comes up first.
  for (std::size_t i = count; i > 0; --i) XTestFakeKeyEvent(display_, mods[i - 1], False, CurrentTime);
  XFlush(display_);
  dispatchQueuedLater();
  return true;
}

void X11GlobalKeys::processEvents() {
  if (display_ == nullptr) return;
  const unsigned int ignored = LockMask | numLockMask_;
  const unsigned int relevant = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == KeyPress || event.type == KeyRelease) {
      const unsigned int code = event.xkey.keycode;
      // Lock bits, mouse buttons and other modifiers are dropped: Control with Num Lock on 16
      // arrives as 20 and is compared as 4.
      const unsigned int state = event.xkey.state & ~ignored & relevant;
      const bool press = event.type == KeyPress;
      Handler handler;
      for (const auto& [id, g] : grabs_) {
        if (g.x11Code != code) continue;
        // A release belongs to the grab that took the press, whatever the modifiers are by then.
        if (press && !g.any && g.mask != state) continue;
        // Copied, since the handler runs after the loop and may call ungrab(), which would destroy
        // the one in grabs_.
        handler = g.handler;
        break;
      }
      KeyEvent key;
      key.type = press ? KeyEvent::Type::Press : KeyEvent::Type::Release;
      if (press) {
        key.isRepeat = !down_.insert(code).second;
      } else {
        down_.erase(code);
      }
      if (handler) handler(key);
    } else if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_ &&
               XGetEventData(display_, &event.xcookie)) {
      if (event.xcookie.evtype == XI_RawKeyPress) {
        const auto* raw = static_cast<XIRawEvent*>(event.xcookie.data);
        std::vector<Handler> handlers;
        for (const auto& [id, o] : observers_) {
          if (o.x11Code == static_cast<unsigned int>(raw->detail)) handlers.push_back(o.handler);
        }
        // raw points into the cookie's data, so matching is done before it is freed; the handlers
        // are copies, so they may add or remove observers while the loop runs.
        XFreeEventData(display_, &event.xcookie);
        for (auto& h : handlers) h(KeyEvent{KeyEvent::Type::Press, false});
      } else {
        XFreeEventData(display_, &event.xcookie);
      }
    }
  }
}

}  // namespace quillory
