// One dictation by the program on a compositor that offers none of the protocols that reach
// other applications: weston has no virtual keyboard and no data control, and its session bus no
// portal with a remote desktop. The program tells the user, once, that it can neither type nor
// use the clipboard, and keeps the dictation in its notes without claiming it was copied.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <functional>
#include <list>
#include <memory>

#include "app/main/KeyringProgram.h"
#include "app/main/ProgramDictation.h"
#include "tests/desktop/AccessibleTree.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/NotificationServer.h"
#include "tests/desktop/PrivateSessionBus.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// weston in a window of the test's X server (its backend there gives it a seat, so that its
// windows take the keyboard focus), in a runtime folder of its own.
class Weston {
 public:
  explicit Weston(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder_.string()));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QString::fromStdString((folder_ / "weston.log").string()));
    process_.setStandardErrorFile(QString::fromStdString((folder_ / "weston.log").string()), QIODevice::Append);
    process_.start(QStringLiteral("weston"), {QStringLiteral("--backend=x11-backend.so"),
                                              QStringLiteral("--socket=wayland-weston"), QStringLiteral("--idle-time=0")});
  }
  ~Weston() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
  // Empty once its socket is there; else why not.
  std::string start() {
    if (!process_.waitForStarted(5000)) return "weston did not start (scripts/setup installs it)";
    if (!testing::waitUntil([&] { return std::filesystem::exists(display()); }, 10)) return "weston made no socket";
    return {};
  }
  std::string display() const { return (folder_ / "wayland-weston").string(); }

 private:
  std::filesystem::path folder_;
  QProcess process_;
};

// The program as a native client of a weston of the test's own, on a bus of the test's own where
// no portal answers and notifications are kept; the accessibility bus stays this desktop's, with
// the program's own windows on it.
class WestonDictationDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    ASSERT_TRUE(setup.spoken) << "espeak-ng is needed";
    weston = std::make_unique<Weston>(setup.dir.path() / "weston");
    ASSERT_EQ(weston->start(), "");

    const std::string accessibilityBus = text::trimmed(testing::commandOutput(
        "dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress"));
    ASSERT_FALSE(accessibilityBus.empty());
    privateBus = std::make_unique<testing::PrivateSessionBus>(setup.dir.path() / "bus");
    ASSERT_FALSE(privateBus->address().empty());
    bus = QDBusConnection::connectToBus(QString::fromStdString(privateBus->address()), "weston-test");
    accessibility = std::make_unique<testing::AccessibilityBusName>(QString::fromStdString(accessibilityBus));
    ASSERT_TRUE(bus.registerVirtualObject("/org/a11y/bus", accessibility.get()) && bus.registerService("org.a11y.Bus"));
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots) &&
                bus.registerService("org.freedesktop.Notifications"));

    environment.emplace_back("WAYLAND_DISPLAY", weston->display());
    environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", privateBus->address());
    environment.emplace_back("AT_SPI_BUS_ADDRESS", accessibilityBus);
    environment.emplace_back("XDG_CURRENT_DESKTOP", "weston");
    environment.emplace_back("XDG_SESSION_TYPE", "wayland");
    // The program and the editor are weston's clients alone: no X server shares a clipboard.
    environment.emplace_back("QT_QPA_PLATFORM", "wayland");
    environment.emplace_back("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    ASSERT_EQ(testing::startProgram(program, bus), "");
  }

  void TearDown() override {
    program.terminate();
    EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
    bus.unregisterService("org.freedesktop.Notifications");
    bus.unregisterService("org.a11y.Bus");
    bus.unregisterObject("/org/a11y/bus");
    bus.unregisterObject("/org/freedesktop/Notifications");
    QDBusConnection::disconnectFromBus(QStringLiteral("weston-test"));
  }

  // One take through the command, the speech played in between; whether the program answered
  // both presses. `during` runs while the take records.
  bool dictate(const std::function<void()>& during = nullptr) {
    const bool started = testing::startDictationAnswered();
    testing::pumpEvents(1.5);
    if (during) during();
    testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(setup.take().string())});
    testing::pumpEvents(0.5);
    return testing::startDictationAnswered() && started;
  }

  // The program's latest note once there is one (waited for up to 40 s).
  std::string latestNote() {
    std::string note;
    testing::waitUntil([&] {
      note = text::trimmed(
          testing::runCommand(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("latest-note")}).toStdString());
      return !note.empty();
    }, 40);
    return note;
  }

  testing::WaylandDictationSetup setup;
  std::unique_ptr<Weston> weston;
  std::unique_ptr<testing::PrivateSessionBus> privateBus;
  QDBusConnection bus{QString()};
  std::unique_ptr<testing::AccessibilityBusName> accessibility;
  testing::NotificationServer notifications;
  std::list<testing::ScopedEnv> environment;
  QProcess program;
};

