#pragma once
// The to-do list drawn from a note by a language model, stored inside the note.
#include <optional>
#include <string>
#include <vector>

#include "app/notes-model/DateForm.h"
#include "platform/json/Uuid.h"

namespace quillory {

struct TodoItem {
  Uuid id;
  std::string title;
  std::optional<std::string> detail;
  std::optional<std::string> time;
  std::optional<std::string> prompt;
  bool done = false;
  bool operator==(const TodoItem&) const = default;
};

struct TodoGroup {
  Uuid id;
  std::string title;
  std::vector<TodoItem> items;
  bool operator==(const TodoGroup&) const = default;
};

struct PlanOptions {
  bool includeTimes = false;
  bool includePrompts = false;
  bool operator==(const PlanOptions&) const = default;
};

struct PlanTurn {
  enum class Role { user, assistant };
  Role role = Role::user;
  std::string text;
  Date date;
  bool operator==(const PlanTurn&) const = default;
};

struct TodoPlan {
  std::vector<TodoGroup> groups;
  PlanOptions options;
  std::vector<PlanTurn> turns;
  // Earlier group lists kept for undo, oldest first.
  std::vector<std::vector<TodoGroup>> history;
  Date updatedAt;
  bool operator==(const TodoPlan&) const = default;

  // True when no group holds an item (also when there are no groups).
  bool isEmpty() const;
  // The instructions the user gave, in order: the texts of the user turns.
  std::vector<std::string> corrections() const;
  // Every item, group by group.
  std::vector<TodoItem> allItems() const;
  // A copy with `done` flipped on the item with this id and `updatedAt` = date; nothing goes to
  // the history.
  TodoPlan toggling(const Uuid& itemId, Date date) const;
  // A copy whose groups are the newest history entry, that entry removed; none when the history
  // is empty.
  std::optional<TodoPlan> undoingLastChange(Date date) const;
  // The new groups, each item taking the id and `done` of the first old item whose title is the
  // same ignoring case and the amount and kind of white space; each old item lends them once.
  static std::vector<TodoGroup> carryOver(const std::vector<TodoGroup>& oldGroups,
                                          std::vector<TodoGroup> newGroups);
  // The plan as a Markdown checklist, one "## " block per group that has items.
  std::string checklist() const;
  // The prompts of all items that have one, separated by a line of three hyphens.
  std::string allPrompts() const;

  // Combines two copies of a plan: the later one wins (the first on equal times) and keeps the
  // other's conversation and undo history when it has none of its own.
  static std::optional<TodoPlan> merge(const std::optional<TodoPlan>& first,
                                       const std::optional<TodoPlan>& second);

  nlohmann::json toJson(DateForm form) const;
  // Throws json::DecodeError when a member is missing, of the wrong kind or unreadable.
  static TodoPlan fromJson(const nlohmann::json& value, DateForm form);
};

}  // namespace quillory
