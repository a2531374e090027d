#include "app/notes-model/TodoPlan.h"

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

Date at(double referenceSeconds) { return fromReferenceSeconds(referenceSeconds); }

TodoPlan samplePlan() {
  TodoPlan plan;
  TodoItem plain{Uuid::random(), "Buy milk", std::nullopt, std::nullopt, std::nullopt, false};
  TodoItem full{Uuid::random(), "Call Ann", "about the trip", "9:00", "Draft a message\nto Ann", true};
  plan.groups = {TodoGroup{Uuid::random(), "Errands", {plain, full}}};
  plan.options = {true, false};
  plan.turns = {{PlanTurn::Role::user, "Add times", at(100)}, {PlanTurn::Role::assistant, "Done.", at(101)}};
  plan.history = {{TodoGroup{Uuid::random(), "Old", {}}}};
  plan.updatedAt = at(200);
  return plan;
}

TEST(TodoPlan, RoundTripsInBothDateFormsAndLeavesAbsentTextsOut) {
  const TodoPlan plan = samplePlan();
  for (DateForm form : {DateForm::iso8601, DateForm::referenceSeconds}) {
    const Json written = plan.toJson(form);
    EXPECT_EQ(TodoPlan::fromJson(Json::parse(written.dump()), form), plan);
    const Json& plainItem = written["groups"][0]["items"][0];
    EXPECT_FALSE(plainItem.contains("detail") || plainItem.contains("time") || plainItem.contains("prompt"));
  }
  EXPECT_EQ(plan.toJson(DateForm::iso8601)["updatedAt"], "2001-01-01T00:03:20Z");
}

TEST(TodoPlan, NullOptionalItemTextsReadAsAbsent) {
  Json written = samplePlan().toJson(DateForm::iso8601);
  written["groups"][0]["items"][0]["detail"] = nullptr;
  EXPECT_FALSE(TodoPlan::fromJson(written, DateForm::iso8601).groups[0].items[0].detail);
}

TEST(TodoPlan, MalformedPlansDoNotDecode) {
  const Json good = samplePlan().toJson(DateForm::iso8601);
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
    Json broken = good;
    damage[i](broken);
    EXPECT_THROW(TodoPlan::fromJson(broken, DateForm::iso8601), json::DecodeError) << "case " << i;
  }
}

TEST(TodoPlan, MergeTakesTheLaterPlanAndFillsItsEmptyConversationAndHistory) {
  TodoPlan older = samplePlan();
  TodoPlan newer = samplePlan();
  newer.updatedAt = at(300);
  newer.turns.clear();
  newer.history.clear();
  newer.groups[0].title = "Newer";

  auto merged = TodoPlan::merge(older, newer);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->groups, newer.groups);
  EXPECT_EQ(merged->updatedAt, newer.updatedAt);
  EXPECT_EQ(merged->turns, older.turns);
  EXPECT_EQ(merged->history, older.history);

  TodoPlan sameTime = newer;
  sameTime.groups[0].title = "Other";
  EXPECT_EQ(TodoPlan::merge(newer, sameTime)->groups, newer.groups);  // equal times: the first wins
  EXPECT_EQ(TodoPlan::merge(std::nullopt, older), older);
  EXPECT_EQ(TodoPlan::merge(older, std::nullopt), older);
  EXPECT_FALSE(TodoPlan::merge(std::nullopt, std::nullopt));
}

}  // namespace
}  // namespace quillory
