// One dictation by the program on a compositor that offers none of the protocols that reach
// other applications: weston has no virtual keyboard and no data control, and its session bus no
// portal with a remote desktop. The program tells the user, once, that it can neither type nor
// use the clipboard, and keeps the dictation in its notes without claiming it was copied.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>

#include "app/main/KeyringProgram.h"
#include "app/main/ProgramDictation.h"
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

TEST(WestonDictationDesktopTest, WithoutTypingOrAClipboardTheUserIsToldAndTheNoteClaimsNoCopy) {
  ASSERT_EQ(testing::desktopProblem(), "");
  testing::WaylandDictationSetup setup;
  ASSERT_TRUE(setup.spoken) << "espeak-ng is needed";
  Weston weston(setup.dir.path() / "weston");
  ASSERT_EQ(weston.start(), "");

  // A bus of the test's own: no portal answers on it; the accessibility bus stays this desktop's.
  const std::string accessibilityBus = text::trimmed(testing::commandOutput(
      "dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress"));
  ASSERT_FALSE(accessibilityBus.empty());
  testing::PrivateSessionBus privateBus(setup.dir.path() / "bus");
  ASSERT_FALSE(privateBus.address().empty());
  QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(privateBus.address()), "weston-test");
  testing::AccessibilityBusName accessibility(QString::fromStdString(accessibilityBus));
  testing::NotificationServer notifications;
  ASSERT_TRUE(bus.registerVirtualObject("/org/a11y/bus", &accessibility) && bus.registerService("org.a11y.Bus"));
  ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", &notifications, QDBusConnection::ExportAllSlots) &&
              bus.registerService("org.freedesktop.Notifications"));

  testing::ScopedEnv wayland("WAYLAND_DISPLAY", weston.display());
  testing::ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", privateBus.address());
  testing::ScopedEnv accessibilityAddress("AT_SPI_BUS_ADDRESS", accessibilityBus);
  testing::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "weston");
  testing::ScopedEnv sessionType("XDG_SESSION_TYPE", "wayland");
  // The program and the editor are weston's clients alone: no X server shares a clipboard.
  testing::ScopedEnv qpa("QT_QPA_PLATFORM", "wayland");
  testing::ScopedEnv accessible("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QProcess program;
  ASSERT_EQ(testing::startProgram(program, bus), "");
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

  const QString quillory = QStringLiteral(QUILLORY_PROGRAM);
  testing::runCommand(quillory, {QStringLiteral("start-dictation")});
  testing::pumpEvents(1.5);
  testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(setup.take().string())});
  testing::pumpEvents(0.5);
  testing::runCommand(quillory, {QStringLiteral("start-dictation")});

  EXPECT_TRUE(testing::waitUntil(
      [&] { return !text::trimmed(testing::runCommand(quillory, {QStringLiteral("latest-note")}).toStdString()).empty(); },
      40))
      << "the dictation was not kept";
  testing::pumpEvents(0.5);
  const std::string notes = testing::notesFile();
  // Nothing was delivered or copied: the note records no delivery.
  EXPECT_EQ(notes.find("\"copied\""), std::string::npos) << notes;
  EXPECT_EQ(notes.find("\"pasted\""), std::string::npos) << notes;
  EXPECT_EQ(editor.text(), "");
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
  bus.unregisterService("org.freedesktop.Notifications");
  bus.unregisterService("org.a11y.Bus");
  bus.unregisterObject("/org/a11y/bus");
  bus.unregisterObject("/org/freedesktop/Notifications");
}

}  // namespace
}  // namespace quillory
