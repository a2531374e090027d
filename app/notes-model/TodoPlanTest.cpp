/*
 * Checks the plan's JSON form, its merging, its changing copies and its text output. The helpers
 * build plans and items with fresh random ids, so two results compare equal only when one was
 * really taken from the other. Expected values come from the inputs of the same test, or are
 * spelled out where the exact text matters.
 */
#include "app/notes-model/TodoPlan.h"

#include <gtest/gtest.h>

#include "app/notes-model/NoteFixtures.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

using testing::at;

// Pairs an item without optional texts with one that has them all, including a prompt with a line
// break, so both ways of writing an item are covered. Two calls give different ids and therefore
// unequal plans.
TodoPlan samplePlan() {
  TodoPlan plan;
  TodoItem plain{Uuid::random(), "Buy milk", std::nullopt, std::nullopt, std::nullopt, false};
  TodoItem full{Uuid::random(), "Call Ann", "about the trip", "9:00", "Draft a message\nto Ann", true};
  plan.groups = {TodoGroup{Uuid::random(), "Errands", {plain, full}}};
  plan.options = {true, false};
  plan.turns = {{PlanTurn::Role::user, "Add times", at(100)}, {PlanTurn::Role::assistant, "Done.", at(101)}};
  // One undo entry, holding a single group without items.
  plan.history = {{TodoGroup{Uuid::random(), "Old", {}}}};
  plan.updatedAt = at(200);
  return plan;
}

TEST(TodoPlan, RoundTripsInBothDateFormsAndLeavesAbsentTextsOut) {
  const TodoPlan plan = samplePlan();
  for (DateForm form : {DateForm::iso8601, DateForm::referenceSeconds}) {
    const Json written = plan.toJson(form);
    // Going through dump and parse tests the written text too, not just the tree in memory.
    EXPECT_EQ(TodoPlan::fromJson(Json::parse(written.dump()), form), plan);
    const Json& plainItem = written["groups"][0]["items"][0];
    EXPECT_FALSE(plainItem.contains("detail") || plainItem.contains("time") || plainItem.contains("prompt"));
  }
  // at(200) is 200 seconds after the start of 2001, that is 3 minutes and 20 seconds.
  EXPECT_EQ(plan.toJson(DateForm::iso8601)["updatedAt"], "2001-01-01T00:03:20Z");
}

TEST(TodoPlan, NullOptionalItemTextsReadAsAbsent) {
  Json written = samplePlan().toJson(DateForm::iso8601);
  // The first item has no detail, so toJson wrote no such member; this adds one that is null.
  written["groups"][0]["items"][0]["detail"] = nullptr;
  EXPECT_FALSE(TodoPlan::fromJson(written, DateForm::iso8601).groups[0].items[0].detail);
}

TEST(TodoPlan, MalformedPlansDoNotDecode) {
  const Json good = samplePlan().toJson(DateForm::iso8601);
  // Each entry spoils one member of a plan that is otherwise valid, so a failure to throw points
  // at a single check: a missing member, an unknown role, a bad id, a wrong kind or an unreadable
  // date.
  std::vector<std::function<void(Json&)>> damage = {
      [](Json& v) { v.erase("history"); },
      [](Json& v) { v.erase("updatedAt"); },
      [](Json& v) { v["turns"][0]["role"] = "system"; },
      [](Json& v) { v["options"].erase("includePrompts"); },
      [](Json& v) { v["groups"][0]["items"][0]["id"] = "not-a-uuid"; },
      [](Json& v) { v["groups"][0]["items"][0].erase("done"); },
      [](Json& v) { v["groups"] = "none"; },
      [](Json& v) { v["updatedAt"] = "yesterday"; },
  };
  for (std::size_t i = 0; i < damage.size(); ++i) {
    // A fresh copy for each case keeps one kind of damage from hiding the next.
    Json broken = good;
    damage[i](broken);
    EXPECT_THROW(TodoPlan::fromJson(broken, DateForm::iso8601), json::DecodeError) << "case " << i;
  }
}

