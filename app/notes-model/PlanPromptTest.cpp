/*
 * Pins down the exact text sent to the model and the leniency and limits of reading its answer.
 * The message tests compare whole strings, so a change of wording in the prompt has to be repeated
 * here. The parsing tests feed one untidy answer that must succeed and a table of answers that
 * must fail with one kind of error. A small helper builds the groups that stand for the current
 * list.
 */
#include "app/notes-model/PlanPrompt.h"

#include <gtest/gtest.h>

#include "app/notes-model/AppError.h"

namespace quillory {
namespace {

using PlanPrompt::ChatMessage;

// Items are created as done and with random ids, so the exact JSON comparisons also prove that
// neither reaches the model.
TodoGroup groupWith(std::string title, std::vector<std::string> itemTitles) {
  TodoGroup group{Uuid::random(), std::move(title), {}};
  for (auto& itemTitle : itemTitles) {
    group.items.push_back(TodoItem{Uuid::random(), std::move(itemTitle), std::nullopt, std::nullopt, std::nullopt, true});
  }
  return group;
}

TEST(PlanPrompt, SystemMessageIsTheRulesThenTheTwoOptionRules) {
  // The size is in bytes, so each "…" counts as three in UTF-8.
  EXPECT_EQ(PlanPrompt::systemPrompt().size(), 1138u);
  const auto messages = PlanPrompt::messages("Buy milk", {false, true}, std::nullopt, {}, std::nullopt);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first, "system");
  const std::string& system = messages[0].second;
  // The 13 rule entries give 12 breaks, the blank line at the end adds 2 and the option rules 1,
  // which makes 15.
  EXPECT_EQ(std::count(system.begin(), system.end(), '\n'), 15);  // 16 lines
  EXPECT_TRUE(system.starts_with("You turn a person's spoken, rambling notes"));
  const std::string tail =
      "\"prompt\": \"… or null\"}]}]}\n\n"
      "Set \"time\" to null unless the transcript states a time for that item.\n"
      "For work or computer tasks that an AI coding or writing assistant could help with, write a complete, "
      "self-contained prompt in \"prompt\" that the person can paste and run as is. Include the relevant details "
      "from the transcript. Errands and personal tasks get null.";
  // Covers the seam as well: the shape, one blank line, then the option rules with no line break
  // at the end.
  EXPECT_TRUE(system.ends_with(tail)) << system;
  EXPECT_EQ(messages[1], (ChatMessage{"user", "Transcript:\n<<<\nBuy milk\n>>>"}));

