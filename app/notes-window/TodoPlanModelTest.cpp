#include "app/notes-window/TodoPlanModel.h"

#include <gtest/gtest.h>

#include "app/notes-window/NoteDetailRig.h"

namespace quillory {
namespace {

using Phase = NotesWindowHost::Dictation::Phase;

TodoItem item(std::string title, bool done, std::optional<std::string> prompt = std::nullopt) {
  return TodoItem{.id = Uuid::random(), .title = std::move(title), .prompt = std::move(prompt), .done = done};
}

Transcript planned(Date now) {
  Transcript note = Transcript::make("Tomorrow: renew the passport, book the train, email Priya.", now, 3, "m");
  note.plan = TodoPlan{};
  note.plan->groups = {
      TodoGroup{Uuid::random(), "Errands", {item("Renew the passport", true), item("Book the train", true), item("Water", false)}},
      TodoGroup{Uuid::random(), "Work", {item("Email Priya", true), item("Draft", false, "Write a draft"), item("A", false), item("B", false)}}};
  return note;
}

// The three faces and what moves between them; the requests and their state are the program's.
TEST(TodoPlanModel, FacesFollowThePlanTheRequestAndTheError) {
  testing::NoteDetailRig rig;
  Transcript note = Transcript::make("renew the passport", rig.clock.wallNow(), 3, "m");
  note.plan = TodoPlan{};
  note.plan->groups = {TodoGroup{Uuid::random(), "Errands", {}}, TodoGroup{Uuid::random(), "Work", {}}};
  rig.show(note);
  EXPECT_EQ(rig.todos.face(), "offer");  // a plan without items is no plan
  rig.todos.startSetup();
  EXPECT_EQ(rig.todos.face(), "setup");
  rig.todos.cancelSetup();
  EXPECT_EQ(rig.todos.face(), "offer");

  rig.host.planning.insert(note.id);
  emit rig.host.plansChanged();
  EXPECT_EQ(rig.todos.face(), "setup");
  EXPECT_FALSE(rig.todos.canOrganize());
  rig.host.planning.clear();
  rig.host.planErrors[note.id] = "The model returned an unreadable response.";
  emit rig.host.plansChanged();
  EXPECT_EQ(rig.todos.face(), "setup");  // Cancel cannot hide the error
  rig.todos.cancelSetup();
  EXPECT_EQ(rig.todos.face(), "setup");

  // Organize sends the defaults; the switches change them at once and send nothing.
  rig.todos.setDefaultTimes(true);
  rig.todos.organize();
  EXPECT_EQ(rig.host.log, std::vector<std::string>{"replan times"});

  rig.host.planErrors.clear();
  Transcript withPlan = planned(rig.clock.wallNow());
  withPlan.id = note.id;
  rig.store.replace(withPlan);
  EXPECT_EQ(rig.todos.face(), "plan");
  EXPECT_EQ(rig.todos.progress(), "3/7");
  EXPECT_TRUE(rig.todos.hasPrompts());
  EXPECT_FALSE(rig.todos.canUndo());
}

TEST(TodoPlanModel, OrganizeNeedsText) {
  testing::NoteDetailRig rig;
  rig.show(" \n ");
  rig.todos.startSetup();
  EXPECT_FALSE(rig.todos.canOrganize());
  rig.todos.organize();
  EXPECT_TRUE(rig.host.log.empty());
}

TEST(TodoPlanModel, MenuRequestsWithThePlansOptionsAndCopies) {
  testing::NoteDetailRig rig;
  const Transcript note = rig.show(planned(rig.clock.wallNow()));
  rig.todos.setPlanTimes(true);
  rig.todos.update();
  rig.todos.copyChecklist();
  rig.todos.copyAllPrompts();
  rig.todos.undo();  // no history: nothing
  rig.todos.remove();
  EXPECT_EQ(rig.host.log, (std::vector<std::string>{"replan times", "replan", "copy " + note.plan->checklist(),
                                                    "copy Write a draft", "clear plan"}));
}

// Copying A, then B within 1.6 s: "Copied" moves to B, A's reset leaves it, B's clears it.
TEST(TodoPlanModel, CopiedPromptMovesToTheLaterCopy) {
  testing::NoteDetailRig rig;
  Transcript note = planned(rig.clock.wallNow());
  note.plan->groups[0].items[0].prompt = "First prompt";
  rig.show(note);
  const QString a = QString::fromStdString(note.plan->groups[0].items[0].id.string());
  const QString b = QString::fromStdString(note.plan->groups[1].items[1].id.string());
  rig.todos.copyPrompt(a);
  rig.clock.advance(Seconds(1.0));
  rig.todos.copyPrompt(b);
  rig.clock.advance(Seconds(0.7));
  const QVariantList items = rig.todos.groups()[1].toMap()["items"].toList();
  EXPECT_TRUE(items[1].toMap()["copied"].toBool());
  const auto copiedB = [&] { return rig.todos.groups()[1].toMap()["items"].toList()[1].toMap()["copied"].toBool(); };
  rig.clock.advance(Seconds(0.89));
  EXPECT_TRUE(copiedB());  // 1.59 s after B's copy
  rig.clock.advance(Seconds(0.02));
  EXPECT_FALSE(copiedB());
}

TEST(TodoPlanModel, Conversation) {
  testing::NoteDetailRig rig;
  Transcript note = planned(rig.clock.wallNow());
  note.plan->turns = {PlanTurn{PlanTurn::Role::assistant, "Split into two groups.", rig.clock.wallNow()}};
  rig.show(note);
  EXPECT_EQ(rig.todos.latestReply(), "Split into two groups.");
  EXPECT_FALSE(rig.todos.hasConversation());
  rig.todos.toggleConversation();  // fewer than two turns: still the latest reply
  EXPECT_EQ(rig.todos.latestReply(), "Split into two groups.");
  EXPECT_TRUE(rig.todos.turns().isEmpty());

  note.plan->turns.insert(note.plan->turns.begin(), PlanTurn{PlanTurn::Role::user, "Two groups", rig.clock.wallNow()});
  rig.store.replace(note);
  EXPECT_TRUE(rig.todos.hasConversation());
  EXPECT_EQ(rig.todos.turns().size(), 2);
  EXPECT_EQ(rig.todos.latestReply(), "");
}

// A typed correction comes back when its request fails and the field is still empty; a spoken
// one that failed arrives as a draft, which a field with text leaves alone.
TEST(TodoPlanModel, CorrectionsTypedAndSpoken) {
  testing::NoteDetailRig rig;
  const Transcript note = rig.show(planned(rig.clock.wallNow()));
  rig.todos.setCorrection(" \n ");
  EXPECT_FALSE(rig.todos.canSend());
  rig.todos.send();
  EXPECT_TRUE(rig.host.log.empty());

  rig.todos.setCorrection("merge the groups");
  rig.todos.send();
  EXPECT_EQ(rig.todos.correction(), "");
  rig.host.correcting(false);
  EXPECT_EQ(rig.todos.correction(), "merge the groups");
  rig.todos.send();
  rig.todos.setCorrection("typed meanwhile");
  rig.host.correcting(false);
  EXPECT_EQ(rig.todos.correction(), "typed meanwhile");

  rig.host.planDrafts[note.id] = "add milk";
  emit rig.host.plansChanged();
  EXPECT_EQ(rig.todos.correction(), "typed meanwhile");
  EXPECT_TRUE(rig.host.planDrafts.empty());
  rig.todos.setCorrection("");
  rig.host.planDrafts[note.id] = "add bread";
  emit rig.host.plansChanged();
  EXPECT_EQ(rig.todos.correction(), "add bread");

  // The microphone: off while another take records or anything transcribes, on to stop this
  // note's spoken correction.
  rig.host.setTake({.phase = Phase::recording, .isRecording = true});
  EXPECT_TRUE(rig.todos.micDisabled());
  rig.host.setTake({.phase = Phase::recording, .continuing = note.id, .correctsPlan = true, .liveText = "add", .isRecording = true});
  EXPECT_FALSE(rig.todos.micDisabled());
  EXPECT_TRUE(rig.todos.isRecordingCorrection());
  EXPECT_EQ(rig.todos.liveText(), "add");
  rig.todos.speak();
  rig.host.setTake({.phase = Phase::transcribing, .continuing = note.id, .correctsPlan = true});
  EXPECT_TRUE(rig.todos.micDisabled());
  ASSERT_FALSE(rig.host.log.empty());
  EXPECT_EQ(rig.host.log.back(), "dictate plan");
}

}  // namespace
}  // namespace quillory
