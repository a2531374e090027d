/*
 * Sorts an application into a category by looking for keywords in its identifier and name, and
 * converts categories to and from JSON strings. The keyword search ignores case and falls back to
 * `general`, whereas reading JSON is strict and throws on anything it does not know.
 */
#include "app/notes-model/DestinationCategory.h"

#include <initializer_list>

#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace quillory {

std::string_view rawValue(DestinationCategory category) {
  switch (category) {
    // These strings are the JSON form, so changing one makes values written earlier unreadable. A
    // new category needs a case here and an entry in EnumCases.
    case DestinationCategory::general: return "general";
    case DestinationCategory::message: return "message";
    case DestinationCategory::email: return "email";
    case DestinationCategory::note: return "note";
    case DestinationCategory::code: return "code";
  }
  return {};
}

namespace {

struct KeywordGroup {
  DestinationCategory category;
  std::initializer_list<std::string_view> keywords;
};

// Tested in this order; the first group with a hit decides. Plain substrings, no word boundaries.
const KeywordGroup kGroups[] = {
    {DestinationCategory::email, {"mail", "outlook", "spark"}},
    {DestinationCategory::message, {"messages", "slack", "discord", "whatsapp", "telegram", "signal"}},
    {DestinationCategory::code, {"xcode", "terminal", "iterm", "warp", "visualstudio", "zed"}},
    {DestinationCategory::note, {"notes", "notion", "obsidian", "bear", "ulysses"}},
};

}  // namespace

DestinationCategory destinationCategory(const std::optional<std::string>& bundleIdentifier, std::string_view appName) {
  // The space keeps a keyword from matching across the join: "com.ze" followed by "Demo" would
  // otherwise contain "zed". Lowering the whole text afterwards matters because the keywords are
  // all in lower case.
  std::string search = bundleIdentifier.value_or("");
  search += ' ';
  search += appName;
  search = text::toLower(search);
  for (const KeywordGroup& group : kGroups) {
    for (std::string_view keyword : group.keywords) {
      if (search.find(keyword) != std::string::npos) return group.category;
    }
  }
  return DestinationCategory::general;
}

json::Json toJson(DestinationCategory category) { return std::string(rawValue(category)); }

DestinationCategory destinationCategoryFromJson(const json::Json& value) {
  if (!value.is_string()) throw json::DecodeError("destination category: expected a string");
  if (auto category = fromRawValue<DestinationCategory>(value.get_ref<const std::string&>())) return *category;
  throw json::DecodeError("destination category: unknown value \"" + value.get<std::string>() + "\"");
}

}  // namespace quillory
