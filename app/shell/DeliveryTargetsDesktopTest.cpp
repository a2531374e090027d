// Delivery into applications of other toolkits than ours, on the desktop harness: a GTK 4 editor
// and xterm, each driven through the keyboard as a user's paste would be.
#include <gtest/gtest.h>

#include "app/shell/DesktopDeliveryRig.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace quillory {
namespace {

class Gtk4DeliveryDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  Gtk4DeliveryDesktopTest() : DesktopDeliveryRig(testing::EditorProgram::gtk4()) {}
  void SetUp() override { ASSERT_EQ(start(), ""); }

  FieldChange pasteAndCheck(const std::string& text) {
    std::optional<FieldChange> change;
    writer.pasteAndCheck(text, access.fieldSnapshot(), false, [&](FieldChange c) { change = c; });
    EXPECT_TRUE(testing::waitUntil([&] { return change.has_value(); }));
    return change.value_or(FieldChange::Unreadable);
  }
};

TEST_F(Gtk4DeliveryDesktopTest, TheNestedFieldIsFoundAndADictationLandsSpacedAfterTheLastWord) {
  editor.setText("The quick brown fox");
  const auto field = access.fieldSnapshot();
  ASSERT_TRUE(field);
  EXPECT_EQ(field->value, "The quick brown fox");
  EXPECT_EQ(pasteAndCheck("jumps"), FieldChange::Landed);
  EXPECT_EQ(editor.text(), "The quick brown fox jumps");
}

TEST_F(Gtk4DeliveryDesktopTest, ASelectionIsReplacedInOneUndoableStep) {
  editor.setText("one two three");
  editor.select(4, 7);
  std::optional<DeliveryOutcome> outcome;
  writer.replaceSelection("2", false, false, [&](DeliveryOutcome o, bool) { outcome = o; });
  ASSERT_TRUE(testing::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, DeliveryOutcome::pasted(true));
  EXPECT_EQ(editor.text(), "one 2 three");
  std::optional<bool> sent;
  inserter.postEditKey(*inserter.frontmostKeys().undo, [&](bool s) { sent = s; });
  ASSERT_TRUE(testing::waitUntil([&] { return sent.has_value(); }));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "one two three"; })) << editor.text();
}

TEST_F(Gtk4DeliveryDesktopTest, APasteOntoAFocusedButtonIsNotDeliveredAndStaysOnTheClipboard) {
  editor.setText("Draft");
  editor.command("button");
  std::optional<DeliveryOutcome> outcome;
  writer.paste("lost words", access.fieldSnapshot(), true, [&](DeliveryOutcome o) { outcome = o; });
  ASSERT_TRUE(testing::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, DeliveryOutcome::copied());
  EXPECT_EQ(editor.text(), "Draft");
  testing::pumpEvents(1);  // past the clipboard restore, which the text wins over
  EXPECT_EQ(pasteboard.string(), "lost words");
}

// A dictation made while a password field has the focus, or while a prompt of the desktop is shown
// whatever window is active, never reaches it: nothing is typed and the text stays on the clipboard.
TEST_F(Gtk4DeliveryDesktopTest, APasswordFieldGetsNoDictation) {
  editor.command("password");
  ASSERT_TRUE(testing::waitUntil([&] { return inserter.target().refusal().has_value(); }));
  EXPECT_EQ(inserter.target().lastRefusal(), DeliveryTarget::Refusal::PasswordField);
  EXPECT_EQ(pasteAndCheck("my secret words"), FieldChange::Refused);
  testing::pumpEvents(1);  // a paste key would have arrived by now
  EXPECT_EQ(editor.passwordText(), "");
  EXPECT_EQ(pasteboard.string(), "my secret words");

  // Back in the text view, dictation goes in again.
  editor.command("focus");
  ASSERT_TRUE(testing::waitUntil([&] { return !inserter.target().refusal().has_value(); }));
  EXPECT_EQ(pasteAndCheck("words"), FieldChange::Landed);
}

TEST_F(Gtk4DeliveryDesktopTest, APromptShownBesideTheActiveWindowGetsNoDictation) {
  // A window of the keyring's prompter, mapped without taking the focus from the editor, as one
  // that grabs the keyboard is.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window prompt = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XClassHint hint{const_cast<char*>("gcr-prompter"), const_cast<char*>("Gcr-prompter")};
  XSetClassHint(display, prompt, &hint);
  XMapWindow(display, prompt);
  XSync(display, False);
  const auto front = frontmost.frontmost();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->pid, editor.pid());  // the window system still names the editor
  EXPECT_EQ(pasteAndCheck("not for the prompt"), FieldChange::Refused);
  EXPECT_EQ(inserter.target().lastRefusal(), DeliveryTarget::Refusal::SystemPrompt);
  EXPECT_EQ(editor.text(), "");

  XUnmapWindow(display, prompt);
  XSync(display, False);
  EXPECT_EQ(pasteAndCheck("for the editor"), FieldChange::Landed);
  XDestroyWindow(display, prompt);
  XCloseDisplay(display);
}

