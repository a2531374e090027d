#include "textnorm/rules/CustomRules.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace textnorm::custom_rules {
namespace {

struct Table {
  std::shared_mutex lock;
  std::vector<std::pair<std::string, std::string>> rules;  // (lower-cased spoken form, written form), in order added
};

Table& table() {
  static Table rules;  // a function-local static: safe when the first calls race
  return rules;
}

}  // namespace

void add_rule(std::string_view spoken, std::string_view written) {
  std::string key = quillory::text::toLower(spoken);
  auto& rules = table();
  std::unique_lock guard(rules.lock);
  for (auto& rule : rules.rules) {
    if (rule.first == key) {
      rule.second = std::string(written);
      return;
    }
  }
  rules.rules.emplace_back(std::move(key), std::string(written));
}

bool remove_rule(std::string_view spoken) {
  const std::string key = quillory::text::toLower(spoken);
  auto& rules = table();
  std::unique_lock guard(rules.lock);
  const auto before = rules.rules.size();
  rules.rules.erase(std::remove_if(rules.rules.begin(), rules.rules.end(), [&](const auto& rule) { return rule.first == key; }),
                    rules.rules.end());
  return rules.rules.size() < before;
}

void clear_rules() {
  auto& rules = table();
  std::unique_lock guard(rules.lock);
  rules.rules.clear();
}

std::size_t rule_count() {
  auto& rules = table();
  std::shared_lock guard(rules.lock);
  return rules.rules.size();
}

std::optional<std::string> parse(std::string_view text) {
  const std::string key = quillory::text::trimmed(quillory::text::toLower(text));
  auto& rules = table();
  std::shared_lock guard(rules.lock);
  for (const auto& rule : rules.rules) {
    if (rule.first == key) return rule.second;
  }
  return std::nullopt;
}

}  // namespace textnorm::custom_rules
