// The palette's actions ranked for the destination, and the active mode kept for its application.
#include <algorithm>

#include "app/dictation/AppModel.h"
#include "app/notes-model/DestinationCategory.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

std::vector<std::string> preferredIds(DestinationCategory category) {
  switch (category) {
    case DestinationCategory::general: return {"tidy", "shorter", "bullets"};
    case DestinationCategory::message: return {"message", "tidy", "shorter"};
    case DestinationCategory::email: return {"email", "tidy", "shorter"};
    case DestinationCategory::note: return {"tidy", "bullets", "summarize"};
    case DestinationCategory::code: return {"aiPrompt", "commit", "tidy"};
  }
  return {};
}

}  // namespace

std::vector<TextAction> AppModel::rankedPaletteActions(std::size_t limit) const {
  const auto category = destinationCategory(destination_.bundleIdentifier, destination_.appName);
  const auto preferred = preferredIds(category);
  const std::string app = destination_.bundleIdentifier.value_or("*");
  std::vector<std::pair<std::int64_t, TextAction>> scored;
  for (auto& action : visiblePaletteActions()) {
    std::int64_t score = 0;
    if (auto use = s_.actionUsage.find(app + "|" + action.id); use != s_.actionUsage.end()) score = use->second * 10;
    if (auto at = std::find(preferred.begin(), preferred.end(), action.id); at != preferred.end()) {
      score += 3 * (3 - (at - preferred.begin()));
    }
    if (action.preferredFor.count(category)) score += 2;
    scored.emplace_back(score, std::move(action));
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first > b.first;
    return a.second.title < b.second.title;
  });
  std::vector<TextAction> ranked;
  for (std::size_t i = 0; i < scored.size() && i < limit; ++i) ranked.push_back(std::move(scored[i].second));
  return ranked;
}

void AppModel::useActiveModeForCurrentApp() {
  if (!destination_.bundleIdentifier) return;
  auto rules = s_.appModeRules;
  rules[*destination_.bundleIdentifier] = s_.activeModeID;
  setAppModeRules(std::move(rules));
}

}  // namespace quillory