  // The reverse of the options above, so both texts of both rules are checked.
  EXPECT_EQ(PlanPrompt::optionRules({true, false}),
            "Suggest a time or time window for each item in \"time\" (e.g. \"9:00\", \"after lunch\"), using any "
            "times mentioned and a sensible order otherwise.\nSet \"prompt\" to null.");
}

TEST(PlanPrompt, WithoutACurrentListNeitherCorrectionsNorTheInstructionAreSent) {
  // An absent list and a present but empty one must behave alike: two messages, with the
  // correction and "add eggs" both ignored.
  for (const auto& current : {std::optional<std::vector<TodoGroup>>{}, std::optional<std::vector<TodoGroup>>(std::vector<TodoGroup>{})}) {
    EXPECT_EQ(PlanPrompt::messages("t", {}, current, {"earlier"}, "add eggs").size(), 2u);
  }
}

TEST(PlanPrompt, ACurrentListIsSentBackWithTheCorrectionsAndTheRequest) {
  const std::vector<TodoGroup> current = {groupWith("Errands", {"Buy milk"})};
  const auto messages = PlanPrompt::messages("t", {}, current, {"no dairy", "add times"}, "drop the milk");
  ASSERT_EQ(messages.size(), 4u);
  // The list goes out under the assistant role, in the same text that planJSON gives.
  EXPECT_EQ(messages[2], (ChatMessage{"assistant", PlanPrompt::planJSON(current)}));
  EXPECT_EQ(messages[3], (ChatMessage{"user",
                                      "Corrections already applied, keep them:\n"
                                      "- no dairy\n"
                                      "- add times\n\n"
                                      "drop the milk\n\n"
                                      "Return the complete updated list."}));

  // With no corrections the heading for them disappears too, and the missing instruction brings in
  // the default request.
  const auto remake = PlanPrompt::messages("t", {}, current, {}, std::nullopt);
  EXPECT_EQ(remake[3].second,
            "The transcript may have grown or the options changed. Update the list to match, keeping the "
            "corrections.\n\nReturn the complete updated list.");
}

TEST(PlanPrompt, PlanJsonIsCompactSortedAndLeavesOutIdsAndTicks) {
  EXPECT_EQ(PlanPrompt::planJSON({groupWith("Errands", {"Buy milk"})}),
            R"({"groups":[{"items":[{"detail":null,"prompt":null,"time":null,"title":"Buy milk"}],"title":"Errands"}]})");
  TodoGroup group = groupWith("Größe", {"Read a/b"});
  group.items[0].time = "9:00";
  EXPECT_EQ(PlanPrompt::planJSON({group}),
            R"({"groups":[{"items":[{"detail":null,"prompt":null,"time":"9:00","title":"Read a/b"}],"title":"Größe"}]})");
  // The byte 0xff cannot occur in UTF-8, so writing fails and the fallback object is returned.
  EXPECT_EQ(PlanPrompt::planJSON({groupWith("\xff", {"x"})}), "{}");
}

TEST(PlanPrompt, ParseReadsTheObjectInsideTheAnswerAndCleansItsTexts) {
  // Mixes a code fence, an unknown member, a blank group title, two items without a usable title
  // and a group without items. Of three groups two remain, and the first keeps one item of three.
  const auto parsed = PlanPrompt::parse(
      "Here is your list:\n```json\n"
      R"({"reply": " Added eggs. ", "extra": 1, "groups": [)"
      R"({"title": "  ", "items": [{"title": " Buy eggs\n", "detail": "null", "time": " 9:00 ", "prompt": "NULL"},)"
      R"({"title": "null"}, {"title": "   "}]},)"
      R"({"title": "Empty", "items": []},)"
      R"({"title": "Work", "items": [{"title": "Send report", "detail": null}]}]})"
      "\n```");
  EXPECT_EQ(parsed.reply, "Added eggs.");
  ASSERT_EQ(parsed.groups.size(), 2u);
  // The blank group title is replaced by the default one; the group survives because it still has
  // an item.
  EXPECT_EQ(parsed.groups[0].title, "To-dos");
  ASSERT_EQ(parsed.groups[0].items.size(), 1u);
  const TodoItem& eggs = parsed.groups[0].items[0];
  EXPECT_EQ(eggs.title, "Buy eggs");
  EXPECT_FALSE(eggs.detail);
  EXPECT_EQ(eggs.time, "9:00");
  EXPECT_EQ(eggs.prompt, "NULL");  // only the lower-case word means nothing
  EXPECT_FALSE(eggs.done);
  EXPECT_EQ(parsed.groups[1].title, "Work");
  EXPECT_NE(parsed.groups[0].id, parsed.groups[1].id);
  EXPECT_NE(eggs.id, parsed.groups[1].items[0].id);

  // A reply of "null" as text means no reply, and a group may lack its title altogether.
  EXPECT_FALSE(PlanPrompt::parse(R"({"reply": "null", "groups": [{"items": [{"title": "A"}]}]})").reply);
}

TEST(PlanPrompt, UnusableAnswersFail) {
  // Besides missing or broken JSON, the table holds members of the wrong kind at each level:
  // reply, group title, items, item title and time. One such member fails the whole answer, even
  // beside a valid item.
  const char* answers[] = {
      "no braces at all",
      "} and then {",
      R"({"groups": [{"items": [{"title": "A"}]}])",   // not closed
      R"({"reply": "ok"})",                            // no groups
      R"({"groups": [{"items": [{"title": "null"}, {"title": " "}]}]})",
      R"({"groups": [{"items": [{"title": "A", "time": 9}]}]})",
      R"({"groups": [{"items": [{"title": null}]}]})",
      R"({"groups": [{"items": {"title": "A"}}]})",
      R"({"groups": [{"title": 3, "items": [{"title": "A"}]}]})",
      R"({"reply": 1, "groups": [{"items": [{"title": "A"}]}]})",
  };
  for (const char* answer : answers) {
    try {
      PlanPrompt::parse(answer);
      // Reached only when parse returns normally; without it an answer wrongly accepted would pass
      // unnoticed.
      ADD_FAILURE() << "parsed: " << answer;
    } catch (const AppError& error) {
      EXPECT_EQ(error.kind(), AppError::Kind::invalidResponse) << answer;
    }
  }
}

}  // namespace
}  // namespace quillory
