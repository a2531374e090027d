/*
 * Checks the texts the command bar shows by driving a session against a fake host and comparing
 * the strings that come out. The fixture opens a session with a single menu entry; a test then
 * types, runs requests and plays the model's reply by hand through the last recorded chat stream,
 * which moves the session on to the phase whose texts are checked. Sessions of one test share the
 * host, and its settings can be changed between two checks to see the texts follow. Delivery
 * notices and menu columns need no session and are built from plain values.
 */
#include "app/command-bar/CommandBarPresentation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/command-bar/CommandBarTestSupport.h"

namespace quillory::commandbar {
namespace {

using Kind = CommandBarSession::TargetKind;

class CommandBarPresentationTest : public ::testing::Test {
 protected:
  // The target carries no insertion, also for a last dictation, which is enough as long as no test
  // delivers by replacing one. The action is a built-in one but the title is the fixture's own, so
  // a hint reading "Fix it up" proves that the menu's title is shown.
  std::shared_ptr<CommandBarSession> open(Kind kind, std::string source) {
    CommandMenu menu;
    CommandMenu::Item tidy;
    tidy.id = "tidy";
    tidy.title = "Fix it up";
    tidy.detail = "Fixes it.";
    tidy.action = TextAction::builtIns().front();
    menu.items = {tidy};
    return host.open({CommandBarSession::Target{kind, {}}, std::move(source), "org.example.Editor", "Editor", menu});
  }
  // QCoreApplication keeps a reference to the count it is given, so argc has to be a member
  // declared before app: members are built in this order and destroyed in reverse.
  int argc = 0;
  QCoreApplication app{argc, nullptr};
  testing::FakeCommandBarHost host;
};

TEST_F(CommandBarPresentationTest, HeaderNamesTheTextAndItsFirstLine) {
  EXPECT_EQ(sourceLabel(*open(Kind::typed, "")), "Text · Editor");
  EXPECT_EQ(quotedLine(*open(Kind::typed, "x")), std::nullopt);
  // The two empty lines are skipped, the leading blanks of the quoted line stay, and the count
  // covers the whole source: "first", "line" and "second" make 3 words.
  auto session = open(Kind::lastDictation, "\n\n  first line\nsecond");
  EXPECT_EQ(sourceLabel(*session), "Last dictation · 3 words · Editor");
  EXPECT_EQ(quotedLine(*session), "  first line");
  // A selection of line breaks alone gives an empty quote, not a missing one; a missing quote is
  // what typed text gives.
  EXPECT_EQ(quotedLine(*open(Kind::selection, "\n\n")), "");
  // Every line break ends the line: carriage returns, form feeds and the Unicode separators too.
  for (const char* text : {"first\r\nsecond", "first\rsecond", "first\fsecond", "first\vsecond",
                           "first\u2028second", "first\u2029second", "first\u0085second"}) {
    EXPECT_EQ(quotedLine(*open(Kind::selection, text)), "first") << text;
  }
  EXPECT_EQ(sourceLabel(*open(Kind::selection, "   ")), "Selection · 0 words · Editor");
  EXPECT_EQ(sourceLabel(*open(Kind::selection, "word")), "Selection · 1 word · Editor");
}

TEST_F(CommandBarPresentationTest, FooterHintsFollowThePhase) {
  auto session = open(Kind::typed, "some text");
  EXPECT_EQ(keyHints(*session), (std::vector<KeyHint>{{"↵", "Fix it up"}, {"esc", "Close"}}));
  session->setInstruction("make it so");
  EXPECT_EQ(keyHints(*session).front(), (KeyHint{"↵", "Run instruction"}));
  // No entry has this id, so nothing is highlighted and the footer falls back to the hints of the
  // composing phase.
  session->setHighlightedID("none");
  EXPECT_EQ(keyHints(*session),
            (std::vector<KeyHint>{{"↵", "Run"}, {"⇧↵", "Run as typed"}, {"esc", "Close"}}));
  session->setCombining(true);
  EXPECT_EQ(keyHints(*session).back(), (KeyHint{"esc", "Back"}));
  session->setCombining(false);
  session->runInstruction();
  EXPECT_EQ(keyHints(*session).front(), (KeyHint{"", "Working…"}));
  host.chats.back().stream->send("Some other text");
  host.chats.back().stream->finish();
  EXPECT_EQ(keyHints(*session).front(), (KeyHint{"↵", "Insert"}));  // typed text is inserted
  EXPECT_EQ(wordCounts(*session), "2 → 3 words");
  session->copyResult();
  EXPECT_TRUE(keyHints(*session).empty());
}

TEST_F(CommandBarPresentationTest, NoticesTellOutcomesAndOfferTheStrongerModel) {
  auto session = open(Kind::selection, "Good morning");
  session->runItemWithID("tidy");
  host.chats.back().stream->send("good morning");
  host.chats.back().stream->finish();
  bool retry = false;
  EXPECT_EQ(unchangedNotice(*session, retry).message,
            "gpt-4.1-mini returned your text as it was. Try a more specific instruction, or run it again on gpt-4.1.");
  EXPECT_TRUE(retry);
  // The run is over, yet the offer goes as soon as both models are the same: it is worked out when
  // the notice is asked for, not stored with the request.
  host.strongerModel = host.model;
  EXPECT_EQ(unchangedNotice(*session, retry).message,
            "gpt-4.1-mini returned your text as it was. Try a more specific instruction.");
  EXPECT_FALSE(retry);

  EXPECT_EQ(deliveredNotice(DeliveryOutcome::pasted(false), "Editor").symbol, "arrow.turn.down.right");
  EXPECT_EQ(deliveredNotice(DeliveryOutcome::replaced(), "Editor").title, "Changed in Editor");
  // The confirmation names as many presses of the undo key as the application needs.
  EXPECT_EQ(deliveredNotice(DeliveryOutcome::pasted(true), "Editor").message,
            "Checked: the new text is there. Ctrl+Z in Editor undoes it; the original is kept in your notes.");
  EXPECT_EQ(deliveredNotice(DeliveryOutcome::replaced(1), "Editor").message,
            deliveredNotice(DeliveryOutcome::pasted(true), "Editor").message);
  EXPECT_EQ(deliveredNotice(DeliveryOutcome::replaced(2), "Editor").message,
            "Checked: the new text is there. Press Ctrl+Z twice in Editor to undo it; the original is kept in your "
            "notes.");
  const auto copied = deliveredNotice(DeliveryOutcome::copied(), "Editor");
  EXPECT_EQ(copied.tint, "amber");
  // A copy went into no application, so the message must not name one.
  EXPECT_EQ(copied.message.find("Editor"), std::string::npos);
  EXPECT_EQ(deliveredNotice(DeliveryOutcome::pasted(true), "").title, "Pasted into ");
}

TEST_F(CommandBarPresentationTest, TheResultScrollsPastSevenHundredCharactersWithItsSource) {
  // The limit counts both texts together: 350 + 350 = 700 characters still fit, 350 + 351 = 701
  // scroll.
  for (const auto& [resultLength, scrolls] : {std::pair{350, false}, {351, true}}) {
    auto session = open(Kind::selection, std::string(350, 'a'));
    session->runItemWithID("tidy");
    host.chats.back().stream->send(std::string(static_cast<std::size_t>(resultLength), 'b'));
    host.chats.back().stream->finish();
    EXPECT_EQ(resultScrolls(*session), scrolls) << resultLength;
  }
}

TEST_F(CommandBarPresentationTest, MenuRowsAndSections) {
  CommandMenu::Item free;
  free.group = CommandMenu::Group::instruction;
  free.title = "warmer";
  EXPECT_EQ(rowTitle(free), "Run “warmer” as an instruction");
  EXPECT_EQ(rowKeys(free), "⇧↵");
  // A digit shortcut takes precedence over the key text of the free entry.
  free.shortcut = 4;
  EXPECT_EQ(rowKeys(free), "Ctrl+4");
  CommandMenu::Item combine;
  combine.group = CommandMenu::Group::combine;
  EXPECT_EQ(rowKeys(combine), "Ctrl+K");

  CommandMenu menu;
  for (auto group : {CommandMenu::Group::clean, CommandMenu::Group::language, CommandMenu::Group::combine}) {
    CommandMenu::Item item;
    item.group = group;
    menu.items.push_back(item);
  }
  const auto columns = menuColumns(menu);
  ASSERT_EQ(columns.size(), 3u);
  ASSERT_EQ(columns[0].size(), 1u);  // no "Format" without entries
  EXPECT_EQ(columns[0][0].title, "CLEAN UP");
  // The combine entry gets no section of its own but closes the language section; without recent
  // requests the bottom part stays empty.
  ASSERT_EQ(columns[1].size(), 1u);
  EXPECT_EQ(columns[1][0].title, "LANGUAGE");
  EXPECT_EQ(columns[1][0].items.back().group, CommandMenu::Group::combine);
  EXPECT_TRUE(columns[2].empty());
}

}  // namespace
}  // namespace quillory::commandbar