TEST_F(WestonDictationDesktopTest, WithoutTypingOrAClipboardTheUserIsToldAndTheNoteClaimsNoCopy) {
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  editor.setText("");
  testing::pumpEvents(1.0);

  ASSERT_TRUE(testing::waitUntil([&] { return !notifications.bodies.isEmpty(); }, 10)) << "the user was told nothing";
  const QString told = notifications.bodies.join(QLatin1Char('\n'));
  EXPECT_TRUE(told.contains("neither type into other applications nor use the clipboard")) << told.toStdString();
  EXPECT_TRUE(told.contains("you find them in Quillory's notes")) << told.toStdString();
  EXPECT_FALSE(told.contains("when the desktop asks")) << told.toStdString();
  // weston has no shortcut settings: the user is told how to run the command instead.
  EXPECT_TRUE(testing::waitUntil([&] { return notifications.bodies.join(QLatin1Char(' ')).contains("weston.ini"); }, 10))
      << notifications.bodies.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(notifications.bodies.join(QLatin1Char(' ')).contains("shortcut settings"));

  // No window of the program's is active during the take: none takes the keyboard.
  EXPECT_TRUE(dictate([&] {
    const auto active = testing::findInApp(
        program.processId(),
        [](const testing::Node& node) {
          return (node.role == "window" || node.role == "frame") && testing::hasState(node, ATSPI_STATE_ACTIVE);
        },
        1);
    EXPECT_FALSE(active) << "\"" << active->name << "\" took the keyboard during the take";
  })) << "a press was not answered";
  EXPECT_FALSE(latestNote().empty()) << "the dictation was not kept";
  testing::pumpEvents(0.5);
  const std::string notes = testing::notesFile();
  // Nothing was delivered or copied: the note records no delivery.
  EXPECT_EQ(notes.find("\"copied\""), std::string::npos) << notes;
  EXPECT_EQ(notes.find("\"pasted\""), std::string::npos) << notes;
  EXPECT_EQ(editor.text(), "");
}

// A terminal that says nothing on the accessibility bus in front: nothing the program asks the
// bus waits on its own windows, so the first take after the start stops at the second press and
// is kept.
TEST_F(WestonDictationDesktopTest, TheFirstTakeStopsAtTheSecondPressWithAnUnknownWindowInFront) {
  testing::TestTerminal terminal(testing::TestTerminal::Program::foot);
  std::string problem;
  ASSERT_TRUE(terminal.start(problem)) << problem;
  testing::pumpEvents(1.0);
  // The program's own settings window comes up and goes (its window was the last one active).
  testing::runCommand(QStringLiteral(QUILLORY_PROGRAM), {});
  testing::pumpEvents(2.0);

  EXPECT_TRUE(dictate()) << "a press of the first take was not answered";
  EXPECT_FALSE(latestNote().empty()) << "the dictation was not kept";
  // The take ended at the second press: a third press starts a new one, which a fourth ends.
  EXPECT_TRUE(dictate()) << "a press of the second take was not answered";
}

}  // namespace
}  // namespace quillory
