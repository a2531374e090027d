// One dictation by the program in a Wayland session: the headless sway of the test services is
// the compositor (its portal offers no global shortcuts, so the record shortcut is the desktop's
// own binding of "quillory start-dictation", run here as sway would run it), the GTK 4 test
// editor is a native Wayland window, and the text arrives through the compositor's virtual
// keyboard and clipboard and is read back through AT-SPI. A terminal that says nothing on the
// accessibility bus (foot) is known from the compositor's list of windows and gets its own key.
#include <gtest/gtest.h>

#include <QProcess>

#include <signal.h>

#include "app/main/ProgramDictation.h"
#include "platform/accessibility/atspi/AtspiAccessibility.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/desktop/wayland/WaylandFrontmost.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// The program on the harness's sway, started as the desktop would start it. Everything started
// from here is a client of the compositor; the program's own windows stay on the X server, as
// they do on XWayland. The other tests of this program start theirs on the X server: the
// variables end with the test.
class WaylandDictationDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display.isEmpty()) << "the headless compositor of the test services (scripts/services.d/wayland.sh) "
                                       "did not start";
    ASSERT_TRUE(setup.spoken) << "espeak-ng is needed";
    // The program first: its virtual keyboard gives the seat the keyboard that focuses windows.
    if (!nativeProgram()) ASSERT_EQ(startProgram(QStringLiteral("xcb")), "");
  }

  // Whether the test starts the program itself as a native Wayland client.
  virtual bool nativeProgram() const { return false; }

  // Starts the program on this Qt platform; empty, or what went wrong.
  std::string startProgram(const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Its own windows on the accessibility bus, as the desktop's screen reader would have them.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    return testing::startProgram(program);
  }

  // The terminal in front, as the compositor tells it (an editor that maps late could take the
  // focus from it otherwise); false when it never came there.
  bool footInFront() {
    WaylandConnection connection;
    AtspiFrontmost accessible;
    WaylandFrontmost compositor(connection, accessible);
    // Still there half a second later: a window that maps late takes the focus when it does.
    return testing::waitUntil(
        [&] {
          if (!compositor.bringToFront("foot")) return false;
          testing::pumpEvents(0.5);
          const auto front = compositor.frontmost();
          return front && front->identifier == "foot";
        },
        10);
  }

  // One take through the desktop's binding of the command, the speech played in between; whether
  // the program answered both presses.
  bool dictate() {
    const bool started = testing::startDictationAnswered();
    testing::pumpEvents(1.5);  // the take starts
    testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(setup.take().string())});
    testing::pumpEvents(0.5);
    return testing::startDictationAnswered() && started;
  }

  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  const QString quillory = QStringLiteral(QUILLORY_PROGRAM);
  testing::WaylandDictationSetup setup;
  testing::ScopedEnv wayland{"WAYLAND_DISPLAY", display.toStdString()};
  testing::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "sway"};
  testing::ScopedEnv gdk{"GDK_BACKEND", "wayland"};
  QProcess program;
};

TEST_F(WaylandDictationDesktopTest, TheDesktopsShortcutDictatesIntoANativeWaylandEditor) {
  testing::TestEditor editor(testing::EditorProgram::gtk4());
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  AtspiFrontmost frontmost;
  AtspiAccessibility accessibility([&]() -> std::optional<int> {
    auto app = frontmost.frontmost();
    return app ? std::optional<int>(app->pid) : std::nullopt;
  });
  ASSERT_TRUE(testing::waitUntil([&] { return frontmost.frontmost() && frontmost.frontmost()->pid == editor.pid(); }, 10));
  editor.setText("");

  const QByteArray earlier = "the user's own clipboard \xe2\x9c\x93";
  testing::runCommand(QStringLiteral("wl-copy"), {}, earlier);
  dictate();
  testing::expectAVerifiedWaylandDictation(program, editor, earlier);
}

