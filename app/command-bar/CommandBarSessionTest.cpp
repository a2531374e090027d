/*
 * Checks which phase a CommandBarSession ends up in, which chat request each command sends, and
 * where the finished text is put. The tests press the session's buttons, so to speak, and read the
 * effects off a FakeCommandBarHost, which records chats, writes, notes, transcriptions and the
 * clipboard. A reply arrives when a test feeds it into the recorded stream, time passes when it
 * advances the fake clock, and speech is understood when it calls the pending transcription. A
 * request therefore has to be running before it can be answered. Sessions opened within one test
 * share that host, so its lists keep growing until the test clears them.
 */
#include "app/command-bar/CommandBarSession.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "app/command-bar/CommandBarTestSupport.h"

namespace quillory {
namespace {

using Phase = CommandBarSession::Phase;
using Placement = CommandBarSession::Placement;
using Group = CommandMenu::Group;
using testing::FakeCommandBarHost;

// Searches by id and throws for an unknown one, so a mistyped id stops the test with its name
// instead of comparing against an empty action. The reference points into the list that builtIns()
// hands out, so that list has to outlive the call.
const TextAction& builtIn(const std::string& id) {
  for (const auto& action : TextAction::builtIns()) {
    if (action.id == id) return action;
  }
  throw std::runtime_error("no built-in " + id);
}

// Takes title and action from the same built-in, so tests can compare a request or a label with
// builtIn(id) directly. An empty shortcut leaves the entry without a digit.
CommandMenu::Item actionItem(const std::string& id, Group group, std::optional<int> shortcut) {
  CommandMenu::Item item;
  item.id = id;
  item.group = group;
  item.title = builtIn(id).localizedTitle();
  item.action = builtIn(id);
  item.shortcut = shortcut;
  return item;
}

// The order of the entries is part of the expectations: "tidy" comes first and is the default
// highlight, "shorter" is second, and the recent request comes last, where moving up from the
// first entry wraps to. The combine entry has neither action nor instruction, and the recent one
// carries only an instruction.
CommandMenu sampleMenu() {
  CommandMenu menu;
  CommandMenu::Item combine;
  combine.id = "combine";
  combine.group = Group::combine;
  combine.title = "Combine changes…";
  CommandMenu::Item recent;
  recent.id = "recent-make it warmer";
  recent.group = Group::recent;
  recent.title = "make it warmer";
  recent.instruction = "make it warmer";
  menu.items = {actionItem("tidy", Group::clean, 1), actionItem("shorter", Group::clean, 2),
                actionItem("formal", Group::tone, 3), combine, actionItem("translate", Group::language, 9), recent};
  return menu;
}

class CommandBarSessionTest : public ::testing::Test {
 protected:
  // The defaults give a selection of three words in an application with a known bundle identifier.
  // Passing std::nullopt for the bundle stands for text without a known application, which changes
  // how delivery ends.
  std::shared_ptr<CommandBarSession> open(CommandBarSession::TargetKind kind = CommandBarSession::TargetKind::selection,
                                          std::string source = "Good morning team",
                                          std::optional<std::string> bundle = "org.example.Editor") {
    CommandBarSession::Opening opening;
    opening.target.kind = kind;
    // Has to come before the moves below, because the insertion copies source and bundle, which
    // are left in an unspecified state once moved from.
    if (kind == CommandBarSession::TargetKind::lastDictation) {
      opening.target.insertion = Insertion{source, bundle, host.clock.wallNow()};
    }
    opening.source = std::move(source);
    opening.bundleIdentifier = std::move(bundle);
    opening.appName = "Editor";
    opening.menu = sampleMenu();
    return host.open(std::move(opening));
  }
  // Runs the typed instruction and answers it with `reply`, streamed in two pieces.
  void answer(CommandBarSession& session, const std::string& reply) {
    // Starts no request itself: it answers the newest chat on the host, so one must have been
    // recorded, as back() on an empty list is undefined. Each piece holds the whole text so far,
    // not just the new part: "Hi team" is sent as "Hi " and then as "Hi team".
    auto& stream = *host.chats.back().stream;
    stream.send(reply.substr(0, reply.size() / 2));
    stream.send(reply);
    stream.finish();
  }

