#include "app/command-bar/CommandMenu.h"

#include <algorithm>

namespace quillory {

std::vector<std::pair<CommandMenu::Group, TextAction>> CommandMenu::builtInActions(bool includeCommit) {
  struct Entry {
    const char* id;
    Group group;
  };
  static constexpr Entry kEntries[] = {
      {"tidy", Group::clean},         {"shorter", Group::clean}, {"summarize", Group::clean},
      {"formal", Group::tone},        {"message", Group::tone},  {"bullets", Group::format},
      {"actionItems", Group::format}, {"email", Group::format},  {"commit", Group::format},
      {"translate", Group::language},
  };
  const auto& builtIns = TextAction::builtIns();
  std::vector<std::pair<Group, TextAction>> pairs;
  for (const auto& entry : kEntries) {
    if (!includeCommit && std::string_view(entry.id) == "commit") continue;
    const auto action = std::find_if(builtIns.begin(), builtIns.end(),
                                     [&](const TextAction& a) { return a.id == entry.id; });
    if (action != builtIns.end()) pairs.emplace_back(entry.group, *action);
  }
  return pairs;
}

}  // namespace quillory