TEST_F(WaylandDictationDesktopTest, ATerminalWithoutAccessibilityGetsTheTextWithItsOwnPasteKey) {
  // An application on the accessibility bus first, so that a stale "last active" one exists.
  testing::TestEditor editor(testing::EditorProgram::gtk4());
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  {
    // Its window shown and active before the terminal's, which would otherwise lose the focus to it.
    AtspiFrontmost accessible;
    ASSERT_TRUE(testing::waitUntil(
        [&] { return accessible.frontmost() && accessible.frontmost()->pid == editor.pid(); }, 10));
  }
  testing::TestTerminal terminal(testing::TestTerminal::Program::foot);
  ASSERT_TRUE(terminal.start(problem)) << problem;
  ASSERT_TRUE(footInFront()) << "foot never came to the front";
  dictate();

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(terminal.received()).empty(); }, 40))
      << "nothing arrived in the terminal";
  const std::string note = text::trimmed(testing::runCommand(quillory, {QStringLiteral("latest-note")}).toStdString());
  ASSERT_FALSE(note.empty());
  // Control+Shift+V pasted the text; a Control+V would have arrived as the byte 0x16.
  // Exactly the note: the first take into an empty prompt gets no space in front.
  EXPECT_EQ(terminal.received(), note);
  EXPECT_EQ(editor.text().find(note), std::string::npos) << "the text went to the editor";
  // The note names the terminal; nothing can read its screen back, so the paste stays unchecked.
  const std::string notes = testing::notesOnceTheyHold("\"foot\"");
  EXPECT_NE(notes.find("\"foot\""), std::string::npos) << notes;
  EXPECT_NE(notes.find("\"pasted\""), std::string::npos) << notes;
  EXPECT_EQ(notes.find("\"copied\""), std::string::npos) << notes;
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

// The program as a native Wayland client, with a terminal in front that says nothing on the
// accessibility bus: the program asks the bus nothing that waits on its own windows, so its first
// take stops at the second press, and two takes in a row reach the terminal a space apart.
class NativeWaylandDictationDesktopTest : public WaylandDictationDesktopTest {
 protected:
  bool nativeProgram() const override { return true; }
};

TEST_F(NativeWaylandDictationDesktopTest, TheFirstTakeStopsAtTheSecondPressAndTakesInATerminalAreSpaced) {
  ASSERT_EQ(startProgram(QStringLiteral("wayland")), "");
  testing::TestTerminal terminal(testing::TestTerminal::Program::foot);
  std::string problem;
  ASSERT_TRUE(terminal.start(problem)) << problem;
  ASSERT_TRUE(footInFront()) << "foot never came to the front";

  EXPECT_TRUE(dictate()) << "a press of the first take was not answered";
  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(terminal.received()).empty(); }, 40))
      << "nothing arrived in the terminal";
  const std::string first = text::trimmed(testing::runCommand(quillory, {QStringLiteral("latest-note")}).toStdString());
  ASSERT_FALSE(first.empty());
  testing::pumpEvents(1.0);
  EXPECT_TRUE(dictate()) << "a press of the second take was not answered";
  EXPECT_TRUE(testing::waitUntil([&] { return text::trimmed(terminal.received()).size() > first.size() + 1; }, 40))
      << "the second take did not arrive";
  testing::pumpEvents(0.5);
  const std::string second = text::trimmed(testing::runCommand(quillory, {QStringLiteral("latest-note")}).toStdString());
  EXPECT_EQ(terminal.received(), first + " " + second);
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

// An accessible application that hangs (stopped with SIGSTOP) while the program starts: the
// program answers at once, and a `quillory start-dictation` sent right after its bus name
// appears starts a take that the next one stops, which becomes a note; nothing waits on the
// application that does not answer. (The program of SetUp gives the seat its keyboard, so that
// the editor's window is activated; the start under test is the next one.)
TEST_F(WaylandDictationDesktopTest, AStoppedApplicationHoldsUpNeitherTheStartNorTheShortcut) {
  testing::TestEditor editor(testing::EditorProgram::gtk4());
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  {
    AtspiFrontmost accessible;
    ASSERT_TRUE(testing::waitUntil(
        [&] { return accessible.frontmost() && accessible.frontmost()->pid == editor.pid(); }, 10));
  }
  program.terminate();
  ASSERT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  ASSERT_EQ(::kill(static_cast<pid_t>(editor.pid()), SIGSTOP), 0);
  struct Resume {
    pid_t pid;
    ~Resume() { ::kill(pid, SIGCONT); }
  } resume{static_cast<pid_t>(editor.pid())};

  program.start(quillory, {});
  ASSERT_TRUE(program.waitForStarted(5000));
  ASSERT_TRUE(testing::waitUntil(
      [] { return QDBusConnection::sessionBus().interface()->isServiceRegistered("com.brindle.Quillory").value(); },
      15));
  EXPECT_TRUE(dictate()) << "a press was not answered while an application hangs";
  EXPECT_TRUE(testing::waitUntil([] { return testing::notesFile().find("\"text\"") != std::string::npos; }, 40))
      << "the take made no note";
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
