// The settings as properties: each change writes its key at once, and the synced ones schedule
// one settings push half a second after the last change.
#include <algorithm>

#include "app/cloud/SecretStore.h"
#include "app/dictation/AppModel.h"
#include "app/i18n/InterfaceLanguage.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/StoredList.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/text/Unicode.h"

namespace quillory {

namespace {
constexpr double kSettingsPushDelay = 0.5;
}

void AppModel::scheduleSettingsPush() {
  if (isApplyingRemote_) return;
  settingsPush_ = ScheduledTask(x_.scheduler, Seconds(kSettingsPushDelay), [this] {
    if (x_.cloudSync != nullptr) x_.cloudSync->pushSettings(syncedSettingsSnapshot());
  });
}

void AppModel::writeSecret(const char* account, std::string value) {
  auto write = [&keychain = x_.keychain, account = std::string(account), value = std::move(value)] {
    keychain.saveSecret(value, account);
  };
  if (x_.background) {
    x_.background(std::move(write));
  } else {
    write();
  }
}

void AppModel::setApiKey(std::string value) {
  if (value == apiKey_) return;
  apiKey_ = std::move(value);
  writeSecret("openai-api-key", apiKey_);
  emit settingsChanged();
}

void AppModel::setOpenRouterKey(std::string value) {
  if (value == openRouterKey_) return;
  openRouterKey_ = std::move(value);
  writeSecret("openrouter-api-key", openRouterKey_);
  emit settingsChanged();
}

void AppModel::trimAPIKeys() {
  setApiKey(text::trimmed(apiKey_));
  setOpenRouterKey(text::trimmed(openRouterKey_));
}

#define QUILLORY_TEXT_SETTING(Setter, field, key, push) \
  void AppModel::Setter(std::string value) {            \
    s_.field = std::move(value);                        \
    x_.defaults.set(key, s_.field);                     \
    if (push) scheduleSettingsPush();                   \
    emit settingsChanged();                             \
  }
#define QUILLORY_BOOL_SETTING(Setter, field, key, push) \
  void AppModel::Setter(bool value) {                   \
    s_.field = value;                                   \
    x_.defaults.set(key, value);                        \
    if (push) scheduleSettingsPush();                   \
    emit settingsChanged();                             \
  }
#define QUILLORY_ENUM_SETTING(Setter, Type, field, key, push) \
  void AppModel::Setter(Type value) {                         \
    s_.field = value;                                         \
    x_.defaults.set(key, std::string(rawValue(value)));       \
    if (push) scheduleSettingsPush();                         \
    emit settingsChanged();                                   \
  }

QUILLORY_TEXT_SETTING(setLanguage, language, "language", true)
QUILLORY_TEXT_SETTING(setVocabulary, vocabulary, "vocabulary", true)
QUILLORY_TEXT_SETTING(setDefaultActionID, defaultActionID, "cleanupStyle", true)
QUILLORY_TEXT_SETTING(setCleanupModel, cleanupModel, "cleanupModel", false)
QUILLORY_TEXT_SETTING(setCommandModel, commandModel, "commandModel", false)
QUILLORY_TEXT_SETTING(setCommandRetryModel, commandRetryModel, "commandRetryModel", false)
QUILLORY_TEXT_SETTING(setOpenRouterCommandModel, openRouterCommandModel, "openRouterCommandModel", false)
QUILLORY_TEXT_SETTING(setOpenRouterCommandRetryModel, openRouterCommandRetryModel, "openRouterCommandRetryModel",
                      false)
QUILLORY_TEXT_SETTING(setOpenRouterTranscriptionModel, openRouterTranscriptionModel, "openRouterTranscriptionModel",
                      true)
QUILLORY_TEXT_SETTING(setOpenRouterCleanupModel, openRouterCleanupModel, "openRouterCleanupModel", true)
QUILLORY_TEXT_SETTING(setLocalModelID, localModelID, "localModelID", false)
QUILLORY_TEXT_SETTING(setActiveModeID, activeModeID, "activeModeID", true)

QUILLORY_BOOL_SETTING(setAutoPaste, autoPaste, "autoPaste", true)
QUILLORY_BOOL_SETTING(setRestoreClipboard, restoreClipboard, "restoreClipboard", true)
QUILLORY_BOOL_SETTING(setQuietSpeech, quietSpeech, "quietSpeech", false)
QUILLORY_BOOL_SETTING(setUseCloud, useCloud, "useCloud", false)
QUILLORY_BOOL_SETTING(setAutoCleanup, autoCleanup, "autoCleanup", false)
QUILLORY_BOOL_SETTING(setShowsStatusPill, showsStatusPill, "showsStatusPill", false)

QUILLORY_ENUM_SETTING(setCleanupProvider, AIProvider, cleanupProvider, "cleanupProvider", true)
QUILLORY_ENUM_SETTING(setCleanupStrength, CleanupStrength, cleanupStrength, "cleanupStrength", true)
QUILLORY_ENUM_SETTING(setPaletteTiming, PaletteTiming, paletteTiming, "paletteTiming", true)
QUILLORY_ENUM_SETTING(setPalettePlacement, PalettePlacement, palettePlacement, "palettePlacement", true)
QUILLORY_ENUM_SETTING(setTranscriptionRoute, TranscriptionRoute, transcriptionRoute, "transcriptionRoute", true)

#undef QUILLORY_TEXT_SETTING
#undef QUILLORY_BOOL_SETTING
#undef QUILLORY_ENUM_SETTING

void AppModel::setPushToTalkMode(PushToTalkMode value) {
  s_.pushToTalkMode = value;
  x_.defaults.set("pushToTalkMode", std::string(rawValue(value)));
  emit settingsChanged();
  emit pushToTalkModeChanged();
}

void AppModel::setTranscriptionRouteQ(const QString& v) {
  if (auto route = fromRawValue<TranscriptionRoute>(v.toStdString())) setTranscriptionRoute(*route);
}

void AppModel::setTranscriptionSettings(TranscriptionSettings value) {
  s_.transcriptionSettings = std::move(value);
  if (auto json = s_.transcriptionSettings.toJson()) x_.defaults.set("transcriptionSettings", SettingsData{*json});
  streamingWorks_ = true;
  emit settingsChanged();
}

void AppModel::setModel(TranscriptionModel value) {
  s_.model = value;
  x_.defaults.set("model", std::string(rawValue(value)));
  streamingWorks_ = true;
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setUiLanguage(std::string value) {
  s_.uiLanguage = std::move(value);
  x_.defaults.set("uiLanguage", s_.uiLanguage);
  setInterfaceLanguageOverride(s_.uiLanguage);
  scheduleSettingsPush();
  emit settingsChanged();
  emit statusChanged();
}

QLocale AppModel::interfaceLocale() const {
  return s_.uiLanguage == "system" ? QLocale::system() : QLocale(QString::fromStdString(s_.uiLanguage));
}

void AppModel::setBaseURL(std::string value) {
  s_.baseURL = std::move(value);
  x_.defaults.set("baseURL", s_.baseURL);
  streamingWorks_ = true;
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setTranscriptionProvider(AIProvider value) {
  s_.transcriptionProvider = value;
  x_.defaults.set("transcriptionProvider", std::string(rawValue(value)));
  streamingWorks_ = true;
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setStopAfterSilence(double value) {
  s_.stopAfterSilence = value;
  x_.defaults.set("stopAfterSilence", value);
  emit settingsChanged();
}

void AppModel::setKeepAudio(bool value) {
  s_.keepAudio = value;
  x_.defaults.set("keepAudio", value);
  if (!value) discardStoredAudio();
  emit settingsChanged();
}

void AppModel::setHasCompletedOnboarding(bool value) {
  s_.hasCompletedOnboarding = value;
  x_.defaults.set("hasCompletedOnboarding", value);
  emit settingsChanged();
}

void AppModel::setPaletteShortcutEnabled(bool value) {
  s_.paletteShortcutEnabled = value;
  x_.defaults.set("paletteShortcutEnabled", value);
  emit settingsChanged();
  emit paletteShortcutEnabledChanged();
}

void AppModel::setRecentCommandRequests(std::vector<std::string> value) {
  s_.recentCommandRequests = std::move(value);
  x_.defaults.set("recentCommandRequests", StringList(s_.recentCommandRequests));
  emit settingsChanged();
}

void AppModel::setRecentCommandDates(std::map<std::string, Date> value) {
  s_.recentCommandDates = std::move(value);
  writeRecentCommandDates(x_.defaults, s_.recentCommandDates);
  emit settingsChanged();
}

void AppModel::setCustomActions(std::vector<TextAction> value) {
  s_.customActions = std::move(value);
  storedlist::saveStoredList(x_.defaults, kCustomModesKey, s_.customActionsUnreadable,
                             encodeCustomModes(s_.customActions));
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setHiddenPaletteActionIDs(std::set<std::string> value) {
  s_.hiddenPaletteActionIDs = std::move(value);
  // A set iterates in ascending order.
  x_.defaults.set("hiddenPaletteActions",
                  StringList(s_.hiddenPaletteActionIDs.begin(), s_.hiddenPaletteActionIDs.end()));
  emit settingsChanged();
}

void AppModel::setAppModeRules(std::map<std::string, std::string> value) {
  s_.appModeRules = std::move(value);
  writeStringMap(x_.defaults, "appModeRules", s_.appModeRules);
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setSnippets(std::vector<VoiceSnippet> value) {
  s_.snippets = std::move(value);
  storedlist::saveStoredList(x_.defaults, kVoiceSnippetsKey, s_.snippetsUnreadable,
                             encodeVoiceSnippets(s_.snippets));
  scheduleSettingsPush();
  emit settingsChanged();
}

void AppModel::setActionUsage(std::map<std::string, std::int64_t> value) {
  s_.actionUsage = std::move(value);
  writeActionUsage(x_.defaults, s_.actionUsage);
  emit settingsChanged();
}

void AppModel::setPlanOptions(PlanOptions value) {
  s_.planOptions = value;
  writePlanOptions(x_.defaults, value);
  emit settingsChanged();
}

void AppModel::setPaletteShortcut(ShortcutChoice value) {
  s_.paletteShortcut = value;
  writeShortcut(x_.defaults, kPaletteShortcutKeys, value);
  emit settingsChanged();
  emit paletteShortcutChanged();
}

void AppModel::setShortcut(ShortcutChoice value) {
  s_.shortcut = value;
  writeShortcut(x_.defaults, kRecordShortcutKeys, value);
  scheduleSettingsPush();
  emit settingsChanged();
  emit shortcutChanged();
}

void AppModel::setPaletteOrigin(std::optional<ScreenPoint> value) {
  if (value) {
    s_.paletteOrigin = std::pair{value->x, value->y};
    x_.defaults.set("paletteOriginX", value->x);
    x_.defaults.set("paletteOriginY", value->y);
  } else {
    s_.paletteOrigin.reset();
    x_.defaults.remove("paletteOriginX");
    x_.defaults.remove("paletteOriginY");
  }
}

void AppModel::setLaunchAtLogin(bool value) {
  launchAtLogin_ = value;
  if (isApplyingLoginItem_ || x_.loginItem == nullptr) {
    emit settingsChanged();
    return;
  }
  try {
    x_.loginItem->setEnabled(value);
    launchAtLoginError_.reset();
  } catch (const std::exception& error) {
    launchAtLoginError_ = error.what();
    isApplyingLoginItem_ = true;
    setLaunchAtLogin(x_.loginItem->isEnabled());
    isApplyingLoginItem_ = false;
  }
  launchAtLoginNeedsApproval_ = x_.loginItem->requiresApproval();
  emit settingsChanged();
}

void AppModel::discardStoredAudio() {
  x_.audio.removeAllKeptAudio();
  x_.history.updateWhere([](const Transcript& note) { return !note.audioFiles.empty(); },
                         [](Transcript& note) { note.audioFiles.clear(); });
}

void AppModel::setPasteOnly(const std::set<std::string>& identifiers) {
  x_.defaults.set("pasteOnlyApps", StringList(identifiers.begin(), identifiers.end()));
}

}  // namespace quillory
