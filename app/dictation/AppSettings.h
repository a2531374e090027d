#pragma once
// Every persisted user setting of the application with its stored form and default, read from
// the typed settings store with the older forms taken over, and written back one key at a time.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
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
  // A shortcut the settings file holds that types text, so the default stays in force.
  std::optional<ShortcutChoice> refusedPaletteShortcut;
  std::optional<std::pair<double, double>> paletteOrigin;
  // Ctrl+Alt+Space: Alt+Space opens the window menu on GNOME, Xfce and Openbox and KRunner on
  // KDE Plasma; none of them binds Ctrl+Alt+Space.
  ShortcutChoice shortcut{ShortcutChoice::Modifiers::control | ShortcutChoice::Modifiers::option, 49};
  std::optional<ShortcutChoice> refusedShortcut;
  PushToTalkMode pushToTalkMode = PushToTalkMode::tapToToggle;

  // Reads every setting; an absent, mistyped or undecodable value gives its default.
  static AppSettings load(const SettingsStore& store);
  bool operator==(const AppSettings&) const = default;
};

// How a stored value is read: as stored, or with the platform's loose Boolean reading (a
// number, or a text such as "YES" or "true").
enum class SettingReading { plain, lenient };

// One key of the settings store: its name, the field of AppSettings it fills (whose initialiser
// is the default) and whether a change is pushed to the user's other computers.
template <typename T>
struct SettingKey {
  const char* name;
  T AppSettings::*field;
  bool synced = false;
  SettingReading reading = SettingReading::plain;
};

// The keys of the two shortcuts: modifier set, key code, older modifier name, older key name.
struct ShortcutKeys {
  const char* modifiers;
  const char* keyCode;
  const char* legacyModifier;
  const char* legacyKey;
};

// Every key the controller keeps its settings under, each written here once.
namespace settingkeys {
inline constexpr SettingKey<TranscriptionModel> model{"model", &AppSettings::model, true};
inline constexpr SettingKey<std::string> language{"language", &AppSettings::language, true};
inline constexpr SettingKey<std::string> uiLanguage{"uiLanguage", &AppSettings::uiLanguage, true};
inline constexpr SettingKey<bool> autoPaste{"autoPaste", &AppSettings::autoPaste, true};
inline constexpr SettingKey<std::string> baseURL{"baseURL", &AppSettings::baseURL, true};
inline constexpr SettingKey<std::string> vocabulary{"vocabulary", &AppSettings::vocabulary, true};
inline constexpr SettingKey<double> stopAfterSilence{"stopAfterSilence", &AppSettings::stopAfterSilence};
inline constexpr SettingKey<bool> quietSpeech{"quietSpeech", &AppSettings::quietSpeech, false,
                                              SettingReading::lenient};
inline constexpr SettingKey<bool> useCloud{"useCloud", &AppSettings::useCloud, false, SettingReading::lenient};
inline constexpr SettingKey<bool> keepAudio{"keepAudio", &AppSettings::keepAudio};
inline constexpr SettingKey<std::string> defaultActionID{"cleanupStyle", &AppSettings::defaultActionID, true};
inline constexpr SettingKey<std::string> cleanupModel{"cleanupModel", &AppSettings::cleanupModel};
inline constexpr SettingKey<bool> autoCleanup{"autoCleanup", &AppSettings::autoCleanup};
inline constexpr SettingKey<CleanupStrength> cleanupStrength{"cleanupStrength", &AppSettings::cleanupStrength, true};
inline constexpr SettingKey<std::string> commandModel{"commandModel", &AppSettings::commandModel};
inline constexpr SettingKey<std::string> commandRetryModel{"commandRetryModel", &AppSettings::commandRetryModel};
inline constexpr SettingKey<std::string> openRouterCommandModel{"openRouterCommandModel",
                                                                &AppSettings::openRouterCommandModel};
inline constexpr SettingKey<std::string> openRouterCommandRetryModel{"openRouterCommandRetryModel",
                                                                     &AppSettings::openRouterCommandRetryModel};
inline constexpr SettingKey<std::vector<std::string>> recentCommandRequests{"recentCommandRequests",
                                                                            &AppSettings::recentCommandRequests};
inline constexpr SettingKey<std::map<std::string, Date>> recentCommandDates{"recentCommandDates",
                                                                            &AppSettings::recentCommandDates};
inline constexpr SettingKey<std::string> activeModeID{"activeModeID", &AppSettings::activeModeID, true};
inline constexpr SettingKey<std::set<std::string>> hiddenPaletteActionIDs{"hiddenPaletteActions",
                                                                          &AppSettings::hiddenPaletteActionIDs};
inline constexpr SettingKey<std::map<std::string, std::string>> appModeRules{"appModeRules",
                                                                             &AppSettings::appModeRules, true};
inline constexpr SettingKey<std::map<std::string, std::int64_t>> actionUsage{"actionUsage", &AppSettings::actionUsage};
inline constexpr SettingKey<PlanOptions> planOptions{"planOptions", &AppSettings::planOptions};
inline constexpr SettingKey<TranscriptionRoute> transcriptionRoute{"transcriptionRoute",
                                                                   &AppSettings::transcriptionRoute, true};
inline constexpr SettingKey<std::string> localModelID{"localModelID", &AppSettings::localModelID};
inline constexpr SettingKey<AIProvider> transcriptionProvider{"transcriptionProvider",
                                                              &AppSettings::transcriptionProvider, true};
inline constexpr SettingKey<AIProvider> cleanupProvider{"cleanupProvider", &AppSettings::cleanupProvider, true};
inline constexpr SettingKey<std::string> openRouterTranscriptionModel{"openRouterTranscriptionModel",
                                                                      &AppSettings::openRouterTranscriptionModel, true};
inline constexpr SettingKey<std::string> openRouterCleanupModel{"openRouterCleanupModel",
                                                                &AppSettings::openRouterCleanupModel, true};
inline constexpr SettingKey<bool> hasCompletedOnboarding{"hasCompletedOnboarding", &AppSettings::hasCompletedOnboarding};
inline constexpr SettingKey<bool> restoreClipboard{"restoreClipboard", &AppSettings::restoreClipboard, true};
inline constexpr SettingKey<bool> showsStatusPill{"showsStatusPill", &AppSettings::showsStatusPill};
inline constexpr SettingKey<PaletteTiming> paletteTiming{"paletteTiming", &AppSettings::paletteTiming, true};
inline constexpr SettingKey<PalettePlacement> palettePlacement{"palettePlacement", &AppSettings::palettePlacement,
                                                               true};
inline constexpr SettingKey<bool> paletteShortcutEnabled{"paletteShortcutEnabled", &AppSettings::paletteShortcutEnabled};
inline constexpr SettingKey<PushToTalkMode> pushToTalkMode{"pushToTalkMode", &AppSettings::pushToTalkMode};

// The settings of one key each, read and written alike.
inline constexpr std::tuple all{model, language, uiLanguage, autoPaste, baseURL, vocabulary, stopAfterSilence,
                                quietSpeech, useCloud, keepAudio, defaultActionID, cleanupModel, autoCleanup,
                                cleanupStrength, commandModel, commandRetryModel, openRouterCommandModel,
                                openRouterCommandRetryModel, recentCommandRequests, recentCommandDates,
                                activeModeID, hiddenPaletteActionIDs, appModeRules, actionUsage, planOptions,
                                transcriptionRoute, localModelID, transcriptionProvider, cleanupProvider,
                                openRouterTranscriptionModel, openRouterCleanupModel, hasCompletedOnboarding,
                                restoreClipboard, showsStatusPill, paletteTiming, palettePlacement,
                                paletteShortcutEnabled, pushToTalkMode};

// Settings kept in their own forms: the transcription options (JSON data, with an older Boolean
// beside them), the saved modes and snippets (kCustomModesKey, kVoiceSnippetsKey), the two
// shortcuts, the palette's position, and the applications that get a paste only.
inline constexpr const char* transcriptionSettings = "transcriptionSettings";
inline constexpr const char* legacyStreamResults = "streamResults";
inline constexpr ShortcutKeys shortcut{"shortcutModifiers", "shortcutKeyCode", "shortcutModifier", "shortcutKey"};
inline constexpr ShortcutKeys paletteShortcut{"paletteShortcutModifiers", "paletteShortcutKeyCode",
                                              "paletteShortcutModifier", "paletteShortcutKey"};
inline constexpr const char* paletteOriginX = "paletteOriginX";
inline constexpr const char* paletteOriginY = "paletteOriginY";
inline constexpr const char* pasteOnlyApps = "pasteOnlyApps";
}  // namespace settingkeys

