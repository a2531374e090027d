#pragma once
// Every persisted user setting of the application with its stored form and default, read from
// the typed settings store with the older forms taken over, and written back one key at a time.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/cloud/TranscriptionSettings.h"
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/ShortcutChoice.h"
#include "app/notes-model/TextAction.h"
#include "app/notes-model/TodoPlan.h"
#include "app/notes-model/TranscriptionRoute.h"
#include "app/notes-model/VoiceSnippet.h"
#include "platform/json/Dates.h"

namespace quillory {

class SettingsStore;

inline constexpr const char* kDefaultBaseURL = "https://api.openai.com/v1";

struct AppSettings {
  TranscriptionSettings transcriptionSettings;
  TranscriptionModel model = TranscriptionModel::fast;
  std::string language = "auto";
  std::string uiLanguage = "system";
  bool autoPaste = true;
  std::string baseURL = kDefaultBaseURL;
  std::string vocabulary;
  double stopAfterSilence = 0;
  bool quietSpeech = false;
  bool useCloud = false;
  bool keepAudio = false;
  std::string defaultActionID = "tidy";
  std::string cleanupModel = "gpt-4o-mini";
  bool autoCleanup = false;
  CleanupStrength cleanupStrength = CleanupStrength::light;
  std::string commandModel = "gpt-4.1-mini";
  std::string commandRetryModel = "gpt-4.1";
  std::string openRouterCommandModel = "openai/gpt-5.6-luna";
  std::string openRouterCommandRetryModel = "openai/gpt-5.6-luna-pro";
  std::vector<std::string> recentCommandRequests;
  std::map<std::string, Date> recentCommandDates;
  std::string activeModeID = "smart";
  std::vector<TextAction> customActions;
  // The stored modes or snippets could not be read: they start empty, stay out of the synced
  // snapshot, and the stored value is kept aside when the list is next saved.
  bool customActionsUnreadable = false;
  std::set<std::string> hiddenPaletteActionIDs;
  std::map<std::string, std::string> appModeRules;
  std::vector<VoiceSnippet> snippets;
  bool snippetsUnreadable = false;
  std::map<std::string, std::int64_t> actionUsage;
  PlanOptions planOptions;
  TranscriptionRoute transcriptionRoute = TranscriptionRoute::cloud;
  std::string localModelID = "apple";
  AIProvider transcriptionProvider = AIProvider::openAI;
  AIProvider cleanupProvider = AIProvider::openAI;
  std::string openRouterTranscriptionModel;
  std::string openRouterCleanupModel;
  bool hasCompletedOnboarding = false;
  bool restoreClipboard = false;
  bool showsStatusPill = true;
  PaletteTiming paletteTiming = PaletteTiming::insertThenRefine;
  PalettePlacement palettePlacement = PalettePlacement::caret;
  bool paletteShortcutEnabled = false;
  ShortcutChoice paletteShortcut{ShortcutChoice::Modifiers::option, 1};
  std::optional<std::pair<double, double>> paletteOrigin;
  ShortcutChoice shortcut{ShortcutChoice::Modifiers::option, 49};
  PushToTalkMode pushToTalkMode = PushToTalkMode::tapToToggle;

  // Reads every setting; an absent, mistyped or undecodable value gives its default.
  static AppSettings load(const SettingsStore& store);
};

// The keys of the two shortcuts: modifier set, key code, older modifier name, older key name.
struct ShortcutKeys {
  const char* modifiers;
  const char* keyCode;
  const char* legacyModifier;
  const char* legacyKey;
};
inline constexpr ShortcutKeys kRecordShortcutKeys{"shortcutModifiers", "shortcutKeyCode", "shortcutModifier",
                                                  "shortcutKey"};
inline constexpr ShortcutKeys kPaletteShortcutKeys{"paletteShortcutModifiers", "paletteShortcutKeyCode",
                                                   "paletteShortcutModifier", "paletteShortcutKey"};

ShortcutChoice readShortcut(const SettingsStore& store, const ShortcutKeys& keys, ShortcutChoice fallback);
void writeShortcut(SettingsStore& store, const ShortcutKeys& keys, const ShortcutChoice& shortcut);

// Writers of the JSON-valued settings; each writes compact JSON bytes under its key.
void writeRecentCommandDates(SettingsStore& store, const std::map<std::string, Date>& dates);
void writeStringMap(SettingsStore& store, const char* key, const std::map<std::string, std::string>& map);
void writeActionUsage(SettingsStore& store, const std::map<std::string, std::int64_t>& usage);
void writePlanOptions(SettingsStore& store, const PlanOptions& options);

}  // namespace quillory
