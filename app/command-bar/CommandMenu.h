#pragma once
// The ready-made changes the command bar offers under its text field: the built-in edits, the
// entry that opens the combined edit, the user's saved modes and recent requests. A menu is built
// once for each opening of the bar and stays unchanged while it is open.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/notes-model/TextAction.h"
#include "platform/json/Dates.h"

namespace quillory {

struct CommandMenu {
  // The sections of the menu, in their order.
  enum class Group { clean, tone, format, language, combine, mine, recent, instruction };

  struct Item {
    // "tidy" and the other built-in ids, "combine", "mode-" + a saved mode's id, "recent-" + the
    // request's text, or "instruction" for the entry made from what the user typed.
    std::string id;
    Group group = Group::clean;
    std::string title;
    std::string symbol;
    std::string detail;  // one line shown for the highlighted entry; may be empty
    // What the entry runs: an action (built-in edits and saved modes) or an instruction (recent
    // requests and the typed entry), never both.
    std::optional<TextAction> action;
    std::optional<std::string> instruction;
    std::optional<int> shortcut;  // the digit 1 to 9 that runs the entry directly
    bool suggested = false;       // one of the suggestions for the destination application
    std::optional<Date> date;     // when a recent request was last made

    friend bool operator==(const Item&, const Item&) = default;
  };

  std::vector<Item> items;
  std::optional<std::string> suggestedID;  // the entry proposed first

  friend bool operator==(const CommandMenu&, const CommandMenu&) = default;

  // The built-in edits with their sections, in menu order: "tidy", "shorter", "summarize",
  // "formal", "message", "bullets", "actionItems", "email", "commit" (only with `includeCommit`,
  // for code editors and terminals) and "translate".
  static std::vector<std::pair<Group, TextAction>> builtInActions(bool includeCommit);

  // The entries shown for what is typed into the command field: the whole menu for an empty
  // query; only the free entry for a query with a space; else the entries (not the recent ones)
  // whose title contains the query, then the free entry.
  std::vector<Item> visibleItems(std::string_view query) const;
  // The first visible entry for the query, else the default highlight.
  std::string highlightID(std::string_view query) const;
  // The suggestion, else "tidy", else the first entry; empty for an empty menu.
  std::string defaultHighlightID() const;
  // The first entry (in menu order) that the digit runs.
  const Item* itemWithShortcut(int digit) const;
};

}  // namespace quillory
