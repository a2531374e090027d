// Delivery into native Wayland applications: the test editors run on the headless sway of the
// test services (GTK 4 and Qt with their Wayland backends), keys go through the compositor's
// virtual keyboard, the clipboard through data control, the focus and the read-back through
// AT-SPI; this program stays on the X server.
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>

#include "app/shell/WaylandDeliveryRig.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory {
namespace {

std::string waylandProblem() {
  if (qEnvironmentVariableIsEmpty("QUILLORY_TEST_WAYLAND_DISPLAY")) {
    return "QUILLORY_TEST_WAYLAND_DISPLAY is not set: the headless compositor of the test services "
           "(scripts/services.d/wayland.sh) did not start";
  }
  return {};
}

// The programs started from here (the editors, wl-copy) are Wayland clients of the compositor.
void useTheCompositor() {
  qputenv("WAYLAND_DISPLAY", qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY"));
  qputenv("GDK_BACKEND", "wayland");
  qputenv("QT_QPA_PLATFORM", "wayland");
}

// What another client reads from the clipboard. Our own selection is served from this thread's
// event loop, so the loop runs while the client reads.
QByteArray pasteInAnotherProgram() {
  QProcess paste;
  paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                           QStringLiteral("text/plain;charset=utf-8")});
  testing::waitUntil([&] { return paste.state() == QProcess::NotRunning; });
  return paste.readAllStandardOutput();
}

// Another program's clipboard: wl-copy keeps serving it in the background until replaced.
void copyInAnotherProgram(const QByteArray& bytes) {
  QProcess copy;
  copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")});
  ASSERT_TRUE(copy.waitForStarted(5000)) << "wl-copy did not start (scripts/setup installs wl-clipboard)";
  copy.write(bytes);
  copy.closeWriteChannel();
  ASSERT_TRUE(copy.waitForFinished(5000));
}

class WaylandDeliveryDesktopTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(waylandProblem(), "");
    useTheCompositor();
    rig = std::make_unique<testing::WaylandDeliveryRig>();
    ASSERT_TRUE(rig->connection.isOpen());
    ASSERT_TRUE(rig->keyboard.isAvailable()) << "sway offers the virtual keyboard";
    ASSERT_TRUE(rig->pasteboard.isAvailable()) << "sway offers data control";
    editor = std::make_unique<testing::TestEditor>(std::string(GetParam()) == "gtk4" ? testing::EditorProgram::gtk4()
                                                                                   : testing::EditorProgram::qt());
    std::string problem;
    ASSERT_TRUE(editor->start(problem)) << problem;
    ASSERT_TRUE(testing::waitUntil([&] { return rig->access.fieldSnapshot().has_value(); }, 10))
        << "the editor's field never showed up with the focus";
  }

  void TearDown() override {
    editor.reset();
    rig.reset();
    // The other tests of this program start theirs on the X server.
    for (const char* name : {"WAYLAND_DISPLAY", "GDK_BACKEND", "QT_QPA_PLATFORM"}) qunsetenv(name);
  }

  std::unique_ptr<testing::WaylandDeliveryRig> rig;
  std::unique_ptr<testing::TestEditor> editor;
};

TEST_P(WaylandDeliveryDesktopTest, PasteLandsIsVerifiedAndTheClipboardComesBackByteIdentical) {
  editor->setText("Hello ");
  const QByteArray earlier = "earlier clipboard \xe2\x9c\x93\n  with a second line\n";
  copyInAnotherProgram(earlier);
  ASSERT_TRUE(testing::waitUntil([&] { return rig->pasteboard.string() == earlier.toStdString(); }));
  const auto offered = rig->pasteboard.snapshot();

  const auto before = rig->access.fieldSnapshot();
  ASSERT_TRUE(before && before->value);
  std::optional<DeliveryOutcome> outcome;
  rig->writer.paste("dictated words", before, true, [&](DeliveryOutcome o) { outcome = o; });
  ASSERT_TRUE(testing::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, DeliveryOutcome::pasted(true));
  EXPECT_EQ(editor->text(), "Hello dictated words");

  // 0.6 s after the paste the other program's clipboard is back, every type byte for byte, as
  // another client reads it.
  ASSERT_TRUE(testing::waitUntil([&] { return rig->pasteboard.snapshot() == offered; }, 3));
  EXPECT_EQ(pasteInAnotherProgram(), earlier);
}

TEST_P(WaylandDeliveryDesktopTest, AClosedTargetCannotBeBroughtBackAndItsTextStaysOnTheClipboard) {
  const auto target = rig->frontmost.frontmost();
  ASSERT_TRUE(target);
  EXPECT_TRUE(rig->frontmost.bringToFront(target->identifier));  // frontmost already
  editor.reset();
  ASSERT_TRUE(testing::waitUntil([&] {
    auto now = rig->frontmost.frontmost();
    return !now || now->identifier != target->identifier;
  }));
  // Wayland lets no program raise another's window: the delivery keeps the text for the user.
  EXPECT_FALSE(rig->frontmost.bringToFront(target->identifier));
  rig->inserter.copy("kept for the user");
  EXPECT_EQ(rig->pasteboard.string(), "kept for the user");
  EXPECT_EQ(pasteInAnotherProgram(), "kept for the user");
}

INSTANTIATE_TEST_SUITE_P(Editors, WaylandDeliveryDesktopTest, ::testing::Values("gtk4", "qt"));

}  // namespace
}  // namespace quillory
