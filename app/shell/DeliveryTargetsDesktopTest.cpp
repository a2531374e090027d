// Delivery into applications of other toolkits than ours, on the desktop harness: a GTK 4 editor
// and xterm, each driven through the keyboard as a user's paste would be.
#include <gtest/gtest.h>

#include "app/shell/DesktopDeliveryRig.h"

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

}  // namespace
}  // namespace quillory
