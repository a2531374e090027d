// The program's memory after its windows, on the desktop harness (run it under
// scripts/with-test-services, or through scripts/bench): the program started as the README says
// (`quillory`, a tray host on the bus, a few notes), its windows opened over its own interfaces
// and closed as a user closes them (the window manager's close, which the harness's X server
// carries without one): the notes window ("Open Quillory"), the settings window ("Settings…") and
// Software Update ("Check for Updates…") from the tray menu, the tray icon's panel (its click, and
// a second click closes it), and the command bar from `quillory command-bar`. Its resident
// size is read at rest before, after one round of every window and after a second round.
//
// The goal is stated against the program's own idle size: its resident size after every window
// at most twice its size at rest, and after a second round no more than 10 % above the first
// (nothing kept per opening). A window closed lets its view, engine and scene go (the tray panel,
// the command bar and the Software Update window are made anew at each opening), so what stays is
// Qt Quick's, QML's and the Controls' code, mapped at the first window and never given back, the
// heap's own pages, and the windows' module. A bare Qt Quick program in the same state is
// measured beside it for scale (`BareQuickProgram.cpp`): it owns a bus name at rest, as the start
// benchmark's does, opens a Qt Quick Controls view in an engine of its own as many times as the
// program opens windows, deletes each, and trims as the program does; the program's windows show
// far more (the kit's fonts and pictures, notes, several engines' types). Each one's growth over
// its own idle size is printed beside them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/tray/DBusMenuLayout.h"
#include "bench/shell/ProgramHarness.h"
#include "tests/desktop/TrayHost.h"

// Last: Xlib's macros (Bool, Status) break Qt's headers after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using quillory::bench::serving;
using quillory::bench::waitUntil;

constexpr const char* kProgramName = "com.brindle.Quillory";
constexpr const char* kBareName = "com.brindle.QuilloryBenchBareQuick";

double residentMiB(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The top-level windows a process shows on the X display, found as a window manager finds them
// (the root's children that are mapped and name the process in _NET_WM_PID), and closed as its
// close button closes them (WM_DELETE_WINDOW).
class Display {
 public:
  // A window may go between the listing and the look at it: its errors are ignored.
  Display() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~Display() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }

  std::vector<Window> shown(qint64 pid) {
    std::vector<Window> out;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) return out;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* value = nullptr;
      if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &value) == Success &&
          value != nullptr) {
        if (items == 1 && static_cast<qint64>(*reinterpret_cast<unsigned long*>(value)) == pid) out.push_back(children[i]);
        XFree(value);
      }
    }
    if (children != nullptr) XFree(children);
    return out;
  }

  void close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  ::Display* display_;
};

// One program under test: started with a tray host on the bus, its windows opened by `open`
// (returns false when it could not ask) and closed by `close`.
struct Figures {
  double idle = 0, afterOnce = 0, afterTwice = 0;
};