TEST(TodoPlan, MergeTakesTheLaterPlanAndFillsItsEmptyConversationAndHistory) {
  TodoPlan older = samplePlan();
  // A second call rather than a copy: its ids differ, so the group and history comparisons below
  // can tell the two plans apart.
  TodoPlan newer = samplePlan();
  newer.updatedAt = at(300);
  newer.turns.clear();
  newer.history.clear();
  newer.groups[0].title = "Newer";

  // The later plan is passed second, so it can win only by its date and not by its position.
  auto merged = TodoPlan::merge(older, newer);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->groups, newer.groups);
  EXPECT_EQ(merged->updatedAt, newer.updatedAt);
  EXPECT_EQ(merged->turns, older.turns);
  EXPECT_EQ(merged->history, older.history);

  // Copies the date at(300) along with the rest, so the changed title alone shows which plan was
  // chosen.
  TodoPlan sameTime = newer;
  sameTime.groups[0].title = "Other";
  EXPECT_EQ(TodoPlan::merge(newer, sameTime)->groups, newer.groups);  // equal times: the first wins
  EXPECT_EQ(TodoPlan::merge(std::nullopt, older), older);
  EXPECT_EQ(TodoPlan::merge(older, std::nullopt), older);
  EXPECT_FALSE(TodoPlan::merge(std::nullopt, std::nullopt));
}

// Only the title and done state matter to the tests using this; the id is new on each call.
TodoItem item(std::string title, bool done = false) {
  return TodoItem{Uuid::random(), std::move(title), std::nullopt, std::nullopt, std::nullopt, done};
}

TEST(TodoPlan, EmptinessCountsItemsNotGroups) {
  TodoPlan plan;
  EXPECT_TRUE(plan.isEmpty());
  // Groups without items must count as empty and must leave no headings in the checklist.
  plan.groups = {TodoGroup{Uuid::random(), "A", {}}, TodoGroup{Uuid::random(), "B", {}}};
  EXPECT_TRUE(plan.isEmpty());
  EXPECT_EQ(plan.checklist(), "");
  EXPECT_EQ(plan.allPrompts(), "");
  plan.groups[1].items.push_back(item("Walk"));
  EXPECT_FALSE(plan.isEmpty());
}

TEST(TodoPlan, CorrectionsAreTheUserTurnsInOrder) {
  TodoPlan plan;
  // The assistant turn stands between the user turns, so the result shows both the filtering and
  // the order.
  plan.turns = {{PlanTurn::Role::user, "one", at(1)},
                {PlanTurn::Role::assistant, "ok", at(2)},
                {PlanTurn::Role::user, "two", at(3)}};
  EXPECT_EQ(plan.corrections(), (std::vector<std::string>{"one", "two"}));
}

TEST(TodoPlan, TogglingFlipsOneItemAndAlwaysDatesThePlan) {
  const TodoPlan plan = samplePlan();
  // The plain item, which starts out not done.
  const Uuid id = plan.groups[0].items[0].id;
  const TodoPlan toggled = plan.toggling(id, at(500));
  EXPECT_TRUE(toggled.groups[0].items[0].done);
  EXPECT_EQ(toggled.groups[0].items[1], plan.groups[0].items[1]);
  EXPECT_EQ(toggled.history, plan.history);
  EXPECT_EQ(toggled.updatedAt, at(500));
  // A second flip restores the groups. Whole plans would differ, because each toggle sets its own
  // date.
  EXPECT_EQ(toggled.toggling(id, at(600)).groups, plan.groups);

  const TodoPlan unknown = plan.toggling(Uuid::random(), at(700));
  EXPECT_EQ(unknown.groups, plan.groups);
  EXPECT_EQ(unknown.updatedAt, at(700));
}

