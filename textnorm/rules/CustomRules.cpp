#include "textnorm/rules/CustomRules.h"

#include "platform/text/Unicode.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace textnorm::custom_rules {
namespace {

using Rules = std::vector<std::pair<std::string, std::string>>;  // (lower-cased spoken form, written form), in order added

struct Table {
  std::mutex lock;  // held by writers, and by a reader taking a new copy
  std::shared_ptr<const Rules> rules = std::make_shared<const Rules>();
  std::atomic<std::uint64_t> version{1};  // raised by every change, under the lock
};

Table& table() {
  static Table rules;  // a function-local static: safe when the first calls race
  return rules;
}

// A change: the table copied, changed and put in place of the old one, which the readers still
// holding it let go of at their next read.
template <typename Change>
void change(Change&& edit) {
  auto& rules = table();
  std::lock_guard guard(rules.lock);
  auto next = std::make_shared<Rules>(*rules.rules);
  edit(*next);
  rules.rules = std::move(next);
  rules.version.fetch_add(1, std::memory_order_release);
}

// The table as this thread last took it, taken again only after a change: a read while nothing
// changes writes nothing the other threads touch, so readers on many threads do not slow each
// other down. Valid until this thread's next read.
const Rules& current() {
  struct Copy {
    std::uint64_t version = 0;
    std::shared_ptr<const Rules> rules;
  };
  thread_local Copy copy;
  auto& rules = table();
  if (copy.version != rules.version.load(std::memory_order_acquire)) {
    std::lock_guard guard(rules.lock);
    copy.rules = rules.rules;
    copy.version = rules.version.load(std::memory_order_relaxed);
  }
  return *copy.rules;
}

}  // namespace

void add_rule(std::string_view spoken, std::string_view written) {
  std::string key = quillory::text::toLower(spoken);
  change([&](Rules& rules) {
    for (auto& rule : rules) {
      if (rule.first == key) {
        rule.second = std::string(written);
        return;
      }
    }
    rules.emplace_back(std::move(key), std::string(written));
  });
}

bool remove_rule(std::string_view spoken) {
  const std::string key = quillory::text::toLower(spoken);
  bool removed = false;
  change([&](Rules& rules) {
    const auto before = rules.size();
    rules.erase(std::remove_if(rules.begin(), rules.end(), [&](const auto& rule) { return rule.first == key; }), rules.end());
    removed = rules.size() < before;
  });
  return removed;
}

void clear_rules() {
  change([](Rules& rules) { rules.clear(); });
}

std::size_t rule_count() { return current().size(); }

std::optional<std::string> parse(std::string_view text) {
  const std::string key = quillory::text::trimmed(quillory::text::toLower(text));
  for (const auto& rule : current()) {
    if (rule.first == key) return rule.second;
  }
  return std::nullopt;
}

}  // namespace textnorm::custom_rules
