/*
 * Drives the key handler against a real session opened by a fake host, and checks both whether a
 * key was used up and what it did to the session. Replies are sent by hand through the fake chat
 * streams and time moves only when the fake clock is advanced, so a test can stop in any phase it
 * needs. Closing is only counted, which lets a test go on with the same session afterwards.
 */
#include "app/command-bar/CommandBarKeys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/command-bar/CommandBarSession.h"
#include "app/command-bar/CommandBarTestSupport.h"

namespace quillory {
namespace {

using Phase = CommandBarSession::Phase;
using namespace barkeys;

// Opens a session on a selected text with the built-in actions as its menu, so each test starts in
// composing. The Qt application and the host are members declared before the session, so they are
// built before it and this reference to it is released before they go.
class CommandBarKeysTest : public ::testing::Test {
 protected:
  CommandBarKeysTest() {
    CommandBarSession::Opening opening;
    opening.target.kind = CommandBarSession::TargetKind::selection;
    opening.source = "Good morning team";
    opening.bundleIdentifier = "org.example.Editor";
    opening.appName = "Editor";
    for (const auto& [group, action] : CommandMenu::builtInActions(false)) {
      CommandMenu::Item item;
      item.id = action.id;
      item.group = group;
      item.title = action.localizedTitle();
      item.action = action;
      // Numbers the items from 1 in menu order; the size is read before the item is added, so the
      // first gets 1.
      item.shortcut = static_cast<int>(opening.menu.items.size()) + 1;
      opening.menu.items.push_back(item);
    }
    session = host.open(std::move(opening));
    context.close = [this] { ++closed; };
  }

  bool press(std::uint16_t code, bool control = false, bool shift = false, QString characters = {},
             bool editor = false) {
    return handleCommandBarKey(*session, CommandBarKey{code, control, shift, characters, editor}, context);
  }
  // Takes the session from composing through one full reply. The phase it ends in depends on the
  // reply: one that the session takes for the source again gives unchanged instead of preview.
  void toPreview(const std::string& reply = "Morning team") {
    session->runItemWithID("tidy");
    host.chats.back().stream->send(reply);
    host.chats.back().stream->finish();
  }

