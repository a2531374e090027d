// The action lists of the settings and the palette, saved modes, mode rules per application,
// use counts and voice snippets.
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

std::vector<TextAction> AppModel::defaultActionChoices() const {
  static const std::set<std::string> kModes{"smart", "raw", "tidy", "message", "email", "bullets"};
  std::vector<TextAction> choices;
  for (const auto& action : TextAction::builtIns()) {
    if (kModes.count(action.id)) choices.push_back(action);
  }
  choices.insert(choices.end(), s_.customActions.begin(), s_.customActions.end());
  return choices;
}

std::vector<TextAction> AppModel::paletteActions() const {
  std::vector<TextAction> actions;
  auto take = [&](const TextAction& action) {
    if (action.showsInPalette && !action.instruction.empty()) actions.push_back(action);
  };
  for (const auto& action : TextAction::builtIns()) take(action);
  for (const auto& action : s_.customActions) take(action);
  return actions;
}

std::vector<TextAction> AppModel::visiblePaletteActions() const {
  auto actions = paletteActions();
  std::erase_if(actions, [&](const TextAction& a) { return s_.hiddenPaletteActionIDs.count(a.id) > 0; });
  return actions;
}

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

void AppModel::setPaletteActionHidden(const std::string& id, bool shown) {
  auto hidden = s_.hiddenPaletteActionIDs;
  if (shown) {
    hidden.erase(id);
  } else {
    hidden.insert(id);
  }
  setHiddenPaletteActionIDs(std::move(hidden));
}

void AppModel::addCustomMode(const std::string& title, const std::string& instruction) {
  const std::string t = text::trimmed(title);
  const std::string i = text::trimmed(instruction);
  if (t.empty() || i.empty()) return;
  TextAction mode;
  mode.id = Uuid::random().string();
  mode.title = t;
  mode.instruction = i;
  auto modes = s_.customActions;
  modes.push_back(std::move(mode));
  setCustomActions(std::move(modes));
}

void AppModel::removeCustomMode(const std::string& id) {
  auto modes = s_.customActions;
  std::erase_if(modes, [&](const TextAction& a) { return a.id == id; });
  setCustomActions(std::move(modes));
  auto rules = s_.appModeRules;
  std::erase_if(rules, [&](const auto& rule) { return rule.second == id; });
  setAppModeRules(std::move(rules));
  if (s_.activeModeID == id) setActiveModeID("smart");
  if (s_.defaultActionID == id) setDefaultActionID("tidy");
}

void AppModel::useActiveModeForCurrentApp() {
  if (!destination_.bundleIdentifier) return;
  auto rules = s_.appModeRules;
  rules[*destination_.bundleIdentifier] = s_.activeModeID;
  setAppModeRules(std::move(rules));
}

void AppModel::recordActionUse(const std::string& id, const std::optional<std::string>& bundleIdentifier) {
  auto usage = s_.actionUsage;
  usage[bundleIdentifier.value_or("*") + "|" + id] += 1;
  setActionUsage(std::move(usage));
}

void AppModel::addSnippet(const std::string& trigger, const std::string& expansion) {
  const std::string t = text::trimmed(trigger);
  if (t.empty() || expansion.empty()) return;
  auto snippets = s_.snippets;
  snippets.push_back(VoiceSnippet{Uuid::random(), t, expansion});
  setSnippets(std::move(snippets));
}

void AppModel::removeSnippet(const Uuid& id) {
  auto snippets = s_.snippets;
  std::erase_if(snippets, [&](const VoiceSnippet& s) { return s.id == id; });
  setSnippets(std::move(snippets));
}

}  // namespace quillory