TEST(TodoPlan, UndoRestoresTheNewestHistoryEntry) {
  TodoPlan plan = samplePlan();
  plan.history.clear();
  EXPECT_FALSE(plan.undoingLastChange(at(1)));

  // Each list gets its own group and item ids, so an entry taken from the wrong end of the history
  // would compare unequal.
  auto groupsNamed = [](const char* title) { return std::vector<TodoGroup>{{Uuid::random(), title, {item("x")}}}; };
  plan.history = {groupsNamed("first"), groupsNamed("second"), groupsNamed("third")};
  const auto undone = plan.undoingLastChange(at(900));
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->groups, plan.history[2]);
  // Only the newest entry is used up; the two older ones keep their order.
  EXPECT_EQ(undone->history, (std::vector<std::vector<TodoGroup>>{plan.history[0], plan.history[1]}));
  EXPECT_EQ(undone->turns, plan.turns);
  EXPECT_EQ(undone->updatedAt, at(900));
}

TEST(TodoPlan, CarryOverMatchesTitlesIgnoringCaseAndWhiteSpace) {
  const TodoItem bread = item("Buy  bread", true);
  const TodoItem call = item("Call mum", true);
  const TodoItem callAgain = item("call mum", false);  // same key: never indexed
  const std::vector<TodoGroup> old = {{Uuid::random(), "Errands", {bread}}, {Uuid::random(), "Family", {call, callAgain}}};

  // The tab becomes one space and the no-break space at the end is dropped, so the key is "buy
  // bread", the same as for the old title with two spaces.
  const TodoItem newBread = item("buy\tBREAD\u00a0");
  const TodoItem shouted = item("Buy bread!");
  // Both this title and the next one normalise to "call mum", but only one old item is indexed
  // under that key, so the second finds nothing.
  const TodoItem firstCall = item(" CALL   mum");
  const TodoItem secondCall = item("Call mum");
  const std::vector<TodoGroup> fresh = {{Uuid::random(), "All", {newBread, shouted, firstCall, secondCall}}};

  const auto carried = TodoPlan::carryOver(old, fresh);
  ASSERT_EQ(carried.size(), 1u);
  // Groups are not matched with old ones; the new group keeps its own id.
  EXPECT_EQ(carried[0].id, fresh[0].id);
  const auto& items = carried[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].id, bread.id);
  EXPECT_TRUE(items[0].done);
  EXPECT_EQ(items[0].title, newBread.title);  // the text always comes from the new item
  EXPECT_EQ(items[1], shouted);               // punctuation matters
  EXPECT_EQ(items[2].id, call.id);            // the first old item of a title lends its identity
  EXPECT_TRUE(items[2].done);
  EXPECT_EQ(items[3], secondCall);            // ... once
}

TEST(TodoPlan, ChecklistAndPrompts) {
  TodoPlan plan;
  TodoItem full{Uuid::random(), "Call Ann", "about the trip", "9:00", std::nullopt, true};
  TodoItem prompted{Uuid::random(), "Draft", std::nullopt, std::nullopt, "Line one\nLine two", false};
  TodoItem other{Uuid::random(), "Fix bug", std::nullopt, std::nullopt, "Find it", false};
  // The empty group sits between two filled ones to show that it adds neither a heading nor extra
  // blank lines.
  plan.groups = {TodoGroup{Uuid::random(), "Work", {full, prompted}}, TodoGroup{Uuid::random(), "Empty", {}},
                 TodoGroup{Uuid::random(), "Code", {other}}};
  EXPECT_EQ(plan.checklist(),
            "## Work\n"
            "- [x] 9:00 — Call Ann (about the trip)\n"
            "- [ ] Draft\n  > Line one\n  > Line two\n\n"
            "## Code\n"
            "- [ ] Fix bug\n  > Find it");
  // The separator stands between prompts only, and the first item, having no prompt, leaves no
  // trace.
  EXPECT_EQ(plan.allPrompts(), "Line one\nLine two\n\n---\n\nFind it");
}

}  // namespace
}  // namespace quillory
