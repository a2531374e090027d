// The baseline of the shortcut benchmark on X11: the least a program must do between the record
// shortcut and a recording. It grabs Ctrl+Alt+Space on the root window (with the lock modifiers'
// variants, as a real grab must), prints "ready" once the X server has taken the grab, and at the
// first press starts PulseAudio's own recorder, parec, whose stream then shows up on the sound
// server. On SIGTERM it ends parec and itself.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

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

  pid_t recorder = 0;
  const int connection = ConnectionNumber(display);
  while (!ending) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != KeyPress || recorder != 0) continue;
      char parec[] = "parec", raw[] = "--raw", out[] = "/dev/null";
      char* arguments[] = {parec, raw, out, nullptr};
      if (posix_spawnp(&recorder, "parec", nullptr, nullptr, arguments, environ) != 0) recorder = 0;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(connection, &readable);
    timeval tick{0, 100000};
    select(connection + 1, &readable, nullptr, nullptr, &tick);
  }
  if (recorder != 0) {
    kill(recorder, SIGTERM);
    waitpid(recorder, nullptr, 0);
  }
  XCloseDisplay(display);
  return 0;
}
