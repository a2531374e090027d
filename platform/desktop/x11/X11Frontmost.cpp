#include "platform/desktop/x11/X11Frontmost.h"

#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillory {
namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string stringProperty(Display* d, Window w, const char* name) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(d, name, False);
  if (XGetWindowProperty(d, w, atom, 0, 1024, False, AnyPropertyType, &actualType, &format, &items,
                         &after, &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::string result(reinterpret_cast<char*>(data), format == 8 ? items : 0);
  XFree(data);
  return result;
}

// A list property of 32-bit values (windows, atoms).
std::vector<unsigned long> listProperty(Display* d, Window w, const char* name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(d, name, False);
  std::vector<unsigned long> result;
  if (XGetWindowProperty(d, w, atom, 0, 4096, False, type, &actualType, &format, &items, &after, &data) ==
          Success &&
      data != nullptr) {
    if (format == 32) {
      const auto* values = reinterpret_cast<unsigned long*>(data);
      result.assign(values, values + items);
    }
    XFree(data);
  }
  return result;
}

// The first value of a 32-bit property (a window, a number, an atom).
std::optional<unsigned long> cardinalProperty(Display* d, Window w, const char* name, Atom type) {
  const auto values = listProperty(d, w, name, type);
  if (values.empty()) return std::nullopt;
  return values.front();
}

// Walks up from a window until one carries a process id (the focus may sit on a child window).
Window topLevelWithPid(Display* d, Window w) {
  for (int depth = 0; w != 0 && depth < 16; ++depth) {
    if (cardinalProperty(d, w, "_NET_WM_PID", XA_CARDINAL)) return w;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return w;
    w = parent;
  }
  return 0;
}

}  // namespace

X11Frontmost::X11Frontmost(QObject* parent) : QObject(parent) {}

bool X11Frontmost::open() {
  if (!opened_) {
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask | FocusChangeMask);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { processEvents(); });
    XFlush(display_);
  }
  return display_ != nullptr;
}

X11Frontmost::~X11Frontmost() {
  notifier_.reset();
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::optional<RunningApplication> X11Frontmost::frontmost() {
  if (!open()) return std::nullopt;
  auto* previous = XSetErrorHandler(ignoreErrors);
  const Window root = DefaultRootWindow(display_);
  Window window = cardinalProperty(display_, root, "_NET_ACTIVE_WINDOW", XA_WINDOW).value_or(0);
  if (window == 0) {
    int revert = 0;
    XGetInputFocus(display_, &window, &revert);
    if (window == PointerRoot || window == root) window = 0;
  }
  auto result = describeAndFlush(window);
  XSetErrorHandler(previous);
  return result;
}

std::optional<RunningApplication> X11Frontmost::keyboardFocus() {
  if (!open()) return std::nullopt;
  auto* previous = XSetErrorHandler(ignoreErrors);
  Window window = 0;
  int revert = 0;
  XGetInputFocus(display_, &window, &revert);
  if (window == PointerRoot || window == DefaultRootWindow(display_)) window = 0;
  auto result = describeAndFlush(window);
  XSetErrorHandler(previous);
  // No window holds the focus: the keys go where the active window is.
  return result ? result : frontmost();
}

std::optional<RunningApplication> X11Frontmost::describeAndFlush(unsigned long focus) {
  const Window window = focus != 0 ? topLevelWithPid(display_, focus) : 0;
  std::optional<RunningApplication> result;
  if (window != 0) result = describe(window);
  XSync(display_, False);
  // The round trips may have read change events into Xlib's queue, where the socket is silent.
  if (XEventsQueued(display_, QueuedAlready) > 0) QTimer::singleShot(0, this, [this] { processEvents(); });
  return result;
}

std::vector<unsigned long> X11Frontmost::candidateWindows(bool& managed) {
  const Window root = DefaultRootWindow(display_);
  std::vector<unsigned long> candidates = listProperty(display_, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  managed = !candidates.empty();
  if (!managed) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, root, &rootReturn, &parent, &children, &count) && children != nullptr) {
      candidates.assign(children, children + count);
      XFree(children);
    }
  }
  return candidates;
}

