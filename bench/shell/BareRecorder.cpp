// The baseline of the shortcut benchmark on X11: the least a program must do between the record
// shortcut and a recording. It grabs Ctrl+Alt+Space on the root window (with the lock modifiers'
// variants, as a real grab must), links libpulse (loaded before the press, as the program opens it
// ahead), prints "ready" once the X server has taken the grab, and at the first press opens one
// connection to the sound server with a record stream on it (libpulse-simple), which then shows
// up on the sound server. It asks nothing else (no default source, no rate) and starts no reader.
// On SIGTERM it closes the stream and ends.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/select.h>

#include <cstdio>

namespace {
volatile sig_atomic_t ending = 0;
void endOnSignal(int) { ending = 1; }
}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const Window root = DefaultRootWindow(display);
  const int code = XKeysymToKeycode(display, XK_space);
  for (const unsigned locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
    XGrabKey(display, code, ControlMask | Mod1Mask | locks, root, False, GrabModeAsync, GrabModeAsync);
  }
  XSync(display, False);
  struct sigaction action {};
  action.sa_handler = endOnSignal;
  sigaction(SIGTERM, &action, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);

  pa_simple* recorder = nullptr;
  const int connection = ConnectionNumber(display);
  while (!ending) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != KeyPress || recorder != nullptr) continue;
      const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 1};
      recorder = pa_simple_new(nullptr, "bare recorder", PA_STREAM_RECORD, nullptr, "Dictation", &spec, nullptr,
                               nullptr, nullptr);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval tick{0, 100000};
    select(connection + 1, &readable, nullptr, nullptr, &tick);
  }
  if (recorder != nullptr) pa_simple_free(recorder);
  XCloseDisplay(display);
  return 0;
}
