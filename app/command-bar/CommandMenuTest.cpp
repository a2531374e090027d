#include "app/command-bar/CommandMenu.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using Group = CommandMenu::Group;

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
  withCommit.insert(withCommit.begin() + 8, {Group::format, "commit"});
  EXPECT_EQ(idsOf(CommandMenu::builtInActions(false)), withoutCommit);
  EXPECT_EQ(idsOf(CommandMenu::builtInActions(true)), withCommit);
}

}  // namespace
}  // namespace quillory