  // QCoreApplication keeps a reference to argc, so it must be a member that outlives app.
  int argc = 0;
  QCoreApplication app{argc, nullptr};
  testing::FakeCommandBarHost host;
  std::shared_ptr<CommandBarSession> session;
  CommandBarKeyContext context;
  int closed = 0;
};

TEST_F(CommandBarKeysTest, ComposingKeysSteerTheMenuAndRunIt) {
  EXPECT_TRUE(press(kDown));
  // The highlight starts on tidy, so one step down reaches shorter and one step back returns.
  EXPECT_EQ(session->highlightedID(), "shorter");
  EXPECT_TRUE(press(kLeft));
  EXPECT_EQ(session->highlightedID(), "tidy");
  EXPECT_FALSE(press(kDown, false, false, {}, true));  // the source editor keeps its arrows
  session->setInstruction("warm");
  EXPECT_FALSE(press(kLeft));  // the field moves its caret
  // Up and down still steer the menu with words in the field, since a one-line field has no use
  // for them.
  EXPECT_TRUE(press(kUp));
  EXPECT_FALSE(press(kR));  // a plain letter is typing
  EXPECT_TRUE(press(kR, true));  // Ctrl+R in composing is swallowed
  // None of the keys so far may have started a request; the single chat counted below comes from
  // Shift+Return.
  EXPECT_TRUE(host.chats.empty());
  EXPECT_FALSE(press(kReturn, false, false, {}, true));  // a line break in the source editor
  EXPECT_TRUE(press(kReturn, false, true));  // Shift+Return: the typed words as they are
  ASSERT_EQ(host.chats.size(), 1u);
  EXPECT_EQ(host.chats[0].user, commandtext::envelope("Good morning team", "warm"));
}

TEST_F(CommandBarKeysTest, DigitShortcutsRunByCharacterOrKeyCode) {
  EXPECT_EQ(commandBarShortcutDigit({20, true, false, "3"}), 3);
  // Without characters the key code decides: 20 stands for 3. Code 29 and code 0 are not in the
  // table, so they give none.
  EXPECT_EQ(commandBarShortcutDigit({20, true, false, ""}), 3);
  EXPECT_EQ(commandBarShortcutDigit({29, true, false, "0"}), std::nullopt);
  EXPECT_EQ(commandBarShortcutDigit({0, true, false, "a"}), std::nullopt);
  EXPECT_TRUE(press(20, true));
  // Digit 3 runs the third built-in action, and running it moves the highlight there too.
  EXPECT_EQ(session->highlightedID(), "summarize");
  EXPECT_EQ(host.chats.size(), 1u);
  // The digit row's key codes, for layouts whose digits need Shift.
  const std::pair<std::uint16_t, int> codes[] = {{18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5},
                                                 {22, 6}, {26, 7}, {28, 8}, {25, 9}};
  for (const auto& [code, digit] : codes) EXPECT_EQ(commandBarShortcutDigit({code, true, false, ""}), digit) << code;
}

TEST_F(CommandBarKeysTest, TheHeldShortcutAndCopyNeedTheirConditions) {
  // The held shortcut's own key is swallowed while it is held or while listening, else it is a key.
  context.holdKeyCode = 49;
  // With neither holding nor listening, the key falls through to the end and is passed on.
  EXPECT_FALSE(press(49));
  context.holding = true;
  EXPECT_TRUE(press(49));
  // Swallowing the key must leave the phase alone.
  EXPECT_EQ(session->phase(), Phase::composing);
  context.holding = false;

  // Copying takes Control and a result.
  EXPECT_FALSE(press(kC, true));
  toPreview();
  EXPECT_FALSE(press(kC));
  EXPECT_EQ(session->phase(), Phase::preview);
  EXPECT_TRUE(press(kC, true));
  EXPECT_EQ(session->phase(), Phase::delivered);
}

TEST_F(CommandBarKeysTest, ResultKeysDeliverCopyRetryAndEdit) {
  toPreview();
  EXPECT_TRUE(press(kC, true));
  EXPECT_EQ(session->phase(), Phase::delivered);
  EXPECT_EQ(host.clipboard, "Morning team");
  EXPECT_TRUE(press(kReturn));  // Return in delivered closes
  EXPECT_EQ(closed, 1);

  // A delivered session has no result keys left to test, so a fresh one is opened with the same
  // menu.
  session = host.open({CommandBarSession::Target{CommandBarSession::TargetKind::selection, {}}, "Good morning team",
                       "org.example.Editor", "Editor", session->menu()});
  toPreview();
  EXPECT_TRUE(press(kReturn, true));  // Ctrl+Return: below the selection
  // Delivery waits on the scheduler, so nothing is written until the clock moves.
  host.clock.advance(Seconds(0.1));
  ASSERT_FALSE(host.writes.empty());
  EXPECT_EQ(host.writes.back().how, "writeBelow");

  session = host.open({CommandBarSession::Target{CommandBarSession::TargetKind::selection, {}}, "Good morning team",
                       "org.example.Editor", "Editor", session->menu()});
  // Differs from the source only in its capital letter, which the session still counts as
  // unchanged.
  toPreview("good morning team");  // unchanged
  ASSERT_EQ(session->phase(), Phase::unchanged);
  EXPECT_TRUE(press(kReturn));  // retries
  EXPECT_EQ(session->phase(), Phase::generating);
  EXPECT_TRUE(press(kReturn));  // swallowed while generating
  // There is no result to edit yet, so Tab is left to the focus handling.
  EXPECT_FALSE(press(kTab));
  // While generating, Escape closes the bar at once; only listening and the combine panel take it
  // first.
  EXPECT_TRUE(press(kEscape));
  EXPECT_EQ(closed, 2);
  // Ending the stream with a message puts the session in failed, where Tab goes back to editing.
  host.chats.back().stream->finish("Bad gateway");
  EXPECT_TRUE(press(kTab));
  EXPECT_EQ(session->phase(), Phase::composing);
}

TEST_F(CommandBarKeysTest, EscapeLeavesListeningAndTheCombinePanelBeforeClosing) {
  EXPECT_TRUE(press(kK, true));
  EXPECT_TRUE(session->combining());
  EXPECT_TRUE(press(kRight));
  // Row 0 is the length, so the right arrow changes that.
  EXPECT_EQ(session->combo().length, CommandCombo::Length::longer);
  EXPECT_TRUE(press(kUp));
  // Up from row 0 wraps to the last of the four rows.
  EXPECT_EQ(session->comboRow(), 3);
  EXPECT_TRUE(press(kEscape));
  EXPECT_FALSE(session->combining());
  EXPECT_EQ(closed, 0);

  session->startListening();
  context.holdKeyCode = 49;
  EXPECT_TRUE(press(49));  // repeats of the held shortcut never reach the fields
  EXPECT_TRUE(press(kC));  // nothing but Return and Escape while listening
  EXPECT_TRUE(press(kEscape));
  EXPECT_EQ(session->phase(), Phase::composing);
  EXPECT_EQ(closed, 0);
  // The first Escape only left listening; back in composing with no panel open, the next one
  // closes.
  EXPECT_TRUE(press(kEscape));
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace quillory