class Harness {
 public:
  Harness() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject("/StatusNotifierWatcher", &host_, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    bus.registerService("org.kde.StatusNotifierWatcher");
  }
  ~Harness() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
  }

  // The program's figures, or nothing when it did not come up or a window did not show or go.
  std::optional<Figures> program() {
    QProcess process;
    start(process, QStringLiteral(QUILLORY_PROGRAM), {});
    const int icons = static_cast<int>(host_.registered.size());
    if (!waitUntil([] { return serving(kProgramName); }, 15) ||
        !waitUntil([&] { return host_.registered.size() > icons; }, 15)) {
      return stop(process, std::nullopt);
    }
    const QString item = host_.registered.constLast();
    const qint64 pid = process.processId();
    using Step = std::function<bool()>;
    const auto menu = [&](const QString& label) -> Step { return [this, item, label] { return pick(item, label); }; };
    const Step click = [&] { return activate(item); };
    const Step palette = [] {
      return QProcess::execute(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("command-bar")}) == 0;
    };
    // Each window, and how it is closed: by the window manager's close, else by `closing`.
    const std::vector<std::pair<Step, Step>> windows = {
        {menu(QStringLiteral("Open Quillory")), {}},
        {menu(QStringLiteral("Settings…")), {}},
        {menu(QStringLiteral("Check for Updates…")), {}},
        {click, click},
        {palette, {}},
    };
    return measure(process, pid, windows);
  }

  std::optional<Figures> bare() {
    QProcess process;
    start(process, QStringLiteral(QUILLORY_BARE_QUICK_PROGRAM), {QString::fromLatin1(kBareName)});
    if (!waitUntil([] { return serving(kBareName); }, 15)) return stop(process, std::nullopt);
    const auto say = [&process](const char* line) { return [&process, line] { return process.write(line) > 0; }; };
    const std::pair<std::function<bool()>, std::function<bool()>> window{say("Open\n"), say("Close\n")};
    return measure(process, process.processId(), std::vector(5, window));
  }

 private:
  static void start(QProcess& process, const QString& program, const QStringList& arguments) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForStarted(5000);
  }

  static std::optional<Figures> stop(QProcess& process, std::optional<Figures> figures) {
    process.terminate();
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20)) {
      process.kill();
      process.waitForFinished();
    }
    return figures;
  }

  // Two rounds of every window, each shown, given a second to draw, and closed; the size read at
  // rest before and after each round, once the program's trim had its time.
  std::optional<Figures> measure(QProcess& process, qint64 pid,
                                 const std::vector<std::pair<std::function<bool()>, std::function<bool()>>>& windows) {
    waitUntil([] { return false; }, 2.0);
    Figures figures;
    figures.idle = residentMiB(pid);
    for (double* after : {&figures.afterOnce, &figures.afterTwice}) {
      for (const auto& [open, closing] : windows) {
        if (!open() || !waitUntil([&] { return !display_.shown(pid).empty(); }, 20)) return stop(process, std::nullopt);
        waitUntil([] { return false; }, 1.0);
        if (closing) {
          if (!closing()) return stop(process, std::nullopt);
        } else {
          for (Window window : display_.shown(pid)) display_.close(window);
        }
        if (!waitUntil([&] { return display_.shown(pid).empty(); }, 20)) return stop(process, std::nullopt);
      }
      waitUntil([] { return false; }, 4.0);
      *after = residentMiB(pid);
    }
    return stop(process, figures);
  }

  bool activate(const QString& item) {
    QDBusMessage message = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    message << 200 << 0;
    return QDBusConnection::sessionBus().send(message);
  }

  // Picks the tray menu's entry with this label as the tray host does when it is clicked.
  bool pick(const QString& item, const QString& label) {
    quillory::registerDBusMenuTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage layout = QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                                         QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    layout << 0 << -1 << QStringList{QStringLiteral("label")};
    const QDBusMessage reply = bus.call(layout, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return false;
    quillory::DBusMenuLayoutItem root;
    reply.arguments().at(1).value<QDBusArgument>() >> root;
    for (const quillory::DBusMenuLayoutItem& entry : root.children) {
      if (entry.properties.value(QStringLiteral("label")).toString().remove('_') != label) continue;
      QDBusMessage event = QDBusMessage::createMethodCall(item, QStringLiteral("/MenuBar"),
                                                          QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
      event << entry.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
      return bus.send(event);
    }
    return false;
  }

  quillory::testing::TrayHost host_;
  Display display_;
};

// A profile as a user's: onboarding done, a few notes for the notes window and the panel to show.
void writeNotes(const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "data" / "Brindle");
  std::ofstream notes(home / "data" / "Brindle" / "history.json");
  notes << R"({"items":[)";
  for (int i = 0; i < 8; ++i) {
    notes << (i > 0 ? "," : "") << R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964F)" << i << R"(","text":"Note )" << i
          << R"(: the release moves to Friday, and the review happens on Thursday afternoon.",)"
          << R"("createdAt":"2024-05-0)" << (i + 1) << R"(T10:00:00Z","duration":2.5,"model":"whisper-1",)"
          << R"("isStarred":false,"versions":[],"audioFiles":[]})";
  }
  notes << R"(],"deleted":[],"updatedAt":"2024-05-09T10:00:02Z"})";
}

void BM_MemoryAfterTheWindows(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    state.SkipWithError("run under scripts/with-test-services");
    return;
  }
  quillory::bench::ScratchHome home("quillory-windows-memory-bench");
  writeNotes(home.folder.path());
  Harness harness;
  for (auto _ : state) {
    const std::optional<Figures> bare = harness.bare();
    const std::optional<Figures> program = harness.program();
    if (!bare || !program) {
      state.SkipWithError(!bare ? "the bare Qt Quick program's window did not show or go"
                                : "the program did not come up, or a window did not show or go");
      return;
    }
    const double grown = program->afterOnce - program->idle, bareGrown = bare->afterOnce - bare->idle;
    state.counters["idle_MiB"] = program->idle;
    state.counters["after_once_MiB"] = program->afterOnce;
    state.counters["after_twice_MiB"] = program->afterTwice;
    state.counters["bare_idle_MiB"] = bare->idle;
    state.counters["bare_after_once_MiB"] = bare->afterOnce;
    std::printf("GOAL resident memory after every window was opened and closed, at most 2x the program's idle: "
                "%.2fx (%.1f MiB, idle %.1f MiB, +%.1f)\n",
                program->afterOnce / program->idle, program->afterOnce, program->idle, grown);
    std::printf("A bare Qt Quick program after as many windows: %.1f MiB, idle %.1f MiB, +%.1f (%.2fx its idle); the "
                "program %.2fx its size, its growth %.2fx the bare one's\n",
                bare->afterOnce, bare->idle, bareGrown, bare->afterOnce / bare->idle, program->afterOnce / bare->afterOnce,
                grown / bareGrown);
    std::printf("GOAL resident memory after a second round of every window no more than after one (+10 %%): %.2fx "
                "(%.1f MiB against %.1f MiB; bare %.1f against %.1f MiB)\n",
                program->afterTwice / program->afterOnce, program->afterTwice, program->afterOnce, bare->afterTwice,
                bare->afterOnce);
    std::fflush(stdout);
  }
}
BENCHMARK(BM_MemoryAfterTheWindows)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
