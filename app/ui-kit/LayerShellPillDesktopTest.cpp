// The status pill on the headless sway of the test services: a layer surface that the compositor
// places and that shows the pill's frames, while the native editor below keeps the keyboard focus
// (sway's own tree says so, and keys typed still reach the editor's field). The frame shown is
// kept under "test-output/ui-kit".
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <initializer_list>
#include <X11/keysym.h>
#include <memory>

#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/LayerShellPillWindow.h"
#include "platform/input/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/desktop/DesktopSession.h"

namespace quillory {
namespace {

// The process id of the window that has sway's focus; 0 when none has.
qint64 focusedPid(const QJsonObject& node) {
  if (node.value("focused").toBool()) return node.value("pid").toInteger();
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node.value(children).toArray()) {
      if (const qint64 pid = focusedPid(child.toObject())) return pid;
    }
  }
  return 0;
}

qint64 swayFocusedPid() {
  const QDir dir(qEnvironmentVariable("QUILLORY_TEST_SWAYSOCK_DIR"));
  const QStringList sockets = dir.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
  if (sockets.isEmpty()) return 0;
  QProcess tree;
  tree.start(QStringLiteral("swaymsg"), {QStringLiteral("-s"), dir.filePath(sockets.front()), QStringLiteral("-r"),
                                         QStringLiteral("-t"), QStringLiteral("get_tree")});
  if (!tree.waitForFinished(5000)) return 0;
  return focusedPid(QJsonDocument::fromJson(tree.readAllStandardOutput()).object());
}

class LayerShellPillDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("QUILLORY_TEST_WAYLAND_DISPLAY"))
        << "the headless compositor of the test services (scripts/services.d/wayland.sh) did not start";
    qputenv("WAYLAND_DISPLAY", qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY"));
    qputenv("GDK_BACKEND", "wayland");
    connection = std::make_unique<WaylandConnection>();
    ASSERT_TRUE(connection->isOpen());
    // Before the editor: the seat has a keyboard to focus it with.
    keyboard = std::make_unique<VirtualKeyboard>(*connection);
    ASSERT_TRUE(keyboard->isAvailable());
    std::string problem;
    ASSERT_TRUE(editor.start(problem)) << problem;
    ASSERT_TRUE(testing::waitUntil([&] { return swayFocusedPid() == editor.pid(); }, 10))
        << "the editor never had sway's focus";
    // Keys reach the editor before the pill shows. Under load the first key of a new virtual
    // keyboard is now and then lost while sway hands the editor its keymap: tried a few times.
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
      editor.setText("");
      type({XK_x});
      typed = testing::waitUntil([&] { return editor.text() == "x"; }, 2);
    }
    ASSERT_TRUE(typed) << "keys never reached the editor";
  }
  void type(std::initializer_list<unsigned long> keysyms) {
    for (unsigned long keysym : keysyms) {
      keyboard->sendKeysym(keysym, true);
      keyboard->sendKeysym(keysym, false);
    }
  }
  void TearDown() override {
    // The other tests of this program stay on the X server.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("GDK_BACKEND");
  }

  std::unique_ptr<WaylandConnection> connection;
  std::unique_ptr<VirtualKeyboard> keyboard;
  testing::TestEditor editor{testing::EditorProgram::gtk4()};
  testing::FakeDictationStatus status;
};

TEST_F(LayerShellPillDesktopTest, ThePillIsALayerSurfaceAndTheEditorKeepsTheFocus) {
  ASSERT_TRUE(LayerShellPillWindow::isOffered(*connection)) << "sway offers the layer shell";
  LayerShellPillWindow pill(status, *connection);
  pill.orderFront();
  status.setPhase(QStringLiteral("recording"));
  ASSERT_TRUE(testing::waitUntil([&] { return pill.surface().isConfigured() && !pill.frame().isNull(); }))
      << "sway never placed the layer surface";
  EXPECT_FALSE(pill.surface().isClosed());
  // The pill drew something: not every pixel is transparent.
  bool drawn = false;
  for (int y = 0; y < pill.frame().height() && !drawn; ++y) {
    for (int x = 0; x < pill.frame().width() && !drawn; ++x) drawn = qAlpha(pill.frame().pixel(x, y)) > 0;
  }
  EXPECT_TRUE(drawn);
  testing::pumpEvents(0.3);
  QDir().mkpath(QStringLiteral("test-output/ui-kit"));
  pill.frame().save(QStringLiteral("test-output/ui-kit/layer-shell-pill.png"));

  EXPECT_EQ(swayFocusedPid(), editor.pid());
  editor.setText("");
  type({XK_o, XK_k});
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "ok"; })) << "the editor holds: " << editor.text();
}

}  // namespace
}  // namespace quillory
