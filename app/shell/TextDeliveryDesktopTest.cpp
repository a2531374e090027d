// Delivery into a real application (the test editor) on the desktop harness.
#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThread>

#include "app/shell/DesktopDeliveryRig.h"
#include "app/shell/HotKeyController.h"
#include "platform/input/KeyCodes.h"

namespace quillory {
namespace {

class TextDeliveryDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  void SetUp() override { ASSERT_EQ(start(), ""); }
};

TEST_F(TextDeliveryDesktopTest, HotKeyPressedOnceFiresOnce) {
  HotKeyController hotKey(keys, scheduler, 1);
  int fired = 0;
  hotKey.action = [&] { ++fired; };
  hotKey.registerShortcut(keys::Option, keys::kSpace);
  ASSERT_TRUE(hotKey.isRegistered());
  editor.setText("");
  ASSERT_TRUE(keys.postKey(keys::kSpace, keys::Option));
  EXPECT_TRUE(testing::waitUntil([&] { return fired > 0; }));
  testing::pumpEvents(0.3);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(editor.text(), "");  // the grabbed key never reached the editor
  hotKey.unregister();
}

TEST_F(TextDeliveryDesktopTest, PasteLandsIsVerifiedAndTheClipboardComesBack) {
  editor.setText("Hello ");
  auto* mime = new QMimeData;
  mime->setText("earlier clipboard");
  mime->setHtml("<i>earlier clipboard</i>");
  QGuiApplication::clipboard()->setMimeData(mime);
  testing::pumpEvents(0.1);

  const auto before = access.fieldSnapshot();
  ASSERT_TRUE(before && before->value);
  const auto fetches = pasteboard.fetchCount();
  std::optional<DeliveryOutcome> outcome;
  writer.paste("dictated words", before, true, [&](DeliveryOutcome o) { outcome = o; });
  ASSERT_TRUE(testing::waitUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome, DeliveryOutcome::pasted(true));
  EXPECT_EQ(editor.text(), "Hello dictated words");
  // The editor fetched the text from us; our own reads of it are no fetch.
  const auto fetched = pasteboard.fetchCount();
  EXPECT_GT(fetched, fetches);
  EXPECT_TRUE(pasteboard.string().has_value());
  EXPECT_FALSE(pasteboard.snapshot().empty());
  EXPECT_EQ(pasteboard.fetchCount(), fetched);

  // 0.6 s after the paste, the earlier clipboard is back with its types.
  EXPECT_TRUE(testing::waitUntil([&] { return pasteboard.string() == "earlier clipboard"; }, 3));
  const QMimeData* now = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->hasHtml());
}

// The Qt editor fetches the pasted text from us while it handles the paste key, and answers no
// accessibility call until it has it. With the main thread busy right after the key (the program
// shows its status pill then), the editor's request and the read-back's first poll fall due
// together: the poll waits for the fetch, never the editor for us.
TEST_F(TextDeliveryDesktopTest, APasteIsReadBackOnceTheEditorFetchedIt) {
  editor.setText("Hello ");
  const auto before = access.fieldSnapshot();
  ASSERT_TRUE(before && before->value);
  std::optional<DeliveryOutcome> outcome;
  writer.paste("dictated words", before, false, [&](DeliveryOutcome o) { outcome = o; });
  QThread::msleep(150);
  ASSERT_TRUE(testing::waitUntil([&] { return outcome.has_value(); }, 10));
  EXPECT_EQ(outcome, DeliveryOutcome::pasted(true));
  EXPECT_EQ(editor.text(), "Hello dictated words");
}

// Pasted over, the selection comes back with one press of the undo key, as the command bar's
// confirmation tells.
TEST_F(TextDeliveryDesktopTest, ASelectionIsReplacedInOneUndoableStep) {
  editor.setText("one two three");
  editor.select(4, 7);
  std::optional<std::pair<DeliveryOutcome, bool>> result;
  writer.replaceSelection("2", false, false, [&](DeliveryOutcome o, bool ignored) { result = {o, ignored}; });
  ASSERT_TRUE(testing::waitUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->first, DeliveryOutcome::pasted(true));
  EXPECT_FALSE(result->second);
  EXPECT_EQ(editor.text(), "one 2 three");
  std::optional<bool> sent;
  inserter.postEditKey(*inserter.frontmostKeys().undo, [&](bool s) { sent = s; });
  ASSERT_TRUE(testing::waitUntil([&] { return sent.has_value(); }));
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "one two three"; })) << editor.text();
}

TEST_F(TextDeliveryDesktopTest, UndoRemovesTheInsertion) {
  editor.setText("Keep this. ");
  std::optional<Insertion> insertion;
  inserter.paste("remove me", frontmostId(), false, [&](Insertion i) { insertion = i; });
  ASSERT_TRUE(testing::waitUntil([&] { return editor.text() == "Keep this. remove me"; }));
  ASSERT_TRUE(insertion);
  std::optional<bool> undone;
  inserter.undoInsertion(*insertion, [&](bool b) { undone = b; });
  ASSERT_TRUE(testing::waitUntil([&] { return undone.has_value(); }));
  EXPECT_TRUE(*undone);
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Keep this. "; }));
}

