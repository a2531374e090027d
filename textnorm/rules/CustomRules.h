#pragma once
// The process's custom spoken-to-written rules: fixed replacements ("dot com" -> ".com") that
// the inverse-normalisation chains try before every grammar. One table per process, created on
// first use, never saved; the spoken form is kept lower-cased (full Unicode mapping, untrimmed),
// the written form as given. Safe from any thread: a change replaces the table under a lock, and
// each reading thread keeps its own hold on the table it last read, taken again only after a
// change, so that readers on many threads do not contend; lower-casing happens outside the lock.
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
