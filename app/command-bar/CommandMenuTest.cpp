/*
 * Checks the menu's built-in actions and its queries: the items shown for typed text, the
 * highlighted entry and the lookup by shortcut number. Helpers build items and reduce results to
 * ids, so one comparison covers both membership and order. The query tests share a sample menu
 * that is built afresh for each of them, so a change made in one test can't reach another.
 */
#include "app/command-bar/CommandMenu.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using Group = CommandMenu::Group;

// The group stays beside the id, so an action under the wrong group fails even when the ids are in
// order.
std::vector<std::pair<Group, std::string>> idsOf(const std::vector<std::pair<Group, TextAction>>& pairs) {
  std::vector<std::pair<Group, std::string>> ids;
  for (const auto& [group, action] : pairs) ids.emplace_back(group, action.id);
  return ids;
}

TEST(CommandMenuBuiltIns, FollowTheMenuOrderWithCommitOnlyWhenAsked) {
  const std::vector<std::pair<Group, std::string>> withoutCommit{
      {Group::clean, "tidy"},         {Group::clean, "shorter"}, {Group::clean, "summarize"},
      {Group::tone, "formal"},        {Group::tone, "message"},  {Group::format, "bullets"},
      {Group::format, "actionItems"}, {Group::format, "email"},  {Group::language, "translate"},
  };
  auto withCommit = withoutCommit;
  // Eight entries, indexes 0 to 7, come before "translate", so index 8 puts "commit" at the end of
  // the format group.
  withCommit.insert(withCommit.begin() + 8, {Group::format, "commit"});
  EXPECT_EQ(idsOf(CommandMenu::builtInActions(false)), withoutCommit);
  EXPECT_EQ(idsOf(CommandMenu::builtInActions(true)), withCommit);
}

CommandMenu::Item entry(std::string id, Group group, std::string title, std::optional<int> shortcut = std::nullopt) {
  CommandMenu::Item item;
  item.id = std::move(id);
  item.group = group;
  item.title = std::move(title);
  item.shortcut = shortcut;
  return item;
}

CommandMenu groupedMenu() {
  CommandMenu menu;
  // "short" occurs in the titles of "shorter", "mode-1" and "recent-short", so one query can show
  // both the title filter and the exclusion of recent requests.
  menu.items = {entry("tidy", Group::clean, "Fix it up", 1),     entry("shorter", Group::clean, "Make it shorter", 2),
                entry("combine", Group::combine, "Combine changes…"), entry("mode-1", Group::mine, "Shorthand"),
                entry("recent-short", Group::recent, "short"),     entry("translate", Group::language, "Translate", 3)};
  return menu;
}

std::vector<std::string> ids(const std::vector<CommandMenu::Item>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.id);
  return out;
}

TEST(CommandMenuQueries, VisibleItemsFollowWhatIsTyped) {
  const auto menu = groupedMenu();
  EXPECT_EQ(ids(menu.visibleItems("")), ids(menu.items));
  EXPECT_EQ(ids(menu.visibleItems("  \n")), ids(menu.items));
  // One word filters by title in any letter case, never the recent requests; the free entry ends it.
  const auto matches = menu.visibleItems(" SHORT ");
  // The outer spaces don't count as the space that makes an instruction, and the free entry drops
  // them but keeps the typed capitals.
  EXPECT_EQ(ids(matches), (std::vector<std::string>{"shorter", "mode-1", "instruction"}));
  EXPECT_EQ(matches.back().title, "SHORT");
  EXPECT_EQ(matches.back().instruction, "SHORT");
  EXPECT_EQ(matches.back().symbol, "sparkles");
  // A space makes it an instruction.
  EXPECT_EQ(ids(menu.visibleItems("make it shorter")), (std::vector<std::string>{"instruction"}));
}

TEST(CommandMenuQueries, HighlightPrefersTheSuggestionOnlyAtTheStart) {
  auto menu = groupedMenu();
  EXPECT_EQ(menu.defaultHighlightID(), "tidy");
  menu.suggestedID = "mode-1";
  EXPECT_EQ(menu.defaultHighlightID(), "mode-1");
  // suggestedID is still "mode-1" here, so this shows that highlightID passes over it even for
  // empty text.
  EXPECT_EQ(menu.highlightID(""), "tidy");  // a cleared field goes to the first entry
  EXPECT_EQ(menu.highlightID("trans"), "translate");
  EXPECT_EQ(CommandMenu{}.defaultHighlightID(), "");
  CommandMenu noTidy;
  noTidy.items = {entry("formal", Group::tone, "More formal")};
  EXPECT_EQ(noTidy.defaultHighlightID(), "formal");
}

TEST(CommandMenuQueries, ShortcutFindsTheFirstEntryInMenuOrder) {
  const auto menu = groupedMenu();
  // ASSERT ends the test on null, because the next line dereferences the pointer.
  ASSERT_NE(menu.itemWithShortcut(3), nullptr);
  EXPECT_EQ(menu.itemWithShortcut(3)->id, "translate");
  EXPECT_EQ(menu.itemWithShortcut(7), nullptr);
}

}  // namespace
}  // namespace quillory
