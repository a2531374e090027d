// One dictation by the program in a KDE Plasma session: a headless KWin of the test's own is the
// compositor, its desktop portal (KDE's backend) holds the record shortcut and types the
// program's keys, the Qt test editor is a native Wayland window, and the text arrives through the
// portal's keyboard and the compositor's data-control clipboard and is read back through AT-SPI.
// The record shortcut is pressed as a user would, on the compositor's keyboard: through a portal
// keyboard session of the test's own.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>

#include "app/main/ProgramDictation.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/KWinSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

TEST(KWinDictationDesktopTest, ThePortalShortcutDictatesIntoANativeWaylandEditor) {
  ASSERT_EQ(testing::desktopProblem(), "");
  testing::WaylandDictationSetup setup;
  ASSERT_TRUE(setup.spoken) << "espeak-ng is needed";
  testing::KWinSession kwin(setup.dir.path() / "kwin");
  ASSERT_FALSE(kwin.missingPackages()) << "KWin for the tests is " << kwin.problem();
  if (!kwin.problem().empty()) GTEST_SKIP() << kwin.problem();
  const std::string display = kwin.display();
  const std::string address = kwin.busAddress();
  QDBusConnection bus = kwin.bus();
  ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();

  // Everything started from here is a client of KWin and of its session's bus, portal and
  // accessibility bus; the program's own windows stay on the X server, as they do on XWayland.
  testing::ScopedEnv wayland("WAYLAND_DISPLAY", display);
  testing::ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", address);
  testing::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
  testing::ScopedEnv sessionType("XDG_SESSION_TYPE", "wayland");
  // The accessibility bus is the one of KWin's session bus, for the program and the editor alike.
  testing::ScopedEnv accessibilityBus("AT_SPI_BUS_ADDRESS", std::nullopt);

  portal::PortalKeyboard user(bus, setup.dir.path() / "user-restore-token");
  ASSERT_TRUE(testing::waitUntil([&] { return user.state() == portal::PortalKeyboard::State::Ready; }, 15))
      << "the portal's keyboard did not start for the test";

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  ASSERT_EQ(testing::startProgram(program, bus), "");

  testing::ScopedEnv qpa("QT_QPA_PLATFORM", "wayland");
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  editor.setText("");
  testing::pumpEvents(1.0);  // the editor's focus reaches the program through AT-SPI

  const QByteArray earlier = "the user's own clipboard \xe2\x9c\x93";
  testing::runCommand(QStringLiteral("wl-copy"), {}, earlier);

  ASSERT_TRUE(testing::pressRecordShortcut(user));
  testing::pumpEvents(1.5);  // the take starts
  testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(setup.take().string())});
  testing::pumpEvents(0.5);
  ASSERT_TRUE(testing::pressRecordShortcut(user));

  testing::expectAVerifiedWaylandDictation(program, editor, earlier);
}

}  // namespace
}  // namespace quillory
