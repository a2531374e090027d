// The status pill on the headless sway of the test services: a layer surface that the compositor
// places and that shows the pill's frames, while the native editor below keeps the keyboard focus
// (sway's own tree says so, and keys typed still reach the editor's field); with a second output,
// the pill goes to the output that holds the caret. The frame shown and pictures of the outputs
// (grim) are kept under "test-output/ui-kit".
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <initializer_list>
#include <X11/keysym.h>
#include <memory>
#include <optional>

#include "app/ui-kit/FakeDictationStatus.h"
#include "app/ui-kit/LayerShellPillWindow.h"
#include "app/ui-kit/PillPlacement.h"
#include "app/ui-kit/StatusPillController.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/input/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/SwaySession.h"

namespace quillory {
namespace {

using testing::swaymsg;
using testing::swayFocusedPid;
using testing::swayOutputs;

// A picture of one output as the compositor shows it, kept as "layer-shell-pill-<what>.png".
QImage grab(const std::string& output, const char* what) {
  const QString file = QStringLiteral("test-output/ui-kit/layer-shell-pill-%1.png").arg(QLatin1String(what));
  QProcess grim;
  grim.start(QStringLiteral("grim"), {QStringLiteral("-o"), QString::fromStdString(output), file});
  if (!grim.waitForFinished(10000) || grim.exitCode() != 0) return {};
  return QImage(file);
}

// Where a picture differs from its top left pixel (an empty output's background).
QRect drawnArea(const QImage& picture) {
  QRect drawn;
  const QRgb background = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != background) drawn |= QRect(x, y, 1, 1);
    }
  }
  return drawn;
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
    // sway 1.7 cannot unplug a headless output; a disabled one is gone for its clients.
    if (!addedOutput.isEmpty()) swaymsg({QStringLiteral("output"), addedOutput, QStringLiteral("disable")});
    // The other tests of this program stay on the X server.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("GDK_BACKEND");
  }

  std::unique_ptr<WaylandConnection> connection;
  std::unique_ptr<VirtualKeyboard> keyboard;
  testing::TestEditor editor{testing::EditorProgram::gtk4()};
  testing::FakeDictationStatus status;
  QString addedOutput;
};

TEST_F(LayerShellPillDesktopTest, ThePillIsALayerSurfaceAndTheEditorKeepsTheFocus) {
  ASSERT_TRUE(LayerShellPillWindow::isOffered(*connection)) << "sway offers the layer shell";
  LayerShellPillWindow pill(status, *connection);
  pill.orderFront();
  status.setPhase(QStringLiteral("recording"));
  ASSERT_TRUE(testing::waitUntil([&] { return pill.surface()->isConfigured() && !pill.frame().isNull(); }))
      << "sway never placed the layer surface";
  EXPECT_FALSE(pill.surface()->isClosed());
  // The pill drew something: not every pixel is transparent.
  bool drawn = false;
  for (int y = 0; y < pill.frame().height() && !drawn; ++y) {
    for (int x = 0; x < pill.frame().width() && !drawn; ++x) drawn = qAlpha(pill.frame().pixel(x, y)) > 0;
  }
  EXPECT_TRUE(drawn);
  testing::pumpEvents(0.3);
  QDir().mkpath(QStringLiteral("test-output/ui-kit"));
  pill.frame().save(QStringLiteral("test-output/ui-kit/layer-shell-pill.png"));
  grab(swayOutputs().value(0).toStdString(), "at-the-bottom");

  EXPECT_EQ(swayFocusedPid(), editor.pid());
  editor.setText("");
  type({XK_o, XK_k});
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "ok"; })) << "the editor holds: " << editor.text();
}

TEST_F(LayerShellPillDesktopTest, ThePillGoesToTheOutputThatHoldsTheCaret) {
  const QStringList before = swayOutputs();
  swaymsg({QStringLiteral("create_output")});
  for (const QString& name : swayOutputs()) {
    if (!before.contains(name)) addedOutput = name;
  }
  ASSERT_FALSE(addedOutput.isEmpty()) << "sway made no second output";
  swaymsg({QStringLiteral("output"), addedOutput, QStringLiteral("resolution"), QStringLiteral("1024x768")});
  const auto output = [&](const QString& name) -> std::optional<WaylandOutput> {
    for (const WaylandOutput& o : connection->outputs()) {
      if (QString::fromStdString(o.name) == name) return o;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(testing::waitUntil([&] {
    const auto added = output(addedOutput);
    return added && added->width == 1024 && output(before.front());
  })) << "the connection never saw both outputs" << [&] {
    std::string seen;
    for (const WaylandOutput& o : connection->outputs()) seen += " " + o.name + ":" + std::to_string(o.width);
    return seen;
  }() << " sway: " << swayOutputs().join(',').toStdString() << " added " << addedOutput.toStdString();
  const WaylandOutput first = *output(before.front());
  const WaylandOutput second = *output(addedOutput);

  QtScheduler scheduler;
  LayerShellPillWindow* shown = nullptr;
  StatusPillController controller(
      scheduler,
      [&](DictationStatus& s) {
        auto window = std::make_unique<LayerShellPillWindow>(s, *connection);
        shown = window.get();
        return window;
      },
      nullptr);
  controller.start(status);
  // A caret 2 x 16 at (x, y) on an output, in the pill's y-up coordinates.
  const auto take = [&](const WaylandOutput& on, int x, int y) {
    int bottom = 0;
    for (const WaylandOutput& o : connection->outputs()) bottom = std::max(bottom, o.y + o.height);
    status.caret = Rect{double(on.x + x), double(bottom - on.y - y - 16), 2, 16};
    status.setPhase(QStringLiteral("recording"));
    return testing::waitUntil([&] {
      return shown != nullptr && controller.anchoredToCaret() && shown->surface() != nullptr &&
             shown->surface()->isConfigured() && !shown->frame().isNull();
    });
  };

  ASSERT_TRUE(take(second, 400, 300)) << "the pill never showed at the caret";
  EXPECT_EQ(shown->surface()->config().output, second.output);
  testing::pumpEvents(0.3);
  QDir().mkpath(QStringLiteral("test-output/ui-kit"));
  // The window's corner 30 points left of the caret and its bottom 18 below the caret's top; the
  // pill and its shadow are drawn inside it.
  const QRect window(400 - 30, 300 + 18 - int(kPillWindowHeight), 568, int(kPillWindowHeight));
  const QRect drawn = drawnArea(grab(addedOutput.toStdString(), "caret-on-second-output"));
  EXPECT_FALSE(drawn.isEmpty()) << "nothing drawn on " << addedOutput.toStdString();
  EXPECT_TRUE(window.contains(drawn)) << "drawn at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                                      << drawn.height();
  EXPECT_EQ(swayFocusedPid(), editor.pid());

  status.setPhase(QStringLiteral("idle"));
  ASSERT_TRUE(testing::waitUntil([&] { return controller.window() == nullptr; }));
  shown = nullptr;
  ASSERT_TRUE(take(first, 200, 200)) << "the pill never showed at the caret on the first output";
  EXPECT_EQ(shown->surface()->config().output, first.output);
  testing::pumpEvents(0.3);
  grab(first.name, "caret-on-first-output");
  EXPECT_TRUE(drawnArea(grab(addedOutput.toStdString(), "second-output-left")).isEmpty())
      << "the pill stayed on the second output";
  EXPECT_EQ(swayFocusedPid(), editor.pid());
}

}  // namespace
}  // namespace quillory
