/*
 * Converts a to-do plan to and from JSON, derives changed copies of it and renders it as text.
 * Reading is strict: a wrong member anywhere throws, so a caller gets a whole plan or none.
 * Current groups and undo entries have the same shape and share one writer and one reader. The
 * changing methods work on a copy and leave the plan they are called on as it was. When new groups
 * replace old ones, carryOver matches items by a normalised title so that identity and done state
 * survive.
 */
#include "app/notes-model/TodoPlan.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <unordered_map>

#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

using json::Json;

// "detail", "time" and "prompt" read as absent when missing or null.
std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  // Only missing and null mean absent. A number or an object here throws instead of being taken
  // for absent.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw json::DecodeError("member \"" + std::string(key) + "\" is not a text");
  return it->get<std::string>();
}

// Absent texts are left out rather than written as null; optionalText turns the gap back into an
// empty optional, so a round trip gives an equal item.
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
    // The nested braces become a JSON object because each inner pair starts with a string.
    out.push_back(Json{{"id", group.id.string()}, {"title", group.title}, {"items", std::move(items)}});
  }
  return out;
}

// Throws on the first bad group or item, so no partly filled list is returned.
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

// The title lower-cased, its runs of white space (any kind) made one space, none at the ends.
std::string normalisedTitle(const std::string& title) {
  // Lower-casing comes first because it can change the byte length; the offsets below all refer to
  // the lowered string.
  const std::string lower = text::toLower(title);
  const auto* bytes = reinterpret_cast<const uint8_t*>(lower.data());
  const auto length = static_cast<int32_t>(lower.size());
  std::string out;
  bool pendingSpace = false;
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    // Moves i past one code point. On malformed UTF-8 c is negative, so the bytes count as not
    // being white space and are copied unchanged.
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) {
      // A space is only remembered here and written before the next visible character. Leading
      // white space is forgotten because out is still empty, and trailing white space is never
      // written: " CALL   mum" becomes "call mum".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
  }
  return out;
}

}  // namespace

bool TodoPlan::isEmpty() const {
  return std::all_of(groups.begin(), groups.end(), [](const TodoGroup& group) { return group.items.empty(); });
}

std::vector<std::string> TodoPlan::corrections() const {
  std::vector<std::string> texts;
  for (const auto& turn : turns) {
    if (turn.role == PlanTurn::Role::user) texts.push_back(turn.text);
  }
  return texts;
}

std::vector<TodoItem> TodoPlan::allItems() const {
  std::vector<TodoItem> items;
  for (const auto& group : groups) items.insert(items.end(), group.items.begin(), group.items.end());
  return items;
}

// An id that no item has still gives a copy with the new date; only the items stay the same.
TodoPlan TodoPlan::toggling(const Uuid& itemId, Date date) const {
  TodoPlan copy = *this;
  for (auto& group : copy.groups) {
    for (auto& item : group.items) {
      if (item.id == itemId) item.done = !item.done;
    }
  }
  copy.updatedAt = date;
  return copy;
}

// The groups being replaced are not saved anywhere, so an undo cannot itself be undone. Options
// and turns stay as they are.
std::optional<TodoPlan> TodoPlan::undoingLastChange(Date date) const {
  if (history.empty()) return std::nullopt;
  TodoPlan copy = *this;
  // The entry must be moved out before pop_back destroys it. It comes from the copy's own history,
  // so this plan keeps its entries.
  copy.groups = std::move(copy.history.back());
  copy.history.pop_back();
  copy.updatedAt = date;
  return copy;
}

std::vector<TodoGroup> TodoPlan::carryOver(const std::vector<TodoGroup>& oldGroups,
                                           std::vector<TodoGroup> newGroups) {
  // The pointers refer to items inside oldGroups, which is neither changed nor copied while the
  // map is in use.
  std::unordered_map<std::string, const TodoItem*> itemsByTitle;
  for (const auto& group : oldGroups) {
    // try_emplace keeps the entry already there, so of several old items with the same normalised
    // title the first one is used.
    for (const auto& item : group.items) itemsByTitle.try_emplace(normalisedTitle(item.title), &item);
  }
  for (auto& group : newGroups) {
    for (auto& item : group.items) {
      auto match = itemsByTitle.find(normalisedTitle(item.title));
      // An unmatched item keeps the id and done state it came with.
      if (match == itemsByTitle.end()) continue;
      item.id = match->second->id;
      item.done = match->second->done;
      // Erasing makes each old item lend its id once; otherwise two new items with the same title
      // would share an id. It comes last because match is invalid afterwards.
      itemsByTitle.erase(match);
    }
  }
  return newGroups;
}

std::string TodoPlan::checklist() const {
  std::string out;
  for (const auto& group : groups) {
    if (group.items.empty()) continue;
    // Testing out rather than the group's index keeps a skipped empty group at the start from
    // leaving blank lines at the top.
    if (!out.empty()) out += "\n\n";
    out += "## " + group.title + "\n";
    bool first = true;
    for (const auto& item : group.items) {
      if (!first) out += '\n';
      first = false;
      out += item.done ? "- [x] " : "- [ ] ";
      if (item.time) out += *item.time + " — ";
      out += item.title;
      if (item.detail) out += " (" + *item.detail + ")";
      // The prompt becomes a Markdown quote indented under its item. Each line break in it must
      // repeat the prefix, or the following line would fall out of the quote: "a\nb" gives "  > a"
      // and "  > b" on lines of their own.
      if (item.prompt) {
        out += "\n  > ";
        for (char c : *item.prompt) {
          if (c == '\n') {
            out += "\n  > ";
          } else {
            out += c;
          }
        }
      }
    }
  }
  return out;
}

std::string TodoPlan::allPrompts() const {
  std::string out;
  // A flag rather than a test of out, because a first prompt that is present but empty must still
  // be followed by a separator.
  bool first = true;
  for (const auto& item : allItems()) {
    if (!item.prompt) continue;
    if (!first) out += "\n\n---\n\n";
    first = false;
    out += *item.prompt;
  }
  return out;
}

std::optional<TodoPlan> TodoPlan::merge(const std::optional<TodoPlan>& first,
                                        const std::optional<TodoPlan>& second) {
  if (!first) return second;
  if (!second) return first;
  // With equal times the result depends on the argument order.
  const bool firstWins = first->updatedAt >= second->updatedAt;
  TodoPlan result = firstWins ? *first : *second;
  const TodoPlan& loser = firstWins ? *second : *first;
  // Turns and history are filled in separately, so the result may have its own turns and the
  // other's history. Groups, options and date come from the winner alone.
  if (result.turns.empty()) result.turns = loser.turns;
  if (result.history.empty()) result.history = loser.history;
  return result;
}

// The same date form must be given to fromJson, since the form is not recorded in the output.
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

// Members not looked up here are ignored. Turns and history must be present even when empty, as
// toJson writes them.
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
  // Each history element is itself an array of groups, so the strict checks for current groups
  // apply to old ones too.
  for (const auto& element : json::requireArray(value, "history")) plan.history.push_back(groupsFromJson(element));
  plan.updatedAt = requireDate(value, "updatedAt", form);
  return plan;
}

}  // namespace quillory
