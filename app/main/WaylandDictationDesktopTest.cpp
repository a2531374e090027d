// One dictation by the program in a Wayland session: the headless sway of the test services is
// the compositor (its portal offers no global shortcuts, so the record shortcut is the desktop's
// own binding of "quillory start-dictation", run here as sway would run it), the GTK 4 test
// editor is a native Wayland window, and the text arrives through the compositor's virtual
// keyboard and clipboard and is read back through AT-SPI.
#include <gtest/gtest.h>

#include <QProcess>
#include <fstream>

#include "app/audio/SpeechFixtures.h"
#include "app/main/ProgramDictation.h"
#include "platform/accessibility/atspi/AtspiAccessibility.h"
#include "platform/accessibility/atspi/AtspiFrontmost.h"
#include "platform/files/Paths.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/text/Unicode.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestEnvironment.h"

namespace quillory {
namespace {

// What a command prints, the event loop running meanwhile (the program may serve the clipboard).
QByteArray run(const QString& command, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(command, arguments);
  if (!process.waitForStarted(5000)) return {};
  process.write(input);
  process.closeWriteChannel();
  testing::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20);
  return process.readAllStandardOutput();
}

TEST(WaylandDictationDesktopTest, TheDesktopsShortcutDictatesIntoANativeWaylandEditor) {
  const QByteArray display = qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY");
  ASSERT_FALSE(display.isEmpty()) << "the headless compositor of the test services (scripts/services.d/wayland.sh) "
                                     "did not start";
  files::PrivateTempDir dir{"quillory-wayland-dictation"};
  ASSERT_TRUE(testing::speak("hello world this is a dictation test", dir.path() / "speech.wav"))
      << "espeak-ng is needed";
  testing::ScopedHome home;
  std::filesystem::create_directories(paths::appConfigDir());
  std::ofstream(paths::appConfigDir() / "settings.json")
      << R"({"transcriptionRoute": "local", "language": "en", "hasCompletedOnboarding": true,)"
         R"( "restoreClipboard": true})";

  // Everything started from here is a client of the compositor; the program's own windows stay
  // on the X server, as they do on XWayland.
  // The other tests of this program start theirs on the X server: the variables end with the test.
  testing::ScopedEnv wayland("WAYLAND_DISPLAY", display.toStdString());
  testing::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "sway");
  testing::ScopedEnv gdk("GDK_BACKEND", "wayland");
  // The program first: its virtual keyboard gives the seat the keyboard that focuses windows.
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  program.setProcessEnvironment(environment);
  ASSERT_EQ(testing::startProgram(program), "");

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
  run(QStringLiteral("wl-copy"), {}, earlier);

  const QString quillory = QStringLiteral(QUILLORY_PROGRAM);
  run(quillory, {QStringLiteral("start-dictation")});
  testing::pumpEvents(1.5);  // the take starts
  run(QStringLiteral("paplay"), {QString::fromStdString((dir.path() / "speech.wav").string())});
  testing::pumpEvents(0.5);
  run(quillory, {QStringLiteral("start-dictation")});

  EXPECT_TRUE(testing::waitUntil([&] { return !text::trimmed(editor.text()).empty(); }, 40))
      << "nothing arrived in the editor";
  const QByteArray note = run(quillory, {QStringLiteral("latest-note")});
  EXPECT_EQ(text::trimmed(note.toStdString()), text::trimmed(editor.text()));
  // The note records the verdict of the read-back.
  EXPECT_TRUE(testing::waitUntil(
      [&] {
        std::ifstream notes(paths::appDataDir() / "history.json");
        const std::string all((std::istreambuf_iterator<char>(notes)), std::istreambuf_iterator<char>());
        return all.find("\"checked\"") != std::string::npos;
      },
      5))
      << "the paste was not read back";
  // The clipboard is the user's again, byte for byte.
  EXPECT_TRUE(testing::waitUntil(
      [&] { return run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}) == earlier; }, 5));

  program.terminate();
  EXPECT_TRUE(testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 10));
}

}  // namespace
}  // namespace quillory
