// To-do plans of notes: requests, replies applied to the stored note, ticks, undo, removal and
// corrections spoken as a short take.
#include "app/dictation/AppModelTestSupport.h"

namespace quillory::testing {
namespace {

using Kind = Phase::Kind;

// A model answer with one group "Work" holding items of these titles.
std::string answer(const std::vector<std::string>& titles, const std::string& reply = "Done.") {
  // The JSON is joined by hand without escaping, so titles and replies must not contain quotes or
  // backslashes. Titles A and B give one "Work" group with two items.
  std::string items;
  for (const auto& title : titles) {
    if (!items.empty()) items += ",";
    items += R"({"title": ")" + title + R"("})";
  }
  return R"({"reply": ")" + reply + R"(", "groups": [{"title": "Work", "items": [)" + items + "]}]}";
}

// note() and plan() dereference without a check, so the note, and for plan() its plan, must exist.
// They return copies, which lets a test keep a snapshot and compare it with the stored state
// later.
class Plans : public ControllerTest {
 protected:
  Transcript note(const Uuid& id) { return *history->find(id); }
  TodoPlan plan(const Uuid& id) { return *history->find(id)->plan; }
  std::vector<std::string> titles(const Uuid& id) {
    std::vector<std::string> out;
    for (const auto& item : plan(id).allItems()) out.push_back(item.title);
    return out;
  }
  // Runs a correction to its end and gives what it reported.
  std::optional<bool> correct(const Uuid& id, const std::string& instruction) {
    // Stays empty if the callback never runs, so a test can tell a lost callback from a reported
    // false.
    std::optional<bool> result;
    model().planTodos(note(id), instruction, [&](bool updated) { result = updated; });
    scheduler.runAll();
    return result;
  }
};

TEST_F(Plans, AFirstPlanSendsOnlyTheTranscriptYetKeepsTheInstructionAsACorrection) {
  const auto n = storedNote("Buy milk and call Ann");
  cloud.answers["chatMessages"] = {std::string(answer({"Buy milk", "Call Ann"}, "Made your list.")),
                                   std::string(answer({"Call Ann"}))};
  std::optional<bool> first;
  model().planTodos(n, "  Only errands \n", [&](bool updated) { first = updated; });
  // Checked before the scheduler runs, while the first request is still open, so that the second
  // call meets a note that is already being planned.
  EXPECT_EQ(model().planning(), std::set<Uuid>{n.id});
  std::optional<bool> second;
  model().planTodos(n, "again", [&](bool updated) { second = updated; });
  EXPECT_EQ(second, false);  // one request per note, none queued
  scheduler.runAll();

  EXPECT_EQ(first, true);
  EXPECT_TRUE(model().planning().empty());
  ASSERT_EQ(cloud.conversations.size(), 1u);
  // Two messages, the second being the transcript. The instruction is absent from it although it
  // is stored as a user turn, and it reaches the model only with the next correction.
  ASSERT_EQ(cloud.conversations[0].size(), 2u);
  EXPECT_EQ(cloud.conversations[0][1].second, "Transcript:\n<<<\nBuy milk and call Ann\n>>>");
  EXPECT_TRUE(cloud.jsonModes[0]);
  ASSERT_FALSE(cloud.calls.empty());
  EXPECT_EQ(cloud.calls.back().target.model, model().cleanupTarget().model);
  ASSERT_EQ(cloud.usage.size(), 1u);
  EXPECT_TRUE(cloud.usage[0].second);

  TodoPlan made = plan(n.id);
  EXPECT_EQ(titles(n.id), (std::vector<std::string>{"Buy milk", "Call Ann"}));
  EXPECT_TRUE(made.history.empty());  // the first plan replaces nothing
  ASSERT_EQ(made.turns.size(), 2u);
  EXPECT_EQ(made.turns[0].role, PlanTurn::Role::user);
  // The instruction is stored trimmed: "  Only errands \n" becomes "Only errands".
  EXPECT_EQ(made.turns[0].text, "Only errands");
  EXPECT_EQ(made.turns[1].text, "Made your list.");

  // With a plan in place the conversation grows to four messages. The last one lists the earlier
  // corrections before the new one, so the model does not undo them.
  EXPECT_EQ(correct(n.id, "drop the milk"), true);
  const auto& sent = cloud.conversations[1];
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[3].second,
            "Corrections already applied, keep them:\n- Only errands\n\ndrop the milk\n\nReturn the complete updated "
            "list.");
  EXPECT_EQ(plan(n.id).history.size(), 1u);
  // An instruction of whitespace alone reports false without a request, so the conversation count
  // stays at 2.
  EXPECT_EQ(correct(n.id, " \n "), false);  // nothing to send
  EXPECT_EQ(cloud.conversations.size(), 2u);
}

// A tick made while the request runs goes into the history and its check mark is carried over.
TEST_F(Plans, AReplyIsAppliedToTheNoteAsStoredWhenItArrives) {
  const auto n = storedNote("text");
  cloud.answers["chatMessages"] = {std::string(answer({"Buy milk", "Call Ann"})),
                                   std::string(answer({"buy   MILK", "Call Ann!"}))};
  model().replan(n, {true, false});
  scheduler.runAll();
  EXPECT_EQ(model().settings().planOptions, (PlanOptions{true, false}));
  const TodoPlan before = plan(n.id);

  model().planTodos(note(n.id), "shout");
  // Half a second is short enough that the reply has not arrived, so the tick changes the stored
  // plan in the middle of the request.
  scheduler.advance(Seconds(0.5));
  model().togglePlanItem(n.id, before.groups[0].items[0].id);
  const auto ticked = plan(n.id).groups;
  scheduler.runAll();

  const TodoPlan after = plan(n.id);
  ASSERT_EQ(after.history.size(), 1u);
  // The history entry equals the ticked groups and not those from before the request, which shows
  // that the reply is applied to the stored note and not to the copy passed in.
  EXPECT_EQ(after.history[0], ticked);
  EXPECT_EQ(after.options, (PlanOptions{true, false}));  // a correction keeps the plan's options
  // Titles are matched ignoring case and repeated spaces, so "buy   MILK" keeps the id and tick of
  // "Buy milk". The exclamation mark in "Call Ann!" is enough to make a new item.
  const auto& items = after.groups[0].items;
  EXPECT_EQ(items[0].id, before.groups[0].items[0].id);
  EXPECT_TRUE(items[0].done);
  EXPECT_NE(items[1].id, before.groups[0].items[1].id);  // a changed title is a new item
  EXPECT_FALSE(items[1].done);
}

TEST_F(Plans, HistoryKeepsTheNewestTwentyListsForUndo) {
  const auto n = storedNote("text");
  // 26 answers, Task 0 to Task 25. The first replaces nothing, so 25 lists are replaced, and the
  // limit of 20 keeps Task 5 to Task 24.
  for (int i = 0; i <= 25; ++i) cloud.answers["chatMessages"].push_back(std::string(answer({"Task " + std::to_string(i)})));
  for (int i = 0; i <= 25; ++i) {
    model().replan(note(n.id), {});
    scheduler.runAll();
  }
  EXPECT_EQ(titles(n.id), std::vector<std::string>{"Task 25"});
  EXPECT_EQ(plan(n.id).history.size(), 20u);
  const Date updated = plan(n.id).updatedAt;
  // The clock has to move on, or the new updatedAt could equal the old one and the comparison
  // below would fail.
  scheduler.advance(Seconds(1));
  // Twenty undos step back from Task 25 to Task 5 and use up the history.
  for (int i = 0; i < 20; ++i) model().undoPlanChange(n.id);
  EXPECT_EQ(titles(n.id), std::vector<std::string>{"Task 5"});
  EXPECT_GT(plan(n.id).updatedAt, updated);
  const TodoPlan oldest = plan(n.id);
  // With the history empty, a further undo must leave the whole plan unchanged, its update time
  // included.
  model().undoPlanChange(n.id);
  EXPECT_EQ(plan(n.id), oldest);
}

TEST_F(Plans, FailedRequestsLeaveThePlanAndRecordTheirError) {
  const auto n = storedNote("text");
  cloud.answers["chatMessages"] = {std::string(answer({"Keep me"}))};
  model().replan(n, {});
  scheduler.runAll();
  const TodoPlan kept = plan(n.id);

  // requestSucceeded is the flag expected in the usage record. It differs from the outcome of the
  // correction: an unreadable answer still counts as a successful request, though the plan is not
  // updated.
  struct Case {
    Outcome<std::string> reply;
    std::string error;
    bool requestSucceeded;
  };
  const std::vector<Case> cases = {
      {ServiceError::server("Rate limited"), "Rate limited", false},
      {std::string(R"({"groups": [{"title": "Empty", "items": []}]})"), "The model returned an unreadable response.",
       true},
      {std::string("Sorry, I cannot help."), "The model returned an unreadable response.", true},
  };
  // All cases share one note, so each also shows that the previous failure left neither a changed
  // plan nor a request still marked as running.
  for (const auto& c : cases) {
    cloud.answers["chatMessages"] = {c.reply};
    EXPECT_EQ(correct(n.id, "change it"), false);
    EXPECT_EQ(model().planErrors().at(n.id), c.error);
    EXPECT_EQ(plan(n.id), kept);
    EXPECT_TRUE(model().planning().empty());
    ASSERT_FALSE(cloud.usage.empty());
    EXPECT_EQ(cloud.usage.back().second, c.requestSucceeded);
  }

  // The next request clears the error as it starts; a note deleted meanwhile drops the reply.
  cloud.answers["chatMessages"] = {std::string(answer({"Late"}))};
  std::optional<bool> result;
  model().planTodos(note(n.id), "again", [&](bool updated) { result = updated; });
  EXPECT_FALSE(model().planErrors().count(n.id));
  // The note disappears while its request is open. The callback still reports false, but no error
  // is recorded for an id that no longer exists.
  history->remove(n.id);
  scheduler.runAll();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(model().planErrors().count(n.id));
  EXPECT_TRUE(model().planning().empty());
}

TEST_F(Plans, RemovedTodosKeepTheirOptionsAndTheNextPlanStartsAfresh) {
  const auto n = storedNote("text");
  cloud.answers["chatMessages"] = {std::string(answer({"One"})), ServiceError::server("Down"),
                                   std::string(answer({"Two"}))};
  model().replan(n, {true, true});
  scheduler.runAll();
  // This failure leaves an error behind, so that removeTodos has one to clear.
  correct(n.id, "fails");
  // The general options now differ from those of the plan. Finding {true, true} afterwards
  // therefore proves that the removed plan kept its own.
  model().setPlanOptions({});
  model().removeTodos(n.id);
  EXPECT_FALSE(model().planErrors().count(n.id));
  const TodoPlan removed = plan(n.id);
  EXPECT_TRUE(removed.groups.empty() && removed.turns.empty() && removed.history.empty());
  EXPECT_EQ(removed.options, (PlanOptions{true, true}));

  EXPECT_EQ(correct(n.id, "start over"), true);
  ASSERT_FALSE(cloud.conversations.empty());
  // Two messages mean a first plan again, with no earlier list or corrections sent along.
  ASSERT_EQ(cloud.conversations.back().size(), 2u);  // an empty plan is sent as none
  EXPECT_TRUE(cloud.conversations.back()[0].second.ends_with("Errands and personal tasks get null."));
  EXPECT_TRUE(plan(n.id).history.empty());
  EXPECT_EQ(plan(n.id).options, (PlanOptions{true, true}));

  // An unknown id must be ignored by all three calls and must not create a note.
  const Uuid unknown = Uuid::random();
  model().removeTodos(unknown);
  model().togglePlanItem(unknown, unknown);
  model().undoPlanChange(unknown);
  EXPECT_EQ(history->items().size(), 1u);
}

TEST_F(Plans, AModelThatGoesAwayDropsItsRunningRequest) {
  const auto n = storedNote("text");
  cloud.answers["chatMessages"] = {std::string(answer({"Late"}))};
  bool told = false;
  model().planTodos(n, "make it", [&](bool) { told = true; });
  // Destroying the model cancels the open request. Running the scheduler afterwards shows that no
  // late callback reaches the caller or changes the note.
  model_.reset();
  scheduler.runAll();
  EXPECT_FALSE(told);
  EXPECT_EQ(cloud.cancelled, 1);
  EXPECT_FALSE(history->find(n.id)->plan);
}

// Corrections recorded as a take instead of typed. They pass through transcription in the pipeline
// and leave it before the clean-up and delivery.
class SpokenCorrection : public Plans {
 protected:
  Transcript planned() {
    const auto n = storedNote("Buy milk");
    cloud.answers["chatMessages"] = {std::string(answer({"Buy milk"}))};
    model().replan(n, {});
    scheduler.runAll();
    return note(n.id);
  }
  // The first toggle starts a take aimed at the note, and the second stops it after two seconds.
  // It returns before the transcription has run, so the caller must advance the scheduler.
  void speak(const Transcript& n, const std::string& words) {
    cloud.answers["stream"] = {words};
    model().toggleDictation(n, AudioStore::Pending::Purpose::PlanCorrection);
    scheduler.advance(Seconds(2));
    model().toggleDictation();
  }
};

TEST_F(SpokenCorrection, IsAppliedToThePlanInsteadOfBeingDelivered) {
  // Clean-up is switched on so that the absence of a chat request below comes from the take's
  // purpose and not from the setting.
  model().setAutoCleanup(true);
  const auto n = planned();
  cloud.answers["chatMessages"] = {std::string(answer({"Buy milk", "Buy bread"}))};
  speak(n, "  add bread\n");
  scheduler.advance(Seconds(1.2));  // stopped and transcribed
  EXPECT_EQ(model().phase().kind, Kind::success);
  // The flag and its status text last only while the success phase shows; both are checked here
  // before the scheduler runs on to idle.
  EXPECT_TRUE(model().didCorrectPlan());
  EXPECT_EQ(model().statusText(), "Updating your to-dos");
  EXPECT_FALSE(model().continuing());
  EXPECT_TRUE(model().pendingQueue().empty());
  EXPECT_TRUE(audio->loadAllPending().empty());
  scheduler.runAll();

  EXPECT_EQ(model().phase().kind, Kind::idle);
  EXPECT_FALSE(model().didCorrectPlan());
  EXPECT_EQ(cloud.count("chat"), 0u);  // no clean-up
  EXPECT_EQ(desktop.pastes, 0);
  // Still one note with its text untouched: the spoken words went into the plan only, trimmed to
  // "add bread".
  EXPECT_EQ(history->items().size(), 1u);
  EXPECT_EQ(note(n.id).text, "Buy milk");
  EXPECT_EQ(titles(n.id), (std::vector<std::string>{"Buy milk", "Buy bread"}));
  EXPECT_EQ(plan(n.id).corrections(), std::vector<std::string>{"add bread"});
  EXPECT_TRUE(model().planDrafts().empty());
}

TEST_F(SpokenCorrection, ALiveTakeLeavesNoLiveResultBehind) {
  TranscriptionSettings options;
  options.delivery = TranscriptDelivery::live;
  model().setTranscriptionSettings(options);
  model().setApiKey("sk-live");
  const auto n = planned();
  cloud.answers["chatMessages"] = {std::string(answer({"Buy milk", "Say it live"}))};
  model().toggleDictation(n, AudioStore::Pending::Purpose::PlanCorrection);
  scheduler.advance(Seconds(2));
  // Makes sure a live session was really opened; otherwise the check for a leftover live result
  // would pass without testing anything.
  ASSERT_EQ(live.made.size(), 1u);
  model().toggleDictation();
  scheduler.runAll();
  EXPECT_FALSE(model().liveResult());
  EXPECT_EQ(plan(n.id).corrections(), std::vector<std::string>{"live words"});
  EXPECT_EQ(history->items().size(), 1u);
}

TEST_F(SpokenCorrection, ThatCannotBeAppliedIsKeptAsADraft) {
  const auto n = planned();
  cloud.answers["chatMessages"] = {std::string(answer({"Other"}))};
  // The typed request gets a delay of 10 so that it outlasts the two seconds of speaking and the
  // transcription. The delay then returns to 1 for the spoken take.
  cloud.delay = 10;
  model().planTodos(n, "typed first");  // still running when the spoken one is ready
  cloud.delay = 1;
  int changes = 0;
  QObject::connect(&model(), &AppModel::plansChanged, [&] { ++changes; });
  speak(n, "add bread");
  scheduler.runAll();
  // The spoken words are kept under the note's id because its one request slot is taken. The plan
  // itself receives only the typed correction, and the draft stays until it is removed.
  EXPECT_EQ(model().planDrafts().at(n.id), "add bread");
  EXPECT_GT(changes, 0);
  EXPECT_EQ(plan(n.id).corrections(), std::vector<std::string>{"typed first"});

  model().removePlanDraft(n.id);
  EXPECT_TRUE(model().planDrafts().empty());
}

}  // namespace
}  // namespace quillory::testing
