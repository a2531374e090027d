#include "platform/accessibility/atspi/AtspiAccessibility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>

#include "platform/desktop/x11/X11Frontmost.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/desktop/DesktopSession.h"
#include "tests/desktop/PrivateSessionBus.h"

namespace quillory {
namespace {

class AtspiAccessibilityDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string problem = testing::desktopProblem();
    ASSERT_EQ(problem, "");
    // Made and joined to the accessibility bus first, as the program is: an application that starts
    // later learns at once which events are listened for.
    frontmost = std::make_unique<X11Frontmost>();
    access = std::make_unique<AtspiAccessibility>([this]() -> std::optional<int> {
      auto app = frontmost->frontmost();
      if (!app) return std::nullopt;
      return app->pid;
    });
    access->connect();
    std::string startProblem;
    ASSERT_TRUE(editor.start(startProblem)) << startProblem;
    ASSERT_TRUE(testing::waitUntil([&] { return access->focusedElement(0.25) != nullptr; }, 10))
        << "the editor's text field never showed up with the focus";
  }

  testing::TestEditor editor;
  std::unique_ptr<X11Frontmost> frontmost;
  std::unique_ptr<AtspiAccessibility> access;
};

TEST_F(AtspiAccessibilityDesktopTest, FrontmostIsTheEditor) {
  auto app = frontmost->frontmost();
  ASSERT_TRUE(app.has_value());
  EXPECT_EQ(app->pid, editor.pid());
  EXPECT_FALSE(app->identifier.empty());
  EXPECT_TRUE(access->isTrusted());
}

TEST_F(AtspiAccessibilityDesktopTest, ReadsTextSelectionAndBoundsInUtf16Units) {
  // "é" is one unit, the emoji two: ranges are converted from the desktop's characters.
  editor.setText("héllo 😀 world");
  editor.select(9, 14);
  auto element = access->focusedElement(0.25);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->value(), "héllo 😀 world");
  EXPECT_EQ(element->selectedRange(), (TextRange{9, 5}));
  EXPECT_EQ(element->selectedText(), "world");
  auto bounds = element->boundsForRange(TextRange{9, 5});
  ASSERT_TRUE(bounds.has_value());
  EXPECT_GT(bounds->width, 0);
  EXPECT_GT(bounds->height, 0);
  // The last character alone: narrower than the word, at its right end.
  auto last = element->boundsForRange(TextRange{13, 1});
  ASSERT_TRUE(last.has_value());
  EXPECT_GT(last->width, 0);
  EXPECT_LT(last->width, bounds->width);
  EXPECT_NEAR(last->x + last->width, bounds->x + bounds->width, 2);
  auto caret = element->boundsForRange(TextRange{9, 0});
  ASSERT_TRUE(caret.has_value());
  EXPECT_EQ(caret->width, 0);
  EXPECT_GT(caret->height, 0);
  // At the end of the text there is no character after the caret: it sits after the last one.
  auto end = element->boundsForRange(TextRange{14, 0});
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->width, 0);
  EXPECT_GT(end->height, 0);
  EXPECT_NEAR(end->x, bounds->x + bounds->width, 2);
  // Nothing is asked of a character that is not there: past the end, or in an empty field (a Qt
  // application warns of each such call on its standard error).
  editor.setText("");
  element = access->focusedElement(0.25);
  ASSERT_NE(element, nullptr);
  EXPECT_FALSE(element->boundsForRange(TextRange{0, 0}).has_value());
  testing::pumpEvents(0.3);
  EXPECT_EQ(editor.errorOutput().find("out of range"), std::string::npos) << editor.errorOutput();
}

TEST_F(AtspiAccessibilityDesktopTest, WritesSelectionAndSelectedText) {
  editor.setText("one two three");
  auto element = access->focusedElement(std::nullopt);
  ASSERT_NE(element, nullptr);
  ASSERT_TRUE(element->setSelectedRange(TextRange{4, 3}));
  EXPECT_EQ(element->selectedText(), "two");
  ASSERT_TRUE(element->setSelectedText("2"));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "one 2 three"; }));
  EXPECT_EQ(element->value(), "one 2 three");
}

