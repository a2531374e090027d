#pragma once
// The process's custom spoken-to-written rules: fixed replacements ("dot com" -> ".com") that
// the inverse-normalisation chains try before every grammar. One table per process, created on
// first use, never saved; the spoken form is kept lower-cased (full Unicode mapping, untrimmed),
// the written form as given. Safe from any thread: readers share a lock, writers hold it alone,
// and lower-casing happens before the lock is taken.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::custom_rules {

// Adds a rule, or replaces the written form of the rule with the same lower-cased spoken form
// (which keeps its place).
void add_rule(std::string_view spoken, std::string_view written);
// True when a rule was removed.
bool remove_rule(std::string_view spoken);
void clear_rules();
std::size_t rule_count();
// The written form of the first rule whose spoken form equals the text lower-cased and trimmed.
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::custom_rules
