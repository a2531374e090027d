/*
 * Plays the source side of an XDND drop with raw X client messages, and offers pointer calls and a
 * window lookup that each open a connection of their own. A drop runs on a worker thread while the
 * calling thread waits for its flag. The worker takes the selection, announces the drag, reads the
 * target's verdict, then serves the data until the target reports that it has finished. Both waits
 * poll the same connection and look only at events already pending, so a silent target ends in an
 * error text and not in a hang.
 */
#include "tests/desktop/XdndDrag.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/desktop/DesktopSession.h"

// Last: the X headers define macros (None, Bool, Status...) that the headers above must not see.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace quillory::testing {
namespace {

// Checks `done` every 20 ms for up to 10 s.
bool poll(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

XdndDrag::XdndDrag() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) return;
  // Never mapped: the window only has to own the selection and be the address the target sends its
  // answers to.
  source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

XdndDrag::~XdndDrag() {
  if (display_ == nullptr) return;
  XDestroyWindow(display_, source_);
  XCloseDisplay(display_);
}

std::string XdndDrag::drop(unsigned long target, const QString& uriList, int x, int y) {
  std::string result;
  std::atomic<bool> done = false;
  std::thread dragging([&] {
    result = dragTo(target, uriList.toUtf8(), x, y);
    done = true;
  });
  waitUntil([&] { return done.load(); }, 30);
  // dragTo gives up after about 10 s without a status and again after about 10 s without a finish,
  // so the thread ends by itself. `result` is read only after the join, which also makes the
  // worker's write visible here.
  dragging.join();
  return result;
}

std::string XdndDrag::dragTo(unsigned long target, const QByteArray& data, int x, int y) {
  if (display_ == nullptr) return "no X display";
  const Atom selection = atom("XdndSelection");
  const Atom uriType = atom("text/uri-list");
  // Ownership comes before XdndEnter, because a target may ask for the data as soon as it knows of
  // the drag.
  XSetSelectionOwner(display_, selection, source_, CurrentTime);
  // The top byte of the second value carries the protocol version: 5 << 24 is 0x05000000. Its
  // lowest bit is clear, which says that the offered types all fit in the last three values.
  send(target, "XdndEnter", {long(source_), 5L << 24, long(uriType), 0, 0});
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display_, target, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
  // XDND wants root coordinates packed into one value, x in the high 16 bits: (300, 200) becomes
  // 300 * 65536 + 200 = 19661000.
  send(target, "XdndPosition", {long(source_), 0, long((rootX << 16) | rootY), CurrentTime, long(atom("XdndActionCopy"))});
  bool accepted = false;
  // The lowest bit of the status message's second value says whether the target would accept a
  // drop here.
  if (!waitFor("XdndStatus", [&](const long* l) { accepted = (l[1] & 1) != 0; })) {
    return "the window never answered the drag";
  }
  if (!accepted) return "the window refused the drag";
  send(target, "XdndDrop", {long(source_), 0, CurrentTime, 0, 0});
  bool finished = false;
  // The target fetches the data through the selection before it finishes, so this loop has to
  // answer requests while it watches for XdndFinished.
  poll([&] {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) answer(event, uriType, data);
      if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) finished = true;
    }
    return finished;
  });
  return finished ? std::string() : "the window did not finish the drop";
}

unsigned long XdndDrag::atom(const char* name) { return XInternAtom(display_, name, False); }

void XdndDrag::send(unsigned long target, const char* type, std::array<long, 5> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = atom(type);
  event.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) event.xclient.data.l[i] = data[i];
  // With an empty event mask the server delivers the message to the client that created the target
  // window, whatever events that client selected.
  XSendEvent(display_, target, False, NoEventMask, &event);
  XFlush(display_);
}

// Drains the pending events on each poll and hands the data of each match to `seen`; if several
// matches arrive together, the last one decides what the caller keeps. XPending is checked first
// because XNextEvent would block past the time limit.
bool XdndDrag::waitFor(const char* type, const std::function<void(const long*)>& seen) {
  bool found = false;
  poll([&] {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.message_type == atom(type)) {
        seen(event.xclient.data.l);
        found = true;
      }
    }
    return found;
  });
  return found;
}

void XdndDrag::answer(const XEvent& event, unsigned long uriType, const QByteArray& data) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  // A property of None tells the requestor that the conversion was refused, which is the answer
  // for any target type but `uriType`. Otherwise the property is filled before the notification
  // goes out, since the requestor reads it on that event.
  reply.xselection.property = None;
  if (request.target == uriType) {
    XChangeProperty(display_, request.requestor, request.property, uriType, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XFlush(display_);
}

bool movePointerTo(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const bool done = XTestFakeMotionEvent(display, -1, x, y, CurrentTime) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return done;
}

bool clickAt(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // The && chain keeps the order of motion, press and release, and stops at the first call that
  // fails.
  const bool done = XTestFakeMotionEvent(display, -1, x, y, CurrentTime) != 0 &&
                    XTestFakeButtonEvent(display, 1, True, CurrentTime) != 0 &&
                    XTestFakeButtonEvent(display, 1, False, CurrentTime) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return done;
}

std::optional<unsigned long> topLevelWindow(long long pid, const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  std::optional<unsigned long> found;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only direct children of the root are searched, from the bottom of the stacking order up, so
  // the lowest of several matches wins.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* value = nullptr;
      // A missing property, or one of another type, still yields Success but with no items, hence
      // the check for exactly one.
      const bool samePid = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                              &items, &after, &value) == Success &&
                           value != nullptr && items == 1 && *reinterpret_cast<unsigned long*>(value) == pid;
      if (value != nullptr) XFree(value);
      if (!samePid) continue;
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

}  // namespace quillory::testing
