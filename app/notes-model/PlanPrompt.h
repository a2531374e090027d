#pragma once
// The to-do request to a chat model: the messages built from a note's transcript, the plan
// options, the current list and the user's corrections, and the reading of the model's JSON
// answer back into groups of items.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/notes-model/TodoPlan.h"

namespace quillory::PlanPrompt {

using ChatMessage = std::pair<std::string, std::string>;  // (role, content)

struct Reply {
  std::optional<std::string> reply;  // the model's one sentence about what it did
  std::vector<TodoGroup> groups;     // fresh ids, nothing done, never empty
};

// The fixed part of the system message: the rules and the answer's shape, ending in a blank line.
const std::string& systemPrompt();
// The two lines that follow it, chosen by the options.
std::string optionRules(const PlanOptions& options);
// The groups in the answer's shape, compact, members sorted, without ids and ticks; "{}" when the
// groups cannot be written.
std::string planJSON(const std::vector<TodoGroup>& groups);

// The system and transcript messages; with a current list that holds a group, also that list as
// the model's earlier answer and a request carrying the corrections and the instruction (or a
// request to bring the list up to date).
std::vector<ChatMessage> messages(const std::string& transcript, const PlanOptions& options,
                                  const std::optional<std::vector<TodoGroup>>& current,
                                  const std::vector<std::string>& corrections,
                                  const std::optional<std::string>& instruction);

// Trimmed of white space and line breaks; none when that leaves nothing or exactly "null".
std::optional<std::string> clean(std::string_view text);

// Reads the JSON object between the first "{" and the last "}" of the answer. Throws
// AppError::invalidResponse when there is none, it does not decode, or no group with an item is
// left after dropping items without a title.
Reply parse(std::string_view answer);

}  // namespace quillory::PlanPrompt
