// The action palette on the headless sway of the test services: a layer surface, so sway neither
// tiles it nor hands it the focus; the editor it was offered over keeps the keyboard, a click on
// a rewrite picks it, and the instruction field takes the keyboard only once it is clicked,
// giving it back when the palette closes. The frame shown is kept under "test-output/main".
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <X11/keysym.h>
#include <initializer_list>
#include <memory>

#include "app/notes-model/TextAction.h"
#include "app/windows/ActionPaletteWindow.h"
#include "platform/clock/qt/QtScheduler.h"
#include "platform/input/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/SwaySession.h"

namespace quillory {
namespace {

// The visible item of the palette's view with this object name.
QQuickItem* findNamed(QQuickItem* item, const QString& name) {
  if (item == nullptr || !item->isVisible()) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

// The first rewrite row of the palette.
QQuickItem* firstAction(QQuickItem* root) {
  QQuickItem* actions = findNamed(root, QStringLiteral("actions"));
  if (actions == nullptr) return nullptr;
  for (QQuickItem* child : actions->childItems()) {
    if (child->isVisible() && child->width() > 0 && child->height() > 0) return child;
  }
  return nullptr;
}

class LayerShellPaletteDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("QUILLORY_TEST_WAYLAND_DISPLAY"))
        << "the headless compositor of the test services (scripts/services.d/wayland.sh) did not start";
    qputenv("WAYLAND_DISPLAY", qgetenv("QUILLORY_TEST_WAYLAND_DISPLAY"));
    qputenv("GDK_BACKEND", "wayland");
    // Before the palette's connection: the seat then has a pointer for its surface.
    pointer = std::make_unique<testing::VirtualPointer>();
    ASSERT_TRUE(pointer->isOpen()) << "sway offers no virtual pointer";
    connection = std::make_unique<WaylandConnection>();
    ASSERT_TRUE(connection->isOpen());
    keyboard = std::make_unique<VirtualKeyboard>(*connection);
    ASSERT_TRUE(keyboard->isAvailable());
    connection->roundtrip();
    std::string problem;
    ASSERT_TRUE(editor.start(problem)) << problem;
    ASSERT_TRUE(testing::waitUntil([&] { return testing::swayFocusedPid() == editor.pid(); }, 10))
        << "the editor never had sway's focus";
    // Under load the first key of a new virtual keyboard is now and then lost while sway hands the
    // editor its keymap: tried a few times.
    bool typed = false;
    for (int attempt = 0; attempt < 3 && !typed; ++attempt) {
      editor.setText("");
      type({XK_x});
      typed = testing::waitUntil([&] { return editor.text() == "x"; }, 2);
    }
    ASSERT_TRUE(typed) << "keys never reached the editor";
  }
  void TearDown() override {
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("GDK_BACKEND");
  }
  void type(std::initializer_list<unsigned long> keysyms) {
    for (unsigned long keysym : keysyms) {
      keyboard->sendKeysym(keysym, true);
      keyboard->sendKeysym(keysym, false);
    }
  }
  // Clicks the middle of the palette's item where the compositor shows it.
  bool click(ActionPaletteWindow& palette, QQuickItem* item) {
    const LayerSurface* surface = palette.surface();
    if (item == nullptr || surface == nullptr || !surface->config().offset) return false;
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const auto outputs = connection->outputs();
    if (outputs.empty()) return false;
    const WaylandOutput& output = outputs.front();
    pointer->moveTo(output.x + surface->config().offset->left + int(middle.x()),
                    output.y + surface->config().offset->top + int(middle.y()), output.width, output.height);
    testing::pumpEvents(0.2);
    pointer->click();
    return true;
  }

  std::unique_ptr<testing::VirtualPointer> pointer;
  std::unique_ptr<WaylandConnection> connection;
  std::unique_ptr<VirtualKeyboard> keyboard;
  testing::TestEditor editor{testing::EditorProgram::gtk4()};
  QtScheduler scheduler;
};

TEST_F(LayerShellPaletteDesktopTest, ThePaletteIsALayerSurfaceThatLeavesTheKeyboardWithTheEditor) {
  const QList<qint64> windowsBefore = testing::swayWindowPids();
  ActionPaletteWindow palette{{.scheduler = scheduler, .wayland = connection.get()}};
  std::vector<std::string> picked;
  int dismissed = 0;
  const TextAction first = TextAction::builtIns().front();
  palette.show(PaletteSession{.text = "good morning team",
                              .actions = {first},
                              .onPick = [&](const TextAction& action) { picked.push_back(action.id); },
                              .onDismiss = [&] { ++dismissed; }});
  ASSERT_NE(palette.surface(), nullptr);
  ASSERT_TRUE(testing::waitUntil([&] { return palette.surface()->isConfigured() && !palette.frame().isNull(); }))
      << "sway never placed the palette's layer surface";
  QDir().mkpath(QStringLiteral("test-output/main"));
  palette.frame().save(QStringLiteral("test-output/main/layer-shell-palette.png"));
  // Neither tiled nor focused: sway's tree holds the same windows, and the editor keeps the keys.
  testing::pumpEvents(0.3);
  EXPECT_EQ(testing::swayWindowPids(), windowsBefore);
  EXPECT_EQ(testing::swayFocusedPid(), editor.pid());
  editor.setText("");
  type({XK_o, XK_k});
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "ok"; })) << "the editor holds: " << editor.text();

  // The instruction field takes the keyboard once clicked, and hands it back when the palette closes.
  ASSERT_TRUE(click(palette, findNamed(palette.view()->rootObject(), QStringLiteral("promptField"))));
  ASSERT_TRUE(testing::waitUntil([&] { return testing::swayFocusedPid() != editor.pid(); }, 5))
      << "the field never took the keyboard";
  type({XK_h, XK_i});
  QQuickItem* field = findNamed(palette.view()->rootObject(), QStringLiteral("promptField"));
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(testing::waitUntil([&] { return field->property("text").toString() == "hi"; }))
      << "the field holds: " << field->property("text").toString().toStdString();
  type({XK_Escape});
  EXPECT_TRUE(testing::waitUntil([&] { return !palette.isShown(); }, 5)) << "Escape did not close the palette";
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(testing::waitUntil([&] { return testing::swayFocusedPid() == editor.pid(); }, 5))
      << "the editor never had the keyboard back";

  // A click on a rewrite picks it.
  palette.show(PaletteSession{.text = "good morning team",
                              .actions = {first},
                              .onPick = [&](const TextAction& action) { picked.push_back(action.id); }});
  ASSERT_TRUE(testing::waitUntil([&] { return palette.surface()->isConfigured(); }));
  testing::pumpEvents(0.2);
  ASSERT_TRUE(click(palette, firstAction(palette.view()->rootObject())));
  EXPECT_TRUE(testing::waitUntil([&] { return !picked.empty(); }, 5)) << "the click picked nothing";
  EXPECT_EQ(picked, std::vector<std::string>{first.id});
  EXPECT_EQ(testing::swayFocusedPid(), editor.pid());
  palette.dismiss(false);
}

}  // namespace
}  // namespace quillory