  // QCoreApplication keeps a reference to argc, so the counter is a member declared before the
  // application and outlives it. Members are destroyed in reverse order, so the host goes before
  // both.
  int argc = 0;
  QCoreApplication app{argc, nullptr};
  FakeCommandBarHost host;
};

TEST_F(CommandBarSessionTest, NewSessionStartsComposingOnTheDefaultHighlight) {
  auto session = open();
  EXPECT_EQ(session->phase(), Phase::composing);
  EXPECT_EQ(session->highlightedID(), "tidy");
  EXPECT_TRUE(session->showChanges());
  EXPECT_EQ(session->translateLanguage(), "English");
  EXPECT_TRUE(session->combo().isNeutral());
  EXPECT_EQ(session->modelName(), "gpt-4.1-mini");
  EXPECT_FALSE(session->request());
}

TEST_F(CommandBarSessionTest, HighlightFollowsTypingOnlyWhileComposingWithoutTheCombinePanel) {
  auto session = open();
  // Typing filters the list, and the highlight moves to the match, here "formal".
  session->setInstruction("form");
  EXPECT_EQ(session->highlightedID(), "formal");
  // With the combine panel open the typed text belongs to the combined edit, so "short" must not
  // move the highlight from "formal" to "shorter".
  session->setCombining(true);
  session->setInstruction("short");
  EXPECT_EQ(session->highlightedID(), "formal");
  session->setCombining(false);
  session->setInstruction("");
  EXPECT_EQ(session->highlightedID(), "tidy");
  // Nor in a preview.
  session->setInstruction("make it short");
  session->runInstruction();
  answer(*session, "Morning team");
  ASSERT_EQ(session->phase(), Phase::preview);
  // Remembered rather than spelled out, since the check is only that typing in a preview leaves
  // the highlight where it was.
  const auto highlighted = session->highlightedID();
  session->setInstruction("form");
  EXPECT_EQ(session->highlightedID(), highlighted);
  // Back to composing with an empty field, which puts the highlight on the first entry again and
  // gives the wrapping steps below the full list to move through.
  session->edit();
  session->setInstruction("");

  // Wrapping both ways through the visible list; an unknown highlight counts as the first entry.
  session->moveHighlight(-1);
  EXPECT_EQ(session->highlightedID(), "recent-make it warmer");
  session->moveHighlight(1);
  EXPECT_EQ(session->highlightedID(), "tidy");
  // The id matches no entry, so the move counts from index 0, and one step down lands on index 1,
  // "shorter".
  session->setHighlightedID("gone");
  session->moveHighlight(1);
  EXPECT_EQ(session->highlightedID(), "shorter");
}

TEST_F(CommandBarSessionTest, ShortcutRunsTheFirstEntryWithTheDigitEvenWhenFilteredOut) {
  auto session = open();
  // Narrows the visible list to something other than "formal", whose digit is pressed next. The
  // digit is looked up in the whole menu, not in what is visible.
  session->setInstruction("tidy");
  session->runShortcut(3);
  EXPECT_EQ(session->highlightedID(), "formal");
  ASSERT_EQ(host.chats.size(), 1u);
  // A built-in action sends its own instruction as the system prompt and only the tagged text as
  // the user message. A typed instruction instead travels in the user message, inside the
  // envelope.
  EXPECT_EQ(host.chats[0].system, builtIn("formal").instruction);
  EXPECT_EQ(host.chats[0].user, "<text>\nGood morning team\n</text>");
  // Outside composing nothing runs, nor while the combine panel is open.
  session->runShortcut(1);
  EXPECT_EQ(host.chats.size(), 1u);
  // Returns to composing first, so that the open combine panel is the only thing left that can
  // refuse the digit.
  session->edit();
  session->setCombining(true);
  session->runShortcut(1);
  EXPECT_EQ(host.chats.size(), 1u);
  EXPECT_EQ(session->highlightedID(), "formal");
}

TEST_F(CommandBarSessionTest, TypedInstructionStreamsIntoTheResultAndEndsInPreview) {
  auto session = open();
  std::vector<std::string> seen;
  // Records the result at every change signal, so the test can look for a state that existed only
  // while the reply was streaming in.
  QObject::connect(session.get(), &CommandBarSession::changed, [&] { seen.push_back(session->result()); });
  session->setInstruction("  make it warmer ");
  session->submit();  // the free entry is highlighted and runs the instruction
  ASSERT_EQ(host.chats.size(), 1u);
  EXPECT_EQ(session->phase(), Phase::generating);
  EXPECT_EQ(host.chats[0].user, commandtext::envelope("Good morning team", "make it warmer"));
  EXPECT_NE(host.chats[0].system.find("You are a precise text editor."), std::string::npos);
  // The reply has 23 characters, so the first piece is its first 11. The opening fence and its
  // line break take 4 of them, which leaves "Hello d" once the fence is removed. The closing fence
  // goes the same way when the full reply arrives.
  answer(*session, "```\nHello dear team\n```");
  EXPECT_EQ(session->result(), "Hello dear team");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Hello d"), seen.end());  // each piece shown at once, cleaned
  EXPECT_EQ(session->phase(), Phase::preview);
  EXPECT_EQ(session->instruction(), "make it warmer");
  EXPECT_EQ(session->sourceWords(), 3);
  // A typed instruction is remembered in its trimmed form, without the spaces around it.
  EXPECT_EQ(host.recentRequests, std::vector<std::string>{"make it warmer"});
}

TEST_F(CommandBarSessionTest, RequestsAreRefusedWithoutTextOrInTheCloud) {
  // A source of nothing but white space counts as no text. Both reasons for refusal hold at once
  // here, which fixes the order in which they are checked.
  auto session = open(CommandBarSession::TargetKind::typed, " \n ");
  host.onDeviceOnly = true;
  session->setInstruction("fix");
  session->runInstruction();
  EXPECT_EQ(session->phase(), Phase::failed);
  EXPECT_EQ(session->message(), "Paste or type the text to change first.");  // the empty text wins
  EXPECT_FALSE(session->request());

  // With real text in place only the processing setting is left to refuse the request, so the
  // message changes. Neither refusal may reach the host as a chat.
  session->setSource("some text");
  session->runInstruction();
  EXPECT_EQ(session->message(), "Rewrites need a cloud model, and processing is set to On device.");
  EXPECT_TRUE(host.chats.empty());
}

TEST_F(CommandBarSessionTest, RequestEndsUnchangedOrFailed) {
  auto session = open();
  session->runItemWithID("tidy");
  // Differs from the source only in letter case and white space, which counts as unchanged rather
  // than as a rewrite to preview.
  answer(*session, "good  MORNING team\n");
  EXPECT_EQ(session->phase(), Phase::unchanged);
  EXPECT_EQ(host.actionUses, std::vector<std::string>{"tidy"});

  session->retry();
  host.chats.back().stream->send("Good");
  host.chats.back().stream->finish("The service is unavailable.");
  EXPECT_EQ(session->phase(), Phase::failed);
  EXPECT_EQ(session->message(), "The service is unavailable.");
  EXPECT_EQ(session->result(), "Good");  // what had arrived stays
}

TEST_F(CommandBarSessionTest, ANewRequestOrEditCancelsTheRunningOneWhichNeverWritesAgain) {
  auto session = open();
  session->runItemWithID("tidy");
  // Keeps hold of the first stream, because the next request adds a chat and back() then refers to
  // that one.
  auto first = host.chats.back().stream;
  session->runItemWithID("shorter");
  EXPECT_TRUE(first->cancelled);
  EXPECT_EQ(session->result(), "");
  EXPECT_EQ(session->phase(), Phase::generating);

  session->edit();
  ASSERT_FALSE(host.chats.empty());
  EXPECT_TRUE(host.chats.back().stream->cancelled);
  EXPECT_EQ(session->phase(), Phase::composing);
  // Going back to the field asks for the focus once; starting the two requests did not.
  EXPECT_EQ(session->focusToken(), 1);
}

TEST_F(CommandBarSessionTest, TranslateRefineAndRetryPickTheirRequests) {
  auto session = open();
  session->setTranslateLanguage("German");
  session->runItemWithID("translate");
  ASSERT_FALSE(host.chats.empty());
  // The run of spaces belongs to the expected prompt text, so the search fails if the spacing is
  // changed in only one of the two places.
  EXPECT_NE(host.chats.back().system.find("into German. Keep the meaning,             tone"), std::string::npos);
  EXPECT_EQ(session->requestLabel(), "Translate to German");
  answer(*session, "Guten Morgen Team");

  session->refineWith("shorter");
  // Refining works on the current result, so the German text is sent and not the English source. A
  // retry, below, goes back to the source.
  EXPECT_EQ(host.chats.back().user, "<text>\nGuten Morgen Team\n</text>");
  EXPECT_EQ(session->sourceWords(), 3);  // still the source's
  answer(*session, "Morgen Team");

  // The first retry moves to the stronger model; the second goes back; both rewrite the source.
  session->retry();
  EXPECT_EQ(host.chats.back().target.model, "gpt-4.1");
  EXPECT_EQ(host.chats.back().user, "<text>\nGood morning team\n</text>");
  answer(*session, "Morning");
  session->retry();
  EXPECT_EQ(host.chats.back().target.model, "gpt-4.1-mini");
  answer(*session, "Morning");

  session->setUseStronger(true);
  session->retry();
  EXPECT_EQ(host.chats.back().target.model, "gpt-4.1");

  // Refining needs a preview with a result: neither a generating request with nothing yet nor
  // one whose text is still streaming in is refined.
  const auto chats = host.chats.size();
  // The retry has only just started and no piece has arrived, so the phase is generating and the
  // result is empty.
  session->refineWith("formal");
  ASSERT_EQ(host.chats.size(), chats);
  host.chats.back().stream->send("Mor");
  ASSERT_EQ(session->phase(), Phase::generating);
  ASSERT_FALSE(session->result().empty());
  session->refineWith("formal");
  ASSERT_EQ(host.chats.size(), chats);
  // A refused refinement must also leave the running request alone.
  EXPECT_FALSE(host.chats.back().stream->cancelled);
}

TEST_F(CommandBarSessionTest, RefiningAndDeliveringEachNeedTheirPhaseAndAResult) {
  // Each clause of the two guards alone: a phase that allows it with an empty result, and a
  // result in a phase that does not.
  struct Case {
    const char* name;
    // Brings a session whose "tidy" request is already running into the phase under test.
    std::function<void(CommandBarSession&)> reach;
    Phase phase;
    bool refines;
    bool delivers;
  };
  // An unchanged answer can be delivered but not refined. An empty answer reaches the preview and
  // still allows neither, which shows that the phase alone is not enough.
  const Case cases[] = {
      {"streaming in", [&](CommandBarSession&) { host.chats.back().stream->send("Mor"); }, Phase::generating, false,
       false},
      {"an empty answer", [&](CommandBarSession& s) { answer(s, ""); }, Phase::preview, false, false},
      {"an answer equal to the source", [&](CommandBarSession& s) { answer(s, "good morning team"); }, Phase::unchanged,
       false, true},
      {"a failure after a part arrived",
       [&](CommandBarSession&) {
         host.chats.back().stream->send("Mor");
         host.chats.back().stream->finish("The service is unavailable.");
       },
       Phase::failed, false, false},
      {"a rewrite", [&](CommandBarSession& s) { answer(s, "Hi team"); }, Phase::preview, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a new session for each guard, because an accepted refinement moves its session on to
    // generating and would spoil the delivery check.
    const auto reached = [&] {
      auto session = open();
      session->runItemWithID("tidy");
      c.reach(*session);
      EXPECT_EQ(session->phase(), c.phase);
      return session;
    };
    auto refined = reached();
    // Earlier cases have left their chats on the shared host, so only the difference from this
    // count tells whether a request was sent.
    const auto chats = host.chats.size();
    refined->refineWith("formal");
    EXPECT_EQ(host.chats.size(), chats + (c.refines ? 1 : 0));
    EXPECT_EQ(refined->phase(), c.refines ? Phase::generating : c.phase);  // refused, not failed

    host.activations.clear();
    reached()->deliver(Placement::replace);
    // Bringing the target application forward already happens inside deliver, so the count can be
    // read without advancing the clock.
    EXPECT_EQ(host.activations.size(), c.delivers ? 1u : 0u);
  }
}

TEST_F(CommandBarSessionTest, CombinedEditRunsOneInstructionWithItsSummaryAsTitle) {
  auto session = open();
  // Running this entry opens the panel instead of sending a request; submit then sends the
  // combined edit.
  session->runItemWithID("combine");
  EXPECT_TRUE(session->combining());
  session->submit();  // nothing set, nothing typed
  EXPECT_TRUE(host.chats.empty());
  // Either half alone is enough to run: only typed words, or only a choice.
  session->setInstruction("names");
  session->submit();
  ASSERT_EQ(host.chats.size(), 1u);
  EXPECT_EQ(session->requestLabel().toStdString(), CommandCombo::summary(CommandCombo{}, "names"));
  session->edit();
  session->setCombining(true);
  session->setInstruction("");
  // Changes the choice in the current row, which is the first one, length, until setComboRow picks
  // another.
  session->cycleCombo(1);  // length: keep -> longer
  session->submit();
  ASSERT_EQ(host.chats.size(), 2u);
  session->edit();
  session->setCombining(true);
  // Puts the choices back to neutral, so the cycling below starts from "keep" again and not from
  // "longer".
  session->setCombo(CommandCombo{});
  host.chats.clear();

  session->cycleCombo(-1);  // length: keep -> shorter
  // Rows count from zero, so 2 is the format row. The length step has to come before this, as
  // cycling acts on the current row.
  session->setComboRow(2);
  session->cycleCombo(1);  // format: keep -> bullets
  session->setInstruction("names");
  session->submit();
  ASSERT_EQ(host.chats.size(), 1u);
  EXPECT_NE(host.chats[0].user.find("Make it shorter and tighter; format it as a bullet list"), std::string::npos);
  EXPECT_EQ(session->requestLabel().toStdString(), "Makes it shorter, as bullets, keeping every detail. Also: “names”.");
  EXPECT_EQ(session->instruction(), "names");  // the field keeps what was typed
  answer(*session, "- Good morning");
  // Unlike a plain typed instruction, a combined edit is not added to the recent requests, even
  // though words were typed for it.
  EXPECT_TRUE(host.recentRequests.empty());
}

TEST_F(CommandBarSessionTest, EachRequestDescribesItselfAfresh) {
  auto session = open();
  session->runItemWithID("combine");
  session->setInstruction("names");
  session->submit();
  ASSERT_TRUE(session->requestTitle());
  answer(*session, "Good morning, names");
  // A request that is not a combined edit carries no title of its own.
  session->edit();
  session->setCombining(false);
  session->setInstruction("");
  session->runItemWithID("tidy");
  ASSERT_EQ(session->phase(), Phase::generating);
  EXPECT_TRUE(session->result().empty());  // the last rewrite is not shown as this one's
  EXPECT_FALSE(session->requestTitle());
  EXPECT_EQ(session->requestLabel().toStdString(), builtIn("tidy").localizedTitle());

  // The changes follow the rewrite as it streams in.
  answer(*session, "Good morning team");
  // Source and rewrite are equal here, so the expected diff is one without changes. The retry
  // below checks that the diff is computed again for a new answer.
  EXPECT_EQ(session->changes(), commandtext::wordDiff("Good morning team", "Good morning team", commandtext::kDiffLimit));
  session->retry();
  answer(*session, "Hi team");
  EXPECT_EQ(session->changes(), commandtext::wordDiff("Good morning team", "Hi team", commandtext::kDiffLimit));

  // With one model for both, a retry has no stronger model to move to.
  host.strongerModel = host.model;
  session->retry();
  EXPECT_FALSE(session->usedRetryModel());
  // Repeated because retries otherwise switch back and forth between two models, so a single false
  // could be just the turn back to the first.
  session->retry();
  EXPECT_FALSE(session->usedRetryModel());

  // Copying needs a result.
  auto fresh = open();
  fresh->copyResult();
  EXPECT_EQ(fresh->phase(), Phase::composing);
  EXPECT_FALSE(host.clipboard);
  EXPECT_TRUE(host.notes.empty());
}

TEST_F(CommandBarSessionTest, DeliveryWritesByTargetAndKeepsANote) {
  struct Case {
    CommandBarSession::TargetKind kind;
    Placement placement;
    std::string how;
    std::string written;
  };
  // Typed text has no place of its own to replace, so both placements paste at the caret. Below a
  // dictation the text is pasted at the caret too, so it brings its own blank line, whereas
  // writeBelow receives the bare text.
  const Case cases[] = {
      {CommandBarSession::TargetKind::selection, Placement::replace, "replaceSelection", "Hi team"},
      {CommandBarSession::TargetKind::selection, Placement::insertBelow, "writeBelow", "Hi team"},
      {CommandBarSession::TargetKind::typed, Placement::replace, "pasteAtCaret", "Hi team"},
      {CommandBarSession::TargetKind::typed, Placement::insertBelow, "pasteAtCaret", "Hi team"},
      {CommandBarSession::TargetKind::lastDictation, Placement::replace, "replaceInsertion", "Hi team"},
      {CommandBarSession::TargetKind::lastDictation, Placement::insertBelow, "pasteAtCaret", "\n\nHi team"},
  };
  for (const auto& c : cases) {
    // The host is shared by the cases, and the checks below count exactly one write and one note
    // for each.
    host.writes.clear();
    host.notes.clear();
    auto session = open(c.kind);
    int delivered = 0;
    session->onDelivered = [&] { ++delivered; };
    session->runInstruction();  // nothing typed: nothing runs, nothing delivers
    // Still without a result, so delivery has to be refused and the write list stays empty.
    session->deliver(c.placement);
    EXPECT_TRUE(host.writes.empty());
    session->setInstruction("warmer please");
    session->runInstruction();
    answer(*session, "Hi team");
    session->deliver(c.placement);
    host.clock.advance(Seconds(0.1));
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_EQ(host.writes[0].how, c.how);
    EXPECT_EQ(host.writes[0].text, c.written);
    EXPECT_EQ(session->phase(), Phase::delivered);
    EXPECT_EQ(delivered, 1);
    ASSERT_EQ(host.notes.size(), 1u);
    const auto& note = host.notes[0];
    EXPECT_EQ(note.text, "Hi team");
    EXPECT_EQ(note.model, "gpt-4.1-mini");
    // The text before the rewrite is kept as the note's one earlier version, under the same label
    // for all three kinds of target.
    ASSERT_EQ(note.versions.size(), 1u);
    EXPECT_EQ(note.versions[0].label, "Dictated");
    EXPECT_EQ(note.versions[0].text, "Good morning team");
    ASSERT_TRUE(note.delivery);
    EXPECT_EQ(note.delivery->result, Transcript::Delivery::Result::checked);
  }
}

// Each clause of the delivery and shortcut guards alone: a result still streaming in is not
// delivered, an unchanged one is; a digit while combining runs nothing.
TEST_F(CommandBarSessionTest, DeliveryAndShortcutGuardsHoldClauseByClause) {
  auto session = open();
  session->runItemWithID("tidy");
  host.chats.back().stream->send("Good");
  ASSERT_EQ(session->phase(), Phase::generating);
  ASSERT_FALSE(session->result().empty());
  session->deliver(Placement::replace);
  // Time passes before the check, so a write that was merely scheduled for later would show up as
  // well.
  host.clock.advance(Seconds(0.1));
  EXPECT_TRUE(host.writes.empty());
  ASSERT_FALSE(host.chats.empty());
  EXPECT_FALSE(host.chats.back().stream->cancelled);
  // Replaces the "Good" sent before, as each piece holds the whole text. Apart from case and
  // spacing it equals the source, so the request ends unchanged.
  host.chats.back().stream->send("good  MORNING team\n");
  host.chats.back().stream->finish();
  ASSERT_EQ(session->phase(), Phase::unchanged);
  session->deliver(Placement::replace);
  host.clock.advance(Seconds(0.1));
  EXPECT_EQ(host.writes.size(), 1u);

  auto combining = open();
  combining->runItemWithID("combine");
  ASSERT_TRUE(combining->combining());
  ASSERT_EQ(combining->phase(), Phase::composing);
  const auto chats = host.chats.size();
  combining->runShortcut(1);
  EXPECT_EQ(host.chats.size(), chats);
}

TEST_F(CommandBarSessionTest, DeliveryCopiesWhenTheTargetIsNotInFront) {
  struct Case {
    const char* name;
    std::optional<std::string> bundle;
    std::optional<std::string> frontmost;
    bool trusted;
  };
  // Each case breaks one condition for writing into the target: its identifier is known, it is in
  // front, and accessibility access is granted. With any of them missing, the text goes to the
  // clipboard instead.
  const Case cases[] = {{"no application", std::nullopt, "org.example.Editor", true},
                        {"another application in front", "org.example.Editor", "org.other.Chat", true},
                        {"no accessibility", "org.example.Editor", "org.example.Editor", false}};
  for (const auto& c : cases) {
    host.writes.clear();
    host.notes.clear();
    // Emptied so that the same text copied in the previous case cannot satisfy this one.
    host.clipboard.reset();
    host.frontmost = c.frontmost;
    host.trusted = c.trusted;
    auto session = open(CommandBarSession::TargetKind::selection, "Good morning team", c.bundle);
    session->runItemWithID("tidy");
    answer(*session, "Hi team");
    session->deliver(Placement::replace);
    host.clock.advance(Seconds(0.1));
    EXPECT_TRUE(host.writes.empty()) << c.name;
    EXPECT_EQ(host.clipboard, "Hi team") << c.name;
    EXPECT_EQ(session->outcome(), DeliveryOutcome::copied()) << c.name;
    ASSERT_EQ(host.notes.size(), 1u);
    // A note records a delivery only when the application is known, so the case without a bundle
    // identifier gets a note without one.
    EXPECT_EQ(host.notes[0].delivery.has_value(), c.bundle.has_value()) << c.name;
  }
}

TEST_F(CommandBarSessionTest, AFailedAccessibilityWriteAddsTheApplicationToThePasteOnlyList) {
  // Starts with another application in the set, to show that a failed write adds to it and does
  // not replace it.
  host.pasteOnly = {"org.b.Other"};
  host.accessibilityFails = true;
  host.writeOutcome = DeliveryOutcome::pasted(false);
  // The first round learns that the accessibility write fails, and the second uses what was
  // learned. Both need their own session, as the list lives in the host.
  for (int i = 0; i < 2; ++i) {
    auto session = open();
    session->runItemWithID("tidy");
    answer(*session, "Hi team");
    session->deliver(Placement::replace);
    host.clock.advance(Seconds(0.1));
  }
  EXPECT_EQ(host.pasteOnly, (std::set<std::string>{"org.b.Other", "org.example.Editor"}));
  // The second time it was pasted straight away.
  ASSERT_EQ(host.writes.size(), 2u);
  EXPECT_FALSE(host.writes[0].pasteOnly);
  EXPECT_TRUE(host.writes[1].pasteOnly);
  EXPECT_EQ(host.notes[0].delivery->result, Transcript::Delivery::Result::pasted);

  // A built-in paste-only application is pasted into from the start.
  host.frontmost = "google-chrome";
  auto session = open(CommandBarSession::TargetKind::selection, "x y", "google-chrome");
  session->runItemWithID("tidy");
  answer(*session, "Hi team");
  session->deliver(Placement::replace);
  host.clock.advance(Seconds(0.1));
  EXPECT_TRUE(host.writes.back().pasteOnly);
}

TEST_F(CommandBarSessionTest, CopyEndsDeliveredAlsoWithoutAnApplication) {
  auto session = open(CommandBarSession::TargetKind::typed, "some text", std::nullopt);
  session->runItemWithID("tidy");
  answer(*session, "Some text.");
  session->copyResult();
  EXPECT_EQ(host.clipboard, "Some text.");
  EXPECT_EQ(session->phase(), Phase::delivered);
  EXPECT_EQ(session->deliveredKind(), "copied");
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_FALSE(host.notes[0].delivery);
}

TEST_F(CommandBarSessionTest, SpokenInstructionIsTranscribedAndRunOrDropped) {
  auto session = open();
  session->startListening();
  ASSERT_EQ(session->phase(), Phase::listening);
  EXPECT_FLOAT_EQ(session->voice().level(), 0.5F);  // -25 dB
  // The level is read every 50 ms.
  host.microphoneDb = 0;
  host.clock.advance(Seconds(0.04));
  EXPECT_FLOAT_EQ(session->voice().level(), 0.5F);
  // Together with the 0.04 s before, this reaches the 0.05 s at which the level is read again.
  host.clock.advance(Seconds(0.01));
  EXPECT_FLOAT_EQ(session->voice().level(), 1.0F);
  host.microphoneDb = -25;
  // Brings the take to 0.04 + 0.01 + 0.25 = 0.30 s, below the 0.4 s a take needs to be sent.
  host.clock.advance(Seconds(0.25));
  session->stopListening(true);
  // Too short: dropped, the file gone, the field focused again.
  EXPECT_EQ(session->phase(), Phase::composing);
  EXPECT_TRUE(host.transcriptions.empty());
  EXPECT_EQ(session->focusToken(), 1);

  session->startListening();
  host.clock.advance(Seconds(1.2));
  session->stopListening(true);
  ASSERT_EQ(session->phase(), Phase::transcribing);
  ASSERT_EQ(host.transcriptions.size(), 1u);
  const auto file = host.transcriptions[0].first;
  // rfind with position 0 can match only at the start, so a result of 0 means that the name begins
  // with this prefix.
  EXPECT_EQ(file.filename().string().rfind("brindle-instruction-", 0), 0u);
  EXPECT_EQ(file.extension(), ".m4a");
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_DOUBLE_EQ(host.transcriptions[0].second, 1.2);
  // Calls back into the session with the recognised text and an error message. The file is removed
  // by the time this returns, and the cleaned words run at once as a typed instruction would.
  host.pendingTranscription({" . Make it shorter. ", ""});  // spaces inside the full stops go too
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(session->instruction(), "Make it shorter");
  EXPECT_EQ(session->phase(), Phase::generating);
  ASSERT_FALSE(host.chats.empty());
  EXPECT_EQ(host.chats.back().user, commandtext::envelope("Good morning team", "Make it shorter"));

  // Listening from a preview; nothing understood goes back to composing.
  answer(*session, "Morning team");
  session->startListening();
  host.clock.advance(Seconds(1));
  session->stopListening(true);
  // Nothing is left once the full stop is stripped, so no request is started.
  host.pendingTranscription({".", ""});
  EXPECT_EQ(session->phase(), Phase::composing);

  // A failed transcription shows its message.
  session->startListening();
  host.clock.advance(Seconds(1));
  session->stopListening(true);
  // A missing text marks the failure and the second value is the message to show, which sets it
  // apart from speech that was merely empty.
  host.pendingTranscription({std::nullopt, "The service is unavailable."});
  EXPECT_EQ(session->phase(), Phase::failed);
  EXPECT_EQ(session->message(), "The service is unavailable.");
}

TEST_F(CommandBarSessionTest, ListeningStartsFromTheComposingPreviewUnchangedAndFailedPhasesOnly) {
  struct Case {
    const char* name;
    std::function<void(CommandBarSession&)> reach;
    Phase phase;
    bool listens;
  };
  const Case cases[] = {
      {"composing", [](CommandBarSession&) {}, Phase::composing, true},
      {"preview", [&](CommandBarSession& s) { s.runItemWithID("tidy"); answer(s, "Hi team"); }, Phase::preview, true},
      {"unchanged", [&](CommandBarSession& s) { s.runItemWithID("tidy"); answer(s, "good morning team"); },
       Phase::unchanged, true},
      {"failed",
       [&](CommandBarSession& s) {
         s.runItemWithID("tidy");
         host.chats.back().stream->finish("The service is unavailable.");
       },
       Phase::failed, true},
      {"generating", [](CommandBarSession& s) { s.runItemWithID("tidy"); }, Phase::generating, false},
      {"delivered", [&](CommandBarSession& s) { s.runItemWithID("tidy"); answer(s, "Hi team"); s.copyResult(); },
       Phase::delivered, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = open();
    c.reach(*session);
    ASSERT_EQ(session->phase(), c.phase);
    session->startListening();
    EXPECT_EQ(session->phase(), c.listens ? Phase::listening : c.phase);
    session->cancelListening();  // only listening is cancelled
    // Cancelling leads to composing whatever phase the listening began in, so a preview is not
    // returned to.
    EXPECT_EQ(session->phase(), c.listens ? Phase::composing : c.phase);
  }
}

TEST_F(CommandBarSessionTest, ATakeIsSentFromFourTenthsOfASecondAndOnlyWhenAskedTo) {
  struct Case {
    double seconds;
    bool send;
    bool transcribed;
  };
  // The limit itself counts as long enough: 0.4 s is sent and 0.39 s is dropped. The last case is
  // long enough but was stopped without asking for it to be sent.
  const Case cases[] = {{0.4, true, true}, {0.39, true, false}, {1.0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s, send " << c.send);
    host.transcriptions.clear();
    auto session = open();
    session->startListening();
    host.clock.advance(Seconds(c.seconds));
    session->stopListening(c.send);
    EXPECT_EQ(host.transcriptions.size(), c.transcribed ? 1u : 0u);
    EXPECT_EQ(session->phase(), c.transcribed ? Phase::transcribing : Phase::composing);
  }
}

TEST_F(CommandBarSessionTest, AStopWhileTheTakeIsFinishingIsIgnored) {
  // Makes the host hold back the end of the recording until the test calls finishTake, which opens
  // the gap between the stop and the complete file.
  host.takesFinishLater = true;
  auto session = open();
  session->startListening();
  host.clock.advance(Seconds(1));
  session->stopListening(true);
  session->stopListening(true);  // pressed again before the file is complete
  // The session goes on listening until the file is complete; only then does transcription begin,
  // and the second stop must not cause another one.
  EXPECT_EQ(session->phase(), Phase::listening);
  ASSERT_TRUE(host.finishTake);
  host.finishTake();
  EXPECT_EQ(session->phase(), Phase::transcribing);
  EXPECT_EQ(host.transcriptions.size(), 1u);
}

TEST_F(CommandBarSessionTest, ListeningIsRefusedOrCancelledWithoutLeavingFiles) {
  auto session = open();
  session->runItemWithID("tidy");
  session->startListening();  // generating: ignored
  EXPECT_EQ(session->phase(), Phase::generating);
  session->edit();

  session->startListening();
  session->cancelListening();
  EXPECT_EQ(session->phase(), Phase::composing);
  EXPECT_EQ(session->voice().level(), 0);

  // The microphone refuses.
  host.microphoneStarts = false;
  session->startListening();
  EXPECT_EQ(session->phase(), Phase::failed);
  EXPECT_EQ(session->message(), "The microphone could not start.");
  host.microphoneOpens = false;
  session->edit();
  session->startListening();
  EXPECT_EQ(session->message(), "No microphone");

  // Closing the bar during the transcription drops its answer and still removes the file.
  host.microphoneOpens = true;
  host.microphoneStarts = true;
  session->edit();
  session->startListening();
  host.clock.advance(Seconds(1));
  session->stopListening(true);
  // Copies the path while the take is being transcribed, to check afterwards that cancelling has
  // removed the file.
  const auto file = host.transcriptions.back().first;
  session->cancelWork();
  EXPECT_TRUE(host.transcriptionCancelled);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Gives up the test's hold on the session before the late answer arrives. The callback kept by
  // the host must cope with that and not rely on the session still being there.
  session.reset();
  host.pendingTranscription({"late words", ""});
}

}  // namespace
}  // namespace quillory
