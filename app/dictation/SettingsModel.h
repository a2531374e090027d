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

#include "app/cloud/SecretStore.h"
#include "app/dictation/AppSettings.h"
#include "app/dictation/SettingProperties.h"
#include "platform/clock/Clock.h"
#include "platform/defaults/ObserverList.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CloudSync;
class SettingsStore;
struct SyncedSettings;

class SettingsModel final : public QObject {
  Q_OBJECT
  QUILLORY_SETTING_PROPERTIES(QUILLORY_SETTING_Q_PROPERTY)

 public:
  SettingsModel(SettingsStore& defaults, SecretStore& keychain, Scheduler& scheduler, QObject* parent = nullptr);

  const AppSettings& values() const { return s_; }
  // Where settings pushes go; none: no push.
  void setCloudSync(CloudSync* sync) { cloudSync_ = sync; }

  // --- API keys
  const std::string& apiKey() const { return openAI_.key; }
  const std::string& openRouterKey() const { return openRouter_.key; }
  void setApiKey(std::string value);
  void setOpenRouterKey(std::string value);
  void trimAPIKeys();
  // Whether the keyring has answered for both keys.
  bool keysLoaded() const { return keysAnswered_ == 2; }
  // Whether a read of the keys waits for the keyring (a locked keyring waits for its unlock).
  bool keysPending() const { return keyReadsPending_ > 0; }
  // Why the last read of the provider's key failed (a locked keyring); empty when it was read.
  const std::string& keyReadProblem(AIProvider provider) const { return keyState(provider).readProblem; }
  // Whether that read failed because the keyring is locked (`unlockKeys` may give the key).
  bool keyLocked(AIProvider provider) const { return keyState(provider).locked; }
  // Reads both keys again, never asking the user to unlock the keyring: the keyring announced a
  // change, or a take needs them. A key typed or saved meanwhile wins over what the read brings;
  // a read still waiting is not asked twice.
  void rereadKeys();
  // Reads the keys that read as locked again, asking the user to unlock the keyring (its prompt
  // grabs the keyboard: only when the user acts on a key, never while a take records); `done`
  // runs once the keyring has answered (at once when no key is locked).
  void unlockKeys(std::function<void()> done = {});
  // While held (a take records), an unlock waits: its prompt would take the keyboard from the
  // record shortcut. Released, the unlocks asked meanwhile go ahead.
  void holdPrompts(bool held);
  // Why the last key could not be kept in the keyring; empty once a key was kept.
  const std::string& keychainProblem() const { return keychainProblem_; }

  // --- one setter per setting (the lists are in SettingProperties.h)
#define QUILLORY_DECLARE_PROPERTY(type, qml, name, setter, facade) \
  type name() const { return s_.name; }                           \
  void setter(type value);
  QUILLORY_SETTING_PROPERTIES(QUILLORY_DECLARE_PROPERTY)
#undef QUILLORY_DECLARE_PROPERTY
#define QUILLORY_DECLARE_SETTER(setter, ...) void setter(__VA_ARGS__ value);
  QUILLORY_SETTING_SETTERS(QUILLORY_DECLARE_SETTER)
#undef QUILLORY_DECLARE_SETTER
  // The locale of the views: the desktop's for "system", else the one the language names.
  QLocale interfaceLocale() const;
  // Where the user last moved the palette (y upwards); none forgets it.
  void setPaletteOrigin(std::optional<std::pair<double, double>> value);
  void setPasteOnly(const std::set<std::string>& identifiers);
  // The stored paste-only list; empty when absent or not a list of strings.
  std::set<std::string> pasteOnly() const;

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
  // A key as the keyring last gave it, or as typed since.
  struct KeyState {
    std::string key;
    bool edited = false;
    std::string readProblem;
    bool locked = false;
  };
  const KeyState& keyState(AIProvider provider) const {
    return provider == AIProvider::openRouter ? openRouter_ : openAI_;
  }
  void keyArrived(KeyState& state, std::string stored, const std::optional<SecretProblem>& problem);
  void readKey(const char* account, SecretStore::Unlock unlock, KeyState& state);

  QUILLORY_SETTING_PROPERTIES(QUILLORY_SETTING_QML_ACCESSORS)

  SettingsStore& defaults_;
  SecretStore& keychain_;
  Scheduler& scheduler_;
  CloudSync* cloudSync_ = nullptr;
  AppSettings s_;
  KeyState openAI_;
  KeyState openRouter_;
  // Run once the key reads under way have answered.
  std::vector<std::function<void()>> afterKeyReads_;
  bool promptsHeld_ = false;
  std::vector<std::function<void()>> heldUnlocks_;
  int keysAnswered_ = 0;
  int keyReadsPending_ = 0;
  // Counts the keys written, so that a read asked before a write does not undo it.
  int keyWrites_ = 0;
  std::string keychainProblem_;
  bool isApplyingRemote_ = false;
  ScheduledTask settingsPush_;
  Subscription externalChanges_;
  LifetimeGuard guard_;
};

}  // namespace quillory
