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

  // Combines two copies of a plan: the later one wins (the first on equal times) and keeps the
  // other's conversation and undo history when it has none of its own.
  static std::optional<TodoPlan> merge(const std::optional<TodoPlan>& first,
                                       const std::optional<TodoPlan>& second);

  nlohmann::json toJson(DateForm form) const;
  // Throws json::DecodeError when a member is missing, of the wrong kind or unreadable.
  static TodoPlan fromJson(const nlohmann::json& value, DateForm form);
};

}  // namespace quillory