std::vector<RunningApplication> X11Frontmost::shownWindows() {
  if (!open()) return {};
  auto* previous = XSetErrorHandler(ignoreErrors);
  bool managed = false;
  std::vector<RunningApplication> shown;
  for (const unsigned long candidate : candidateWindows(managed)) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, candidate, &attributes) || attributes.map_state != IsViewable) continue;
    // Without a window manager a top-level window is the client itself, which names its class
    // even when it sets no process id.
    const Window window = topLevelWithPid(display_, candidate);
    shown.push_back(describe(window != 0 ? window : candidate));
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  if (XEventsQueued(display_, QueuedAlready) > 0) QTimer::singleShot(0, this, [this] { processEvents(); });
  return shown;
}

RunningApplication X11Frontmost::describe(unsigned long window) {
  RunningApplication app;
  app.window = window;
  app.pid = static_cast<int>(cardinalProperty(display_, window, "_NET_WM_PID", XA_CARDINAL).value_or(0));
  XClassHint hint{};
  std::string wmClass;
  if (XGetClassHint(display_, window, &hint)) {
    if (hint.res_class != nullptr) wmClass = hint.res_class;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
  }
  std::string desktopId = stringProperty(display_, window, "_GTK_APPLICATION_ID");
  if (desktopId.empty()) desktopId = stringProperty(display_, window, "_KDE_NET_WM_DESKTOP_FILE");
  app.identifier = !desktopId.empty() ? desktopId : wmClass;
  app.name = !wmClass.empty() ? wmClass : stringProperty(display_, window, "_NET_WM_NAME");
  for (const unsigned long type : listProperty(display_, window, "_NET_WM_WINDOW_TYPE", XA_ATOM)) {
    for (const char* accessory : {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
                                  "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU",
                                  "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_NOTIFICATION"}) {
      if (type == XInternAtom(display_, accessory, False)) app.regular = false;
    }
  }
  return app;
}

bool X11Frontmost::bringToFront(const std::string& identifier) {
  return raise(identifier, [&](const RunningApplication& app) { return app.identifier == identifier; });
}

bool X11Frontmost::bringNamedToFront(const std::string& identifier, const std::string& name) {
  return raise(identifier,
               [&](const RunningApplication& app) { return app.identifier == identifier && app.name == name; });
}

bool X11Frontmost::raise(const std::string& identifier,
                         const std::function<bool(const RunningApplication&)>& matches) {
  if (identifier.empty() || !open()) return false;
  if (auto front = frontmost(); front && matches(*front)) return true;
  auto* previous = XSetErrorHandler(ignoreErrors);
  const Window root = DefaultRootWindow(display_);
  bool managed = false;
  const std::vector<unsigned long> candidates = candidateWindows(managed);
  Window target = 0;
  for (auto it = candidates.rbegin(); it != candidates.rend() && target == 0; ++it) {
    XWindowAttributes attributes{};
    if (!managed && (!XGetWindowAttributes(display_, *it, &attributes) || attributes.map_state != IsViewable)) {
      continue;
    }
    const Window window = topLevelWithPid(display_, *it);
    if (window == 0) continue;
    if (matches(describe(window))) target = window;
  }
  if (target != 0) {
    if (managed) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = target;
      event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // the request comes from a pager-like tool, not the application
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
      XRaiseWindow(display_, target);
      XSetInputFocus(display_, target, RevertToParent, CurrentTime);
    }
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  if (target == 0) return false;
  for (int step = 0; step < 30; ++step) {
    if (auto front = frontmost(); front && matches(*front)) return true;
    QThread::msleep(10);
  }
  return false;
}

void X11Frontmost::setOnChange(std::function<void(const RunningApplication&)> onChange) {
  onChange_ = std::move(onChange);
  last_ = frontmost();
}

void X11Frontmost::processEvents() {
  bool changed = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == PropertyNotify || event.type == FocusIn || event.type == FocusOut) changed = true;
  }
  if (!changed || !onChange_) return;
  auto now = frontmost();
  if (now && now != last_) {
    last_ = now;
    onChange_(*now);
  }
}

}  // namespace quillory
