/*
 * Decides which entries the command bar shows for the typed text and which one is highlighted.
 * builtInActions pairs the built-in edits with their sections, visibleItems filters the finished
 * menu, and the highlight functions return an entry's id, not its position. The queries are const
 * and work on `items` as they stand.
 */
#include "app/command-bar/CommandMenu.h"

#include <algorithm>

#include "platform/text/Unicode.h"

namespace quillory {

std::vector<std::pair<CommandMenu::Group, TextAction>> CommandMenu::builtInActions(bool includeCommit) {
  struct Entry {
    const char* id;
    Group group;
  };
  // The order of this table is the order of the result.
  static constexpr Entry kEntries[] = {
      {"tidy", Group::clean},         {"shorter", Group::clean}, {"summarize", Group::clean},
      {"formal", Group::tone},        {"message", Group::tone},  {"bullets", Group::format},
      {"actionItems", Group::format}, {"email", Group::format},  {"commit", Group::format},
      {"translate", Group::language},
  };
  const auto& builtIns = TextAction::builtIns();
  std::vector<std::pair<Group, TextAction>> pairs;
  for (const auto& entry : kEntries) {
    // The string_view makes this compare characters; two const char pointers would compare
    // addresses.
    if (!includeCommit && std::string_view(entry.id) == "commit") continue;
    const auto action = std::find_if(builtIns.begin(), builtIns.end(),
                                     [&](const TextAction& a) { return a.id == entry.id; });
    // An id with no matching built-in is left out without an error, so the result can be shorter
    // than the table.
    if (action != builtIns.end()) pairs.emplace_back(entry.group, *action);
  }
  return pairs;
}

std::vector<CommandMenu::Item> CommandMenu::visibleItems(std::string_view query) const {
  const std::string typed = text::trimmed(query);
  if (typed.empty()) return items;
  Item free;
  free.id = "instruction";
  free.group = Group::instruction;
  free.title = typed;
  free.symbol = "sparkles";
  free.instruction = typed;
  // The query is trimmed by now, so "tidy " still filters the titles, while "make shorter" is
  // taken as a request of its own and hides the menu.
  if (typed.find(' ') != std::string::npos) return {free};
  const std::string folded = text::caseFolded(typed);
  std::vector<Item> visible;
  for (const auto& item : items) {
    // Folding both sides makes the match ignore case, and it may start anywhere in the title.
    if (item.group != Group::recent && text::caseFolded(item.title).find(folded) != std::string::npos) {
      visible.push_back(item);
    }
  }
  visible.push_back(std::move(free));
  return visible;
}

std::string CommandMenu::highlightID(std::string_view query) const {
  const auto visible = visibleItems(query);
  // The list is empty only for a blank query on an empty menu, because a typed query adds the free
  // entry.
  return visible.empty() ? defaultHighlightID() : visible.front().id;
}

std::string CommandMenu::defaultHighlightID() const {
  // The suggestion is returned without checking that `items` contains it, so whoever sets it has
  // to keep the two in step.
  if (suggestedID) return *suggestedID;
  if (items.empty()) return {};
  const auto tidy = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.id == "tidy"; });
  return tidy != items.end() ? tidy->id : items.front().id;
}

// The pointer leads into `items` and stops being valid when that vector changes or the menu is
// destroyed. Entries without a shortcut never match, as an empty optional equals no digit.
const CommandMenu::Item* CommandMenu::itemWithShortcut(int digit) const {
  const auto found =
      std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.shortcut == digit; });
  return found == items.end() ? nullptr : &*found;
}

}  // namespace quillory
