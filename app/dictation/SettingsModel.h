#pragma once
// The user's settings as a view model: every persisted setting with its setter (each change is
// written at once under its key, and a synced one schedules one settings push half a second
// after the last change), the two API keys in the keychain, the saved modes, palette actions and
// voice snippets, and the settings that follow the user to other computers. The settings window
// binds here. Lives on the main thread.
//
// The keys are read and written away from the main thread: they are empty until the keyring
// answers, and a key typed before that wins over the stored one. Settings another program changes
// in the store are read again and told like the model's own changes (kept recordings are only
// ever deleted from here).
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/dictation/AppSettings.h"
#include "platform/clock/Clock.h"
#include "platform/defaults/ObserverList.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CloudSync;
class SecretStore;
class SettingsStore;
struct SyncedSettings;

class SettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool autoPaste READ autoPaste WRITE setAutoPaste NOTIFY settingsChanged)
  Q_PROPERTY(bool restoreClipboard READ restoreClipboard WRITE setRestoreClipboard NOTIFY settingsChanged)
  Q_PROPERTY(bool keepAudio READ keepAudio WRITE setKeepAudio NOTIFY settingsChanged)
  Q_PROPERTY(bool autoCleanup READ autoCleanup WRITE setAutoCleanup NOTIFY settingsChanged)
  Q_PROPERTY(bool quietSpeech READ quietSpeech WRITE setQuietSpeech NOTIFY settingsChanged)
  Q_PROPERTY(bool useCloud READ useCloud WRITE setUseCloud NOTIFY settingsChanged)
  Q_PROPERTY(bool showsStatusPill READ showsStatusPill WRITE setShowsStatusPill NOTIFY settingsChanged)
  Q_PROPERTY(double stopAfterSilence READ stopAfterSilence WRITE setStopAfterSilence NOTIFY settingsChanged)
  Q_PROPERTY(QString language READ languageQ WRITE setLanguageQ NOTIFY settingsChanged)
  Q_PROPERTY(QString vocabulary READ vocabularyQ WRITE setVocabularyQ NOTIFY settingsChanged)
  Q_PROPERTY(QString baseURL READ baseURLQ WRITE setBaseURLQ NOTIFY settingsChanged)
  Q_PROPERTY(QString localModelID READ localModelIDQ WRITE setLocalModelIDQ NOTIFY settingsChanged)
  Q_PROPERTY(QString transcriptionRoute READ transcriptionRouteQ WRITE setTranscriptionRouteQ NOTIFY settingsChanged)

 public:
  SettingsModel(SettingsStore& defaults, SecretStore& keychain, Scheduler& scheduler, QObject* parent = nullptr);

  const AppSettings& values() const { return s_; }
  // Where settings pushes go; none: no push.
  void setCloudSync(CloudSync* sync) { cloudSync_ = sync; }

  // --- API keys
  const std::string& apiKey() const { return apiKey_; }
  const std::string& openRouterKey() const { return openRouterKey_; }
  void setApiKey(std::string value);
  void setOpenRouterKey(std::string value);
  void trimAPIKeys();
  // Whether the keyring has answered for both keys.
  bool keysLoaded() const { return keysAnswered_ == 2; }
  // Why the last key could not be kept in the keyring; empty once a key was kept.
  const std::string& keychainProblem() const { return keychainProblem_; }

  // --- one setter per setting
  void setTranscriptionSettings(TranscriptionSettings value);
  void setModel(TranscriptionModel value);
  void setLanguage(std::string value);
  void setUiLanguage(std::string value);
  // The locale of the views: the desktop's for "system", else the one the language names.
  QLocale interfaceLocale() const;
  bool autoPaste() const { return s_.autoPaste; }
  void setAutoPaste(bool value);
  void setBaseURL(std::string value);
  void setVocabulary(std::string value);
  double stopAfterSilence() const { return s_.stopAfterSilence; }
  void setStopAfterSilence(double value);
  bool quietSpeech() const { return s_.quietSpeech; }
  void setQuietSpeech(bool value);
  bool useCloud() const { return s_.useCloud; }
  void setUseCloud(bool value);
  bool keepAudio() const { return s_.keepAudio; }
  void setKeepAudio(bool value);
  void setDefaultActionID(std::string value);
  void setCleanupModel(std::string value);
  bool autoCleanup() const { return s_.autoCleanup; }
  void setAutoCleanup(bool value);
  void setCleanupStrength(CleanupStrength value);
  void setCommandModel(std::string value);
  void setCommandRetryModel(std::string value);
  void setOpenRouterCommandModel(std::string value);
  void setOpenRouterCommandRetryModel(std::string value);
  void setRecentCommandRequests(std::vector<std::string> value);
  void setRecentCommandDates(std::map<std::string, Date> value);
  void setActiveModeID(std::string value);
  void setCustomActions(std::vector<TextAction> value);
  void setHiddenPaletteActionIDs(std::set<std::string> value);
  void setAppModeRules(std::map<std::string, std::string> value);
  void setSnippets(std::vector<VoiceSnippet> value);
  void setActionUsage(std::map<std::string, std::int64_t> value);
  void setPlanOptions(PlanOptions value);
  void setTranscriptionRoute(TranscriptionRoute value);
  void setLocalModelID(std::string value);
  void setTranscriptionProvider(AIProvider value);
  void setCleanupProvider(AIProvider value);
  void setOpenRouterTranscriptionModel(std::string value);
  void setOpenRouterCleanupModel(std::string value);
  void setHasCompletedOnboarding(bool value);
  bool restoreClipboard() const { return s_.restoreClipboard; }
  void setRestoreClipboard(bool value);
  bool showsStatusPill() const { return s_.showsStatusPill; }
  void setShowsStatusPill(bool value);
  void setPaletteTiming(PaletteTiming value);
  void setPalettePlacement(PalettePlacement value);
  void setPaletteShortcutEnabled(bool value);
  void setPaletteShortcut(ShortcutChoice value);
  // Where the user last moved the palette (y upwards); none forgets it.
  void setPaletteOrigin(std::optional<std::pair<double, double>> value);
  void setShortcut(ShortcutChoice value);
  void setPushToTalkMode(PushToTalkMode value);
  void setPasteOnly(const std::set<std::string>& identifiers);

  // --- modes, palette actions, snippets
  std::vector<TextAction> defaultActionChoices() const;
  std::vector<TextAction> paletteActions() const;
  std::vector<TextAction> visiblePaletteActions() const;
  void setPaletteActionHidden(const std::string& id, bool shown);
  void addCustomMode(const std::string& title, const std::string& instruction);
  void removeCustomMode(const std::string& id);
  void recordActionUse(const std::string& id, const std::optional<std::string>& bundleIdentifier);
  void addSnippet(const std::string& trigger, const std::string& expansion);
  void removeSnippet(const Uuid& id);

  // --- settings sync
  SyncedSettings syncedSettingsSnapshot() const;
  // A received value goes through the setters without being pushed back.
  void applySyncedSettings(const SyncedSettings& received);

 signals:
  void settingsChanged();
  void shortcutChanged();
  void pushToTalkModeChanged();
  void paletteShortcutEnabledChanged();
  void paletteShortcutChanged();
  void uiLanguageChanged();
  // A setting that decides how the cloud is reached changed: streaming may work again.
  void transportChanged();
  // Keeping recordings was turned off: the kept ones are to go.
  void keepAudioTurnedOff();

 private:
  template <typename T>
  void set(const SettingKey<T>& key, T value);
  void scheduleSettingsPush();
  // Takes over what another program changed in the settings store.
  void reloadFromStore();
  void writeSecret(const char* account, std::string value);
  void keyArrived(std::string& key, bool edited, std::string stored);

  QString languageQ() const { return QString::fromStdString(s_.language); }
  void setLanguageQ(const QString& v) { setLanguage(v.toStdString()); }
  QString vocabularyQ() const { return QString::fromStdString(s_.vocabulary); }
  void setVocabularyQ(const QString& v) { setVocabulary(v.toStdString()); }
  QString baseURLQ() const { return QString::fromStdString(s_.baseURL); }
  void setBaseURLQ(const QString& v) { setBaseURL(v.toStdString()); }
  QString localModelIDQ() const { return QString::fromStdString(s_.localModelID); }
  void setLocalModelIDQ(const QString& v) { setLocalModelID(v.toStdString()); }
  QString transcriptionRouteQ() const { return QString::fromStdString(std::string(rawValue(s_.transcriptionRoute))); }
  void setTranscriptionRouteQ(const QString& v);

  SettingsStore& defaults_;
  SecretStore& keychain_;
  Scheduler& scheduler_;
  CloudSync* cloudSync_ = nullptr;
  AppSettings s_;
  std::string apiKey_;
  std::string openRouterKey_;
  bool apiKeyEdited_ = false;
  bool openRouterKeyEdited_ = false;
  int keysAnswered_ = 0;
  std::string keychainProblem_;
  bool isApplyingRemote_ = false;
  ScheduledTask settingsPush_;
  Subscription externalChanges_;
  LifetimeGuard guard_;
};

}  // namespace quillory