// Stored forms by type. Reading leaves `value` (the default) as it is when the key is absent or
// its value has another type or cannot be decoded.
namespace settingcodec {
void read(const SettingsStore& store, const char* key, SettingReading reading, bool& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, double& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, std::string& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, std::vector<std::string>& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, std::set<std::string>& value);
void read(const SettingsStore& store, const char* key, SettingReading reading,
          std::map<std::string, std::string>& value);
void read(const SettingsStore& store, const char* key, SettingReading reading,
          std::map<std::string, std::int64_t>& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, std::map<std::string, Date>& value);
void read(const SettingsStore& store, const char* key, SettingReading reading, PlanOptions& value);
std::optional<std::string> storedText(const SettingsStore& store, const char* key);
template <typename E>
  requires std::is_enum_v<E>
void read(const SettingsStore& store, const char* key, SettingReading, E& value) {
  if (const auto raw = storedText(store, key)) value = fromRawValue<E>(*raw).value_or(value);
}

void write(SettingsStore& store, const char* key, bool value);
void write(SettingsStore& store, const char* key, double value);
void write(SettingsStore& store, const char* key, const std::string& value);
void write(SettingsStore& store, const char* key, const std::vector<std::string>& value);
void write(SettingsStore& store, const char* key, const std::set<std::string>& value);
void write(SettingsStore& store, const char* key, const std::map<std::string, std::string>& value);
void write(SettingsStore& store, const char* key, const std::map<std::string, std::int64_t>& value);
void write(SettingsStore& store, const char* key, const std::map<std::string, Date>& value);
void write(SettingsStore& store, const char* key, const PlanOptions& value);
template <typename E>
  requires std::is_enum_v<E>
void write(SettingsStore& store, const char* key, E value) {
  write(store, key, std::string(rawValue(value)));
}
}  // namespace settingcodec

// A shortcut as stored: from the integer pair when the key code is there (both integers, the
// modifiers none when absent), else from the older pair, else none. A value present but of another
// type, or a shortcut that types text, gives none.
struct ShortcutReading {
  std::optional<ShortcutChoice> shortcut;
  // The stored shortcut left out because it types text (`ShortcutChoice::typesText`).
  std::optional<ShortcutChoice> refused;
};
ShortcutReading readShortcut(const SettingsStore& store, const ShortcutKeys& keys);
void writeShortcut(SettingsStore& store, const ShortcutKeys& keys, const ShortcutChoice& shortcut);

}  // namespace quillory