// This program's panel takes the keys as a popup the window manager never activates: the editor
// stays the active window, yet a paste would land in the panel.
TEST_F(Gtk4DeliveryDesktopTest, AWindowOfThisProgramWithTheKeysGetsNoDictationWhateverIsActive) {
  const auto front = frontmost.frontmost();
  ASSERT_TRUE(front);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window root = DefaultRootWindow(display);
  const Atom activeAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  const unsigned long active = front->window;
  XChangeProperty(display, root, activeAtom, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&active), 1);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window panel = XCreateWindow(display, root, 0, 0, 200, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect, &attributes);
  const long pid = ::getpid();
  XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  XMapWindow(display, panel);
  XSync(display, False);
  XSetInputFocus(display, panel, RevertToPointerRoot, CurrentTime);
  XSync(display, False);

  EXPECT_EQ(frontmost.frontmost()->pid, editor.pid());
  EXPECT_EQ(pasteAndCheck("not for our panel"), FieldChange::Refused);
  EXPECT_EQ(inserter.target().lastRefusal(), DeliveryTarget::Refusal::OwnWindow);

  XDestroyWindow(display, panel);
  XDeleteProperty(display, root, activeAtom);
  XCloseDisplay(display);
  editor.command("focus");
  testing::pumpEvents(0.3);
  EXPECT_EQ(editor.text(), "");
}

class TerminalDeliveryDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override {
    ASSERT_EQ(testing::desktopProblem(), "");
    ASSERT_TRUE(keys.isOpen());
    std::string problem;
    ASSERT_TRUE(terminal.start(problem)) << problem;
    ASSERT_TRUE(frontmost.bringToFront("XTerm"));
  }
  testing::TestTerminal terminal;
};

TEST_F(TerminalDeliveryDesktopTest, XtermGetsTheTextThroughShiftInsertAndTheDeliveryIsUnverified) {
  std::optional<FieldChange> change;
  writer.pasteAndCheck("echo dictated", access.fieldSnapshot(), false, [&](FieldChange c) { change = c; });
  ASSERT_TRUE(testing::waitUntil([&] { return change.has_value(); }));
  // xterm exposes nothing to accessibility: the text was sent, whether it arrived cannot be read.
  EXPECT_EQ(change, FieldChange::Unreadable);
  EXPECT_TRUE(testing::waitUntil([&] { return terminal.received() == "echo dictated"; }))
      << "received: " << terminal.received();
}

// The first take of a run into xterm goes in as it is; the next one, however soon, a space after
// it, once xterm has read the one before.
TEST_F(TerminalDeliveryDesktopTest, TakesIntoXtermFollowTheLastOneThere) {
  for (int take = 0; take < 2; ++take) {
    std::optional<FieldChange> change;
    writer.pasteInFocus("Hello from the mock.", false, [&](FieldChange c) { change = c; });
    ASSERT_TRUE(testing::waitUntil([&] { return change.has_value(); }, 10));
    EXPECT_EQ(change, FieldChange::Unreadable);
  }
  testing::waitUntil([&] { return terminal.received() == "Hello from the mock. Hello from the mock."; });
  EXPECT_EQ(terminal.received(), "Hello from the mock. Hello from the mock.");
}

// What xterm reads of the takes of a run, which start with nothing before them: the first keeps no
// space of its own (bash leaves a line that starts with one out of its history), the next are
// spaced from what the one before ended with.
TEST_F(TerminalDeliveryDesktopTest, EachTakeOfARunIsSpacedFromTheOneBefore) {
  struct Row {
    std::vector<std::string> takes;
    std::string read;
  };
  const Row rows[] = {
      {{" ls", "-la"}, "ls -la"},
      {{"echo (", "omega"}, "echo (omega"},
      {{"echo hi", "."}, "echo hi."},
      {{"echo hi\n", "next"}, "echo hi\rnext"},  // xterm pastes a line break as Return
  };
  for (const Row& row : rows) {
    SelectionWriter run{access, inserter};
    const std::size_t from = terminal.received().size();
    std::string expected = terminal.received() + row.read;
    for (const std::string& take : row.takes) {
      std::optional<FieldChange> change;
      run.pasteInFocus(take, false, [&](FieldChange c) { change = c; });
      ASSERT_TRUE(testing::waitUntil([&] { return change.has_value(); }, 10));
    }
    testing::waitUntil([&] { return terminal.received() == expected; });
    EXPECT_EQ(terminal.received().substr(from), row.read);
  }
}

}  // namespace
}  // namespace quillory
