// One dictation by the program in a KDE Plasma session: a headless KWin of the test's own is the
// compositor, its desktop portal (KDE's backend) holds the record shortcut and types the
// program's keys, the Qt test editor is a native Wayland window, and the text arrives through the
// portal's keyboard and the compositor's data-control clipboard and is read back through AT-SPI.
// The record shortcut is pressed as a user would, on the compositor's keyboard: through a portal
// keyboard session of the test's own. A window without accessibility is known from KWin.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <list>
#include <memory>

#include "app/main/ProgramDictation.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/KWinSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// The program on a KWin session of the test's own, with the record shortcut pressed through a
// portal keyboard session of the test's. Everything started from here is a client of KWin and of
// its session's bus, portal and accessibility bus; the program's own windows stay on the X
// server, as they do on XWayland.
class KWinDictationDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    ASSERT_TRUE(setup.spoken) << "espeak-ng is needed";
    kwin = std::make_unique<testing::KWinSession>(setup.dir.path() / "kwin");
    ASSERT_FALSE(kwin->missingPackages()) << "KWin for the tests is " << kwin->problem();
    if (!kwin->problem().empty()) GTEST_SKIP() << kwin->problem();
    bus = kwin->bus();
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    environment.emplace_back("WAYLAND_DISPLAY", kwin->display());
    environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", kwin->busAddress());
    environment.emplace_back("XDG_CURRENT_DESKTOP", "KDE");
    environment.emplace_back("XDG_SESSION_TYPE", "wayland");
    // The accessibility bus is the one of KWin's session bus, for the program and the editor alike.
    environment.emplace_back("AT_SPI_BUS_ADDRESS", std::nullopt);

    user = std::make_unique<portal::PortalKeyboard>(bus, setup.dir.path() / "user-restore-token");
    ASSERT_TRUE(testing::waitUntil([&] { return user->state() == portal::PortalKeyboard::State::Ready; }, 15))
        << "the portal's keyboard did not start for the test";
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(variables);
    ASSERT_EQ(testing::startProgram(program, bus), "");
  }

  void dictate() {
    ASSERT_TRUE(testing::pressRecordShortcut(*user));
    testing::pumpEvents(1.5);  // the take starts
    testing::runCommand(QStringLiteral("paplay"), {QString::fromStdString(setup.take().string())});
    testing::pumpEvents(0.5);
    ASSERT_TRUE(testing::pressRecordShortcut(*user));
  }

  testing::WaylandDictationSetup setup;
  std::unique_ptr<testing::KWinSession> kwin;
  QDBusConnection bus{QString()};
  std::list<testing::ScopedEnv> environment;
  std::unique_ptr<portal::PortalKeyboard> user;
  QProcess program;
};

TEST_F(KWinDictationDesktopTest, ThePortalShortcutDictatesIntoANativeWaylandEditor) {
  testing::ScopedEnv qpa("QT_QPA_PLATFORM", "wayland");
  testing::TestEditor editor;
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  editor.setText("");
  testing::pumpEvents(1.0);  // the editor's focus reaches the program through AT-SPI

  const QByteArray earlier = "the user's own clipboard \xe2\x9c\x93";
  testing::runCommand(QStringLiteral("wl-copy"), {}, earlier);
  dictate();
  testing::expectAVerifiedWaylandDictation(program, editor, earlier);
}

// KDE's shortcut settings list the program, with its record shortcut, under its own name.
TEST_F(KWinDictationDesktopTest, TheDesktopListsTheShortcutsUnderTheProgramsName) {
  const QString address = QString::fromStdString(kwin->busAddress());
  // What KDE's shortcut service answers at an object.
  auto kglobalaccel = [&](const QString& object, const QString& method) {
    return QString::fromUtf8(testing::runCommand(QStringLiteral("gdbus"), {"call", "--address", address, "--dest",
                                                                           "org.kde.kglobalaccel", "--object-path",
                                                                           object, "--method", method}));
  };
  const QString main = QStringLiteral("/kglobalaccel");
  const QString components = QStringLiteral("org.kde.KGlobalAccel.allMainComponents");
  EXPECT_TRUE(testing::waitUntil([&] { return kglobalaccel(main, components).contains("['Quillory', 'Quillory'"); }, 10))
      << kglobalaccel(main, components).toStdString();
  const QString listed =
      kglobalaccel(QStringLiteral("/component/Quillory"), QStringLiteral("org.kde.kglobalaccel.Component.shortcutNames"));
  EXPECT_TRUE(listed.contains("CTRL+ALT+space")) << listed.toStdString();
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

// A window that says nothing on the accessibility bus (as foot and other terminals do; here the
// GTK 4 editor with its accessibility off) is known from KWin's own word, through a script the
// program loads into it, rather than taken for the application AT-SPI saw last.
TEST_F(KWinDictationDesktopTest, AWindowWithoutAccessibilityIsKnownFromKWin) {
  testing::ScopedEnv qpa("QT_QPA_PLATFORM", "wayland");
  testing::TestEditor seen;
  std::string problem;
  ASSERT_TRUE(seen.start(problem)) << problem;
  testing::pumpEvents(1.0);
  testing::ScopedEnv gdk("GDK_BACKEND", "wayland");
  testing::ScopedEnv silent("GTK_A11Y", "none");
  testing::TestEditor unseen(testing::EditorProgram::gtk4());
  ASSERT_TRUE(unseen.start(problem)) << problem;
  unseen.setText("");
  // On a loaded machine KWin may activate the new window well after it is shown.
  ASSERT_TRUE(testing::waitUntil([&] { return unseen.isActive(); }, 20)) << "KWin did not activate the editor";
  testing::pumpEvents(1.0);
  dictate();

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(unseen.text()).empty(); }, 40))
      << "nothing arrived in the window in front";
  EXPECT_EQ(text::trimmed(seen.text()), "");
  // The note names the window KWin activated; nothing can read it back, so the paste stays unchecked.
  const std::string notes = testing::notesOnceTheyHold("\"org.quillory.GtkTestEditor\"");
  EXPECT_NE(notes.find("\"org.quillory.GtkTestEditor\""), std::string::npos) << notes;
  EXPECT_NE(notes.find("\"pasted\""), std::string::npos) << notes;
  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
