// The settings that follow the user to other computers: the snapshot pushed after a change, and
// a received value applied through the settings' own setters without pushing it back.

#include "app/dictation/SettingsModel.h"
#include "app/notes-model/SyncedSettings.h"
#include "app/shell/HotKeyController.h"

namespace quillory {

// Also used by reloadFromStore to tell whether a change concerns other computers, so a field added
// here is compared there as well. Choices travel as their raw strings, which applySyncedSettings
// parses back.
SyncedSettings SettingsModel::syncedSettingsSnapshot() const {
  SyncedSettings s;
  s.model = std::string(rawValue(s_.model));
  s.language = s_.language;
  s.uiLanguage = s_.uiLanguage;
  s.baseURL = s_.baseURL;
  s.vocabulary = s_.vocabulary;
  // The default action travels under the name cleanupStyle; the receiving side maps it back to
  // defaultActionID.
  s.cleanupStyle = s_.defaultActionID;
  s.transcriptionProvider = std::string(rawValue(s_.transcriptionProvider));
  s.cleanupProvider = std::string(rawValue(s_.cleanupProvider));
  s.openRouterTranscriptionModel = s_.openRouterTranscriptionModel;
  s.openRouterCleanupModel = s_.openRouterCleanupModel;
  s.activeModeID = s_.activeModeID;
  // A list that could not be read is left out rather than pushed as empty over other computers'.
  if (!s_.customActionsUnreadable) s.customActions = s_.customActions;
  s.appModeRules = s_.appModeRules;
  if (!s_.snippetsUnreadable) s.snippets = s_.snippets;
  s.cleanupStrength = std::string(rawValue(s_.cleanupStrength));
  s.transcriptionRoute = std::string(rawValue(s_.transcriptionRoute));
  s.paletteTiming = std::string(rawValue(s_.paletteTiming));
  s.autoPaste = s_.autoPaste;
  s.restoreClipboard = s_.restoreClipboard;
  s.shortcutModifiers = s_.shortcut.modifiers.rawValue;
  s.shortcutKeyCode = s_.shortcut.keyCode;
  // The shortcut is sent in two forms: the modifiers and key code always, the legacy pair only
  // when the shortcut can be expressed that way.
  if (auto pair = legacyPair(s_.shortcut.modifiers.rawValue, s_.shortcut.keyCode)) {
    s.shortcutModifier = pair->first;
    s.shortcutKey = pair->second;
  }
  return s;
}

// Applies each field that is present and differs from the current one, through its setter, so it
// is stored and signalled like a local change. The flag makes scheduleSettingsPush return early,
// which keeps two computers from pushing the same values back and forth. It has to be reset at the
// end, or later local changes would not be pushed.
void SettingsModel::applySyncedSettings(const SyncedSettings& r) {
  isApplyingRemote_ = true;
  // An absent value leaves the setting alone, and an equal one is skipped because the setters
  // would write and signal it again.
  auto text = [](const std::optional<std::string>& value, const std::string& current, auto set) {
    if (value && *value != current) set(*value);
  };
  auto flag = [](const std::optional<bool>& value, bool current, auto set) {
    if (value && *value != current) set(*value);
  };
  auto choice = [](const std::optional<std::string>& value, auto current, auto set) {
    if (!value) return;
    // The type to parse comes from the current value. A raw string that does not parse is ignored,
    // so a choice unknown here leaves the present one in force.
    if (auto parsed = fromRawValue<decltype(current)>(*value); parsed && *parsed != current) set(*parsed);
  };
  choice(r.model, s_.model, [this](TranscriptionModel v) { setModel(v); });
  text(r.language, s_.language, [this](const std::string& v) { setLanguage(v); });
  text(r.uiLanguage, s_.uiLanguage, [this](const std::string& v) { setUiLanguage(v); });
  text(r.baseURL, s_.baseURL, [this](const std::string& v) { setBaseURL(v); });
  text(r.vocabulary, s_.vocabulary, [this](const std::string& v) { setVocabulary(v); });
  text(r.cleanupStyle, s_.defaultActionID,
       [this](const std::string& v) { setDefaultActionID(v == "message" ? "tidy" : v); });
  choice(r.transcriptionProvider, s_.transcriptionProvider, [this](AIProvider v) { setTranscriptionProvider(v); });
  choice(r.cleanupProvider, s_.cleanupProvider, [this](AIProvider v) { setCleanupProvider(v); });
  text(r.openRouterTranscriptionModel, s_.openRouterTranscriptionModel,
       [this](const std::string& v) { setOpenRouterTranscriptionModel(v); });
  text(r.openRouterCleanupModel, s_.openRouterCleanupModel,
       [this](const std::string& v) { setOpenRouterCleanupModel(v); });
  text(r.activeModeID, s_.activeModeID, [this](const std::string& v) { setActiveModeID(v); });
  // Compared and replaced as a whole: a received list is not merged with the local one, so entries
  // missing from it disappear here.
  if (r.customActions && *r.customActions != s_.customActions) setCustomActions(*r.customActions);
  if (r.appModeRules && *r.appModeRules != s_.appModeRules) setAppModeRules(*r.appModeRules);
  if (r.snippets && *r.snippets != s_.snippets) setSnippets(*r.snippets);
  choice(r.cleanupStrength, s_.cleanupStrength, [this](CleanupStrength v) { setCleanupStrength(v); });
  choice(r.transcriptionRoute, s_.transcriptionRoute, [this](TranscriptionRoute v) { setTranscriptionRoute(v); });
  choice(r.paletteTiming, s_.paletteTiming, [this](PaletteTiming v) { setPaletteTiming(v); });
  flag(r.autoPaste, s_.autoPaste, [this](bool v) { setAutoPaste(v); });
  flag(r.restoreClipboard, s_.restoreClipboard, [this](bool v) { setRestoreClipboard(v); });
  std::optional<ShortcutChoice> shortcut;
  // The modifiers and key code win when both are present. The legacy pair is looked at only if
  // either is missing, and a pair that cannot be converted leaves the shortcut unchanged.
  if (r.shortcutModifiers && r.shortcutKeyCode) {
    shortcut = ShortcutChoice{{*r.shortcutModifiers}, ShortcutChoice::storedKeyCode(*r.shortcutKeyCode)};
  } else if (r.shortcutModifier && r.shortcutKey) {
    if (auto legacy = shortcutFromLegacy(*r.shortcutModifier, *r.shortcutKey)) {
      shortcut = ShortcutChoice{{legacy->modifiers}, legacy->keyCode};
    }
  }
  // A shortcut that types text is never taken for the whole desktop, from another computer either.
  if (shortcut && !shortcut->typesText() && *shortcut != s_.shortcut) setShortcut(*shortcut);
  isApplyingRemote_ = false;
}

}  // namespace quillory
