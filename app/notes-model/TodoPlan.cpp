#include "app/notes-model/TodoPlan.h"

#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

// "detail", "time" and "prompt" read as absent when missing or null.
std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw json::DecodeError("member \"" + std::string(key) + "\" is not a text");
  return it->get<std::string>();
}

Json itemToJson(const TodoItem& item) {
  Json out = Json::object();
  out["id"] = item.id.string();
  out["title"] = item.title;
  if (item.detail) out["detail"] = *item.detail;
  if (item.time) out["time"] = *item.time;
  if (item.prompt) out["prompt"] = *item.prompt;
  out["done"] = item.done;
  return out;
}

TodoItem itemFromJson(const Json& value) {
  if (!value.is_object()) throw json::DecodeError("a to-do item must be an object");
  TodoItem item;
  item.id = json::requireUuid(value, "id");
  item.title = json::requireString(value, "title");
  item.detail = optionalText(value, "detail");
  item.time = optionalText(value, "time");
  item.prompt = optionalText(value, "prompt");
  item.done = json::requireBool(value, "done");
  return item;
}

Json groupsToJson(const std::vector<TodoGroup>& groups) {
  Json out = Json::array();
  for (const auto& group : groups) {
    Json items = Json::array();
    for (const auto& item : group.items) items.push_back(itemToJson(item));
    out.push_back(Json{{"id", group.id.string()}, {"title", group.title}, {"items", std::move(items)}});
  }
  return out;
}

std::vector<TodoGroup> groupsFromJson(const Json& value) {
  if (!value.is_array()) throw json::DecodeError("to-do groups must be an array");
  std::vector<TodoGroup> groups;
  groups.reserve(value.size());
  for (const auto& element : value) {
    if (!element.is_object()) throw json::DecodeError("a to-do group must be an object");
    TodoGroup group;
    group.id = json::requireUuid(element, "id");
    group.title = json::requireString(element, "title");
    for (const auto& item : json::requireArray(element, "items")) group.items.push_back(itemFromJson(item));
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace

std::optional<TodoPlan> TodoPlan::merge(const std::optional<TodoPlan>& first,
                                        const std::optional<TodoPlan>& second) {
  if (!first) return second;
  if (!second) return first;
  const bool firstWins = first->updatedAt >= second->updatedAt;
  TodoPlan result = firstWins ? *first : *second;
  const TodoPlan& loser = firstWins ? *second : *first;
  if (result.turns.empty()) result.turns = loser.turns;
  if (result.history.empty()) result.history = loser.history;
  return result;
}

json::Json TodoPlan::toJson(DateForm form) const {
  Json turnsJson = Json::array();
  for (const auto& turn : turns) {
    turnsJson.push_back(Json{{"role", turn.role == PlanTurn::Role::user ? "user" : "assistant"},
                             {"text", turn.text},
                             {"date", encodeDate(turn.date, form)}});
  }
  Json historyJson = Json::array();
  for (const auto& groupsThen : history) historyJson.push_back(groupsToJson(groupsThen));
  return Json{{"groups", groupsToJson(groups)},
              {"options", Json{{"includeTimes", options.includeTimes}, {"includePrompts", options.includePrompts}}},
              {"turns", std::move(turnsJson)},
              {"history", std::move(historyJson)},
              {"updatedAt", encodeDate(updatedAt, form)}};
}

TodoPlan TodoPlan::fromJson(const json::Json& value, DateForm form) {
  if (!value.is_object()) throw json::DecodeError("a plan must be an object");
  TodoPlan plan;
  plan.groups = groupsFromJson(json::requireArray(value, "groups"));
  const Json& options = json::requireObject(value, "options");
  plan.options.includeTimes = json::requireBool(options, "includeTimes");
  plan.options.includePrompts = json::requireBool(options, "includePrompts");
  for (const auto& element : json::requireArray(value, "turns")) {
    if (!element.is_object()) throw json::DecodeError("a plan turn must be an object");
    PlanTurn turn;
    const std::string role = json::requireString(element, "role");
    if (role == "user") {
      turn.role = PlanTurn::Role::user;
    } else if (role == "assistant") {
      turn.role = PlanTurn::Role::assistant;
    } else {
      throw json::DecodeError("unknown plan turn role \"" + role + "\"");
    }
    turn.text = json::requireString(element, "text");
    turn.date = requireDate(element, "date", form);
    plan.turns.push_back(std::move(turn));
  }
  for (const auto& element : json::requireArray(value, "history")) plan.history.push_back(groupsFromJson(element));
  plan.updatedAt = requireDate(value, "updatedAt", form);
  return plan;
}

}  // namespace quillory