TEST_F(AtspiAccessibilityDesktopTest, FollowsWhatTheFrontmostApplicationInserts) {
  editor.setText("start ");
  std::string inserted;
  auto watch = access->watchInsertions([&](const std::string& text) { inserted += text; });
  ASSERT_NE(watch, nullptr);
  auto element = access->focusedElement(std::nullopt);
  ASSERT_NE(element, nullptr);
  ASSERT_TRUE(element->setSelectedText("more words"));
  EXPECT_TRUE(testing::waitUntil([&] { return inserted == "more words"; })) << inserted;
  watch.reset();
  ASSERT_TRUE(element->setSelectedText(" and after"));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "start more words and after"; }));
  testing::pumpEvents(0.2);
  EXPECT_EQ(inserted, "more words");  // nothing once the watch has ended
}

// Started after the field took the focus, a program has heard no focus event and searches the
// tree: FocusWriter marks its document's page tab focused, ahead of the text view, with no focused
// container above them. The search takes the focused element that has text.
TEST(AtspiAccessibilityFocusSearch, PassesAFocusedPageTabForTheFocusedTextBesideIt) {
  ASSERT_EQ(testing::desktopProblem(), "");
  testing::TestEditor editor(testing::EditorProgram::focusWriterLike());
  std::string problem;
  ASSERT_TRUE(editor.start(problem)) << problem;
  editor.setText("friday afternoon");
  testing::pumpEvents(0.5);  // the editor's own focus events are over
  X11Frontmost frontmost;
  AtspiAccessibility access([&]() -> std::optional<int> {
    auto app = frontmost.frontmost();
    return app ? std::optional<int>(app->pid) : std::nullopt;
  });
  ASSERT_TRUE(testing::waitUntil([&] { return access.focusedElement(0.25) != nullptr; }, 10));
  auto element = access.focusedElement(0.25);
  EXPECT_EQ(element->value(), "friday afternoon");
  EXPECT_FALSE(element->refusesText());
}

TEST(AtspiAccessibilityWithoutBus, AnswersUntrustedInsteadOfEndingTheProcess) {
  // In a process of its own: the library connects once per process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int code = 2;
        {
          files::PrivateTempDir folder("quillory-no-a11y");
          testing::PrivateSessionBus bus(folder.path());
          ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
          ::unsetenv("AT_SPI_BUS_ADDRESS");
          ::unsetenv("DISPLAY");  // the X root window may name the harness's bus
          AtspiAccessibility access({});
          const bool reachable = access.isTrusted() || access.focusedElement(0.25) != nullptr ||
                                 access.toolkitsEnabled();
          if (!bus.address().empty()) code = reachable ? 1 : 0;
        }  // the bus stops before the exit, or it would hold this test's status pipe open
        std::exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AtspiAccessibilityDesktopTest, ReadsAndTurnsOnWhetherToolkitsAreToldToExposeText) {
  const auto setEnabled = [](bool on) {
    const std::string command = std::string("gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "
                                            "--method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "
                                            "'<") + (on ? "true" : "false") + ">' >/dev/null";
    return std::system(command.c_str()) == 0;
  };
  const bool before = access->toolkitsEnabled();
  ASSERT_TRUE(setEnabled(!before));
  EXPECT_EQ(access->toolkitsEnabled(), !before);
  ASSERT_TRUE(setEnabled(before));
  EXPECT_EQ(access->toolkitsEnabled(), before);

  // Turned off on the desktop, then on again for the session by the program.
  ASSERT_TRUE(setEnabled(false));
  EXPECT_TRUE(access->enableToolkits());
  EXPECT_TRUE(access->toolkitsEnabled());
  ASSERT_TRUE(setEnabled(before));
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QGuiApplication>(argc, argv); }