TEST_F(TextDeliveryDesktopTest, ReplacingTheLastInsertionInPlace) {
  editor.setText("Note: ");
  std::optional<Insertion> insertion;
  inserter.paste("first try", frontmostId(), false, [&](Insertion i) { insertion = i; });
  ASSERT_TRUE(testing::waitUntil([&] { return editor.text() == "Note: first try"; }));
  std::optional<std::optional<Insertion>> replaced;
  inserter.replaceInsertion(*insertion, "better", false, [&](auto r) { replaced = r; });
  ASSERT_TRUE(testing::waitUntil([&] { return replaced.has_value(); }));
  ASSERT_TRUE(*replaced);
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Note: better"; }));
  // One press of the editor's undo key gives the first try back.
  std::optional<bool> undone;
  inserter.undoInsertion(**replaced, [&](bool b) { undone = b; });
  ASSERT_TRUE(testing::waitUntil([&] { return undone.has_value(); }));
  EXPECT_EQ((*replaced)->undoSteps, 1);
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "Note: first try"; }));
}

// A take put in mid-line, then rewritten: the rewrite goes over the take's words and keeps the
// spaces the take got from the words around it.
TEST_F(TextDeliveryDesktopTest, ARewriteOfATakeMidLineKeepsItsSpaces) {
  editor.setText("friday afternoon");
  editor.select(7, 7);
  std::optional<FieldChange> change;
  writer.pasteInFocus("Hello.", false, [&](FieldChange c) { change = c; });
  ASSERT_TRUE(testing::waitUntil([&] { return change.has_value(); }, 10));
  ASSERT_TRUE(testing::waitUntil([&] { return editor.text() == "friday Hello. afternoon"; })) << editor.text();
  std::optional<std::optional<Insertion>> replaced;
  inserter.replaceInsertion(Insertion{"Hello.", frontmostId(), scheduler.wallNow()}, "Hi.", false, [&](auto r) { replaced = r; });
  ASSERT_TRUE(testing::waitUntil([&] { return replaced.has_value(); }));
  ASSERT_TRUE(*replaced);
  EXPECT_TRUE(testing::waitUntil([&] { return editor.text() == "friday Hi. afternoon"; })) << editor.text();
}

// KWrite marks the panes around its text view focused too, and the first of them comes ahead of the
// view in the tree. A program started after the field took the focus (so it heard no focus event)
// still reads the text before the caret there: the first dictation is spaced from the word before
// it, and one after a space gets none, whatever was pasted last.
class NestedFieldDeliveryDesktopTest : public ::testing::Test, public testing::DesktopDeliveryRig {
 protected:
  explicit NestedFieldDeliveryDesktopTest(testing::EditorProgram program) : DesktopDeliveryRig(std::move(program)) {}
  void SetUp() override { ASSERT_EQ(start(), ""); }
  std::optional<FieldChange> dictate(const std::string& text) {
    std::optional<FieldChange> change;
    writer.pasteInFocus(text, false, [&](FieldChange c) { change = c; });
    EXPECT_TRUE(testing::waitUntil([&] { return change.has_value(); }, 10));
    return change;
  }
};

class KWriteLikeDeliveryDesktopTest : public NestedFieldDeliveryDesktopTest {
 protected:
  KWriteLikeDeliveryDesktopTest() : NestedFieldDeliveryDesktopTest(testing::EditorProgram::kwriteLike()) {}
};

TEST_F(KWriteLikeDeliveryDesktopTest, ADictationIsSpacedByTheTextBeforeTheCaret) {
  editor.setText("hello there");
  EXPECT_EQ(dictate("where there is"), FieldChange::Landed);
  EXPECT_EQ(editor.text(), "hello there where there is");
  editor.setText("friday ");
  EXPECT_EQ(dictate("essentially"), FieldChange::Landed);
  EXPECT_EQ(editor.text(), "friday essentially");
}

// FocusWriter marks its document's page tab focused, ahead of the text view and with no focused
// container above either: the search goes on past the tab to the focused element with text.
class FocusWriterLikeDeliveryDesktopTest : public NestedFieldDeliveryDesktopTest {
 protected:
  FocusWriterLikeDeliveryDesktopTest() : NestedFieldDeliveryDesktopTest(testing::EditorProgram::focusWriterLike()) {}
};

TEST_F(FocusWriterLikeDeliveryDesktopTest, TheFirstDictationMidLineIsSpacedByTheTextAroundTheCaret) {
  editor.setText("friday afternoon");
  editor.select(7, 7);
  EXPECT_EQ(dictate("essentially"), FieldChange::Landed);
  EXPECT_EQ(editor.text(), "friday essentially afternoon");
}

}  // namespace
}  // namespace quillory

int main(int argc, char** argv) { return quillory::testing::runDesktopTests<QApplication>(argc, argv); }
