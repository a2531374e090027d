/*
 * Holds the user's settings in s_ and mirrors them to the settings store. A setter that emits
 * signals first updates the value in memory, so a slot that reads the model sees the new one.
 * Changes made outside come in through reloadFromStore, which swaps s_ as a whole and signals what
 * differs. The API keys take another path: readKey and writeSecret ask the keyring and finish in
 * callbacks, where counters decide whether an answer still applies. Unlock requests queue while
 * prompts are held or reads are pending.
 */
#include "app/dictation/SettingsModel.h"

#include <algorithm>
#include <utility>

#include "app/cloud/SecretStore.h"
#include "app/i18n/InterfaceLanguage.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/StoredList.h"
#include "app/notes-model/SyncedSettings.h"
#include "app/shell/HotKeyController.h"
#include "platform/defaults/SettingsStore.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// In seconds, counted from the latest change: changes at 0.0, 0.3 and 0.6 lead to one push at 1.1.
constexpr double kSettingsPushDelay = 0.5;

}  // namespace

SettingsModel::SettingsModel(SettingsStore& defaults, SecretStore& keychain, Scheduler& scheduler, QObject* parent)
    : QObject(parent), defaults_(defaults), keychain_(keychain), scheduler_(scheduler) {
  // Loaded before the next line, which needs the stored language, and before the observer, whose
  // reload compares against s_.
  s_ = AppSettings::load(defaults_);
  setInterfaceLanguageOverride(s_.uiLanguage);
  // The store may tell from the thread that wrote; the settings are read on the model's own.
  externalChanges_ = defaults_.observeExternalChanges([this](const std::vector<std::string>&) {
    // AutoConnection runs the reload at once on the model's own thread and queues it from another.
    // With this as the context, Qt drops a queued call once the model is destroyed.
    QMetaObject::invokeMethod(this, [this] { reloadFromStore(); }, Qt::AutoConnection);
  });
  // Read without a prompt: a locked keyring is unlocked only when the user acts on a key.
  rereadKeys();
}

// Asks the keyring for one key and settles the answer in the callback. The state is captured by
// reference, so it has to be a member such as openAI_, never a local of the caller.
void SettingsModel::readKey(const char* account, SecretStore::Unlock unlock, KeyState& state) {
  ++keyReadsPending_;
  // Decided when the read is asked, not when it answers. Later reads start only when none is
  // pending, so just the constructor's two reads count as first and keysAnswered_ stops at 2.
  const bool first = !keysLoaded();  // the reads made at the start
  keychain_.readSecret(account, unlock, guard_.guard([this, &state, first, writes = keyWrites_](
                                                         std::string stored, const std::optional<SecretProblem>& problem) {
    // Counted down before any signal, so a slot that calls keysPending() during the last answer
    // already gets false.
    --keyReadsPending_;
    const bool wasLocked = std::exchange(state.locked, problem && problem->locked);
    const std::string before = std::exchange(state.readProblem, problem ? problem->message : std::string());
    // Read now (the keyring was unlocked): what the failed read said is over.
    if (!problem && !before.empty() && keychainProblem_ == before) {
      // Cleared only while the text shown is the one this key's failed read left; a different
      // message, such as one from a failed save, stays.
      keychainProblem_.clear();
      emit settingsChanged();
    } else if (wasLocked != state.locked && !first) {
      // A first read is left out here because keyArrived emits settingsChanged for it in any case.
      emit settingsChanged();
    }
    if (first) {
      // A reread is applied only if no write came between: asked at keyWrites_ 3 and answered at
      // 4, its text is dropped. The counter covers both keys, so writing one also drops a pending
      // reread of the other. A failed reread leaves the key in memory as it was.
      keyArrived(state, std::move(stored), problem);
    } else if (writes == keyWrites_ && !problem && stored != state.key) {
      // A key written since this read was asked is the one the keyring keeps now.
      state.key = std::move(stored);
      state.edited = false;
      emit settingsChanged();
    }
    if (keyReadsPending_ == 0) {
      // The list is moved out before it runs, because a waiting unlockKeys may start new reads and
      // append to afterKeyReads_, which would invalidate a loop over the member itself.
      auto waiting = std::exchange(afterKeyReads_, {});
      for (auto& work : waiting) work();
    }
  }));
}

// Does nothing while a read is pending; the running reads bring the answer. This also keeps the
// first two reads from being joined by others before both have answered.
void SettingsModel::rereadKeys() {
  if (keyReadsPending_ > 0) return;
  readKey(kOpenAIKeyAccount, SecretStore::Unlock::never, openAI_);
  readKey(kOpenRouterKeyAccount, SecretStore::Unlock::never, openRouter_);
}

// The flag has to change before the queue runs: each entry calls unlockKeys again, which would put
// itself back in heldUnlocks_ if prompts still counted as held.
void SettingsModel::holdPrompts(bool held) {
  promptsHeld_ = held;
  if (held) return;
  auto waiting = std::exchange(heldUnlocks_, {});
  for (auto& unlock : waiting) unlock();
}

// Passes three gates in order: prompts held, reads pending, nothing locked. A request that waits
// is queued as a new call of unlockKeys, so it meets all the gates again with the state of that
// later moment; a hold that began meanwhile still stops it.
void SettingsModel::unlockKeys(std::function<void()> done) {
  if (promptsHeld_) {
    heldUnlocks_.push_back([this, done = std::move(done)]() mutable { unlockKeys(std::move(done)); });
    return;
  }
  // A read under way first tells whether the keyring is locked still.
  if (keyReadsPending_ > 0) {
    afterKeyReads_.push_back([this, done = std::move(done)]() mutable { unlockKeys(std::move(done)); });
    return;
  }
  // No read is started here, so nothing would empty afterKeyReads_; done has to be called
  // directly.
  if (!openAI_.locked && !openRouter_.locked) {
    if (done) done();
    return;
  }
  // Queued before the reads are asked, so it is in the list when the pending count returns to
  // zero. It runs whatever the answers were, also when the keys stay locked, so the caller has to
  // check keyLocked or the key itself.
  if (done) afterKeyReads_.push_back(std::move(done));
  // One prompt: the other key is read after it, without one (unlocked by then, or still locked).
  if (openAI_.locked) {
    readKey(kOpenAIKeyAccount, SecretStore::Unlock::ask, openAI_);
    readKey(kOpenRouterKeyAccount, SecretStore::Unlock::never, openRouter_);
  } else {
    readKey(kOpenRouterKeyAccount, SecretStore::Unlock::ask, openRouter_);
    readKey(kOpenAIKeyAccount, SecretStore::Unlock::never, openAI_);
  }
}

// Settles one of the two reads made by the constructor. A failed read counts as answered too, so
// keysLoaded() means that the keyring replied, not that a key was found.
void SettingsModel::keyArrived(KeyState& state, std::string stored, const std::optional<SecretProblem>& problem) {
  ++keysAnswered_;
  // A key typed meanwhile is saved after this read, so it is the one the keyring keeps.
  if (!state.edited) state.key = std::move(stored);
  // A read that failed is told like a save that failed; a later kept save clears it.
  if (problem) keychainProblem_ = problem->message;
  emit settingsChanged();
}

// Compares before touching anything, so a notice that leaves the settings equal causes no signal
// and no push. Unlike the setters, which signal even for an unchanged value, it emits each
// specific signal only when its own field differs.
void SettingsModel::reloadFromStore() {
  AppSettings loaded = AppSettings::load(defaults_);
  if (loaded == s_) return;
  // Taken before s_ is replaced, since the snapshot is built from s_. Comparing snapshots limits
  // the push to synced settings: a changed language is pushed, a changed stopAfterSilence is not,
  // as the snapshot does not carry it.
  const SyncedSettings syncedBefore = syncedSettingsSnapshot();
  const AppSettings before = std::exchange(s_, std::move(loaded));
  if (syncedSettingsSnapshot() != syncedBefore) scheduleSettingsPush();
  if (s_.model != before.model || s_.baseURL != before.baseURL ||
      s_.transcriptionProvider != before.transcriptionProvider ||
      s_.transcriptionSettings != before.transcriptionSettings) {
    emit transportChanged();
  }
  emit settingsChanged();
  if (s_.shortcut != before.shortcut) emit shortcutChanged();
  if (s_.pushToTalkMode != before.pushToTalkMode) emit pushToTalkModeChanged();
  if (s_.paletteShortcutEnabled != before.paletteShortcutEnabled) emit paletteShortcutEnabledChanged();
  if (s_.paletteShortcut != before.paletteShortcut) emit paletteShortcutChanged();
  if (s_.uiLanguage != before.uiLanguage) {
    // The override comes before the signal, so slots that fetch their texts again get the new
    // language.
    setInterfaceLanguageOverride(s_.uiLanguage);
    emit uiLanguageChanged();
  }
}

// The common path of the plain setters. It does not compare with the old value, so setting the
// same value again still writes and signals. The template is defined in this source file, so other
// files go through the named setters.
template <typename T>
void SettingsModel::set(const SettingKey<T>& key, T value) {
  s_.*key.field = std::move(value);
  // Writes from s_, because value has been moved from by now.
  settingcodec::write(defaults_, key.name, s_.*key.field);
  if (key.synced) scheduleSettingsPush();
  emit settingsChanged();
}

// Assigning settingsPush_ replaces the task that was waiting, which restarts the delay. While
// received settings are applied it returns early, and a push scheduled before that stays in place.
void SettingsModel::scheduleSettingsPush() {
  if (isApplyingRemote_) return;
  settingsPush_ = ScheduledTask(scheduler_, Seconds(kSettingsPushDelay), [this] {
    // Both the target and the snapshot are looked up when the task fires, so one push carries all
    // changes made during the delay, and setCloudSync may be called after the change.
    if (cloudSync_ != nullptr) cloudSync_->pushSettings(syncedSettingsSnapshot());
  });
}

void SettingsModel::writeSecret(const char* account, std::string value) {
  // Raised before the save is asked, so a read already under way finds a different count when it
  // answers and does not overwrite the new key.
  ++keyWrites_;
  keychain_.saveSecret(value, account, guard_.guard([this](const std::optional<std::string>& problem) {
    // A save that succeeds gives an empty text, which clears an earlier problem. The signal is
    // sent only if the text differs from the one shown.
    const std::string now = problem.value_or(std::string());
    if (now == keychainProblem_) return;
    keychainProblem_ = now;
    emit settingsChanged();
  }));
}

void SettingsModel::setApiKey(std::string value) {
  // Until the keyring has answered, the key is empty, so setting an empty value then returns here
  // and writes nothing.
  if (value == openAI_.key) return;
  // Set before the save, so a first read that answers later leaves the typed key alone in
  // keyArrived.
  openAI_.edited = true;
  openAI_.key = std::move(value);
  writeSecret(kOpenAIKeyAccount, openAI_.key);
  emit settingsChanged();
}

void SettingsModel::setOpenRouterKey(std::string value) {
  if (value == openRouter_.key) return;
  openRouter_.edited = true;
  openRouter_.key = std::move(value);
  writeSecret(kOpenRouterKeyAccount, openRouter_.key);
  emit settingsChanged();
}

// Goes through the setters, so a key without surrounding spaces equals its trimmed form and causes
// no write, while " abc " is saved again as "abc".
void SettingsModel::trimAPIKeys() {
  setApiKey(text::trimmed(openAI_.key));
  setOpenRouterKey(text::trimmed(openRouter_.key));
}

namespace keys = settingkeys;

// The setters from here to setPaletteShortcutEnabled store through set(), where key.synced decides
// on the push. Those after them write their entry themselves, because they need another order of
// signals, another encoding or an extra check.
void SettingsModel::setLanguage(std::string value) { set(keys::language, std::move(value)); }
void SettingsModel::setVocabulary(std::string value) { set(keys::vocabulary, std::move(value)); }
void SettingsModel::setDefaultActionID(std::string value) { set(keys::defaultActionID, std::move(value)); }
void SettingsModel::setCleanupModel(std::string value) { set(keys::cleanupModel, std::move(value)); }
void SettingsModel::setCommandModel(std::string value) { set(keys::commandModel, std::move(value)); }
void SettingsModel::setCommandRetryModel(std::string value) { set(keys::commandRetryModel, std::move(value)); }
void SettingsModel::setOpenRouterCommandModel(std::string value) {
  set(keys::openRouterCommandModel, std::move(value));
}
void SettingsModel::setOpenRouterCommandRetryModel(std::string value) {
  set(keys::openRouterCommandRetryModel, std::move(value));
}
void SettingsModel::setOpenRouterTranscriptionModel(std::string value) {
  set(keys::openRouterTranscriptionModel, std::move(value));
}
void SettingsModel::setOpenRouterCleanupModel(std::string value) {
  set(keys::openRouterCleanupModel, std::move(value));
}
void SettingsModel::setLocalModelID(std::string value) { set(keys::localModelID, std::move(value)); }
void SettingsModel::setActiveModeID(std::string value) { set(keys::activeModeID, std::move(value)); }
void SettingsModel::setAutoPaste(bool value) { set(keys::autoPaste, value); }
void SettingsModel::setRestoreClipboard(bool value) { set(keys::restoreClipboard, value); }
void SettingsModel::setQuietSpeech(bool value) { set(keys::quietSpeech, value); }
void SettingsModel::setUseCloud(bool value) { set(keys::useCloud, value); }
void SettingsModel::setAutoCleanup(bool value) { set(keys::autoCleanup, value); }
void SettingsModel::setShowsStatusPill(bool value) { set(keys::showsStatusPill, value); }
void SettingsModel::setHasCompletedOnboarding(bool value) { set(keys::hasCompletedOnboarding, value); }
void SettingsModel::setStopAfterSilence(double value) { set(keys::stopAfterSilence, value); }
void SettingsModel::setCleanupProvider(AIProvider value) { set(keys::cleanupProvider, value); }
void SettingsModel::setCleanupStrength(CleanupStrength value) { set(keys::cleanupStrength, value); }
void SettingsModel::setPaletteTiming(PaletteTiming value) { set(keys::paletteTiming, value); }
void SettingsModel::setPalettePlacement(PalettePlacement value) { set(keys::palettePlacement, value); }
void SettingsModel::setTranscriptionRoute(TranscriptionRoute value) { set(keys::transcriptionRoute, value); }
void SettingsModel::setRecentCommandRequests(std::vector<std::string> value) {
  set(keys::recentCommandRequests, std::move(value));
}
void SettingsModel::setRecentCommandDates(std::map<std::string, Date> value) {
  set(keys::recentCommandDates, std::move(value));
}
void SettingsModel::setHiddenPaletteActionIDs(std::set<std::string> value) {
  set(keys::hiddenPaletteActionIDs, std::move(value));
}
void SettingsModel::setAppModeRules(std::map<std::string, std::string> value) {
  set(keys::appModeRules, std::move(value));
}
void SettingsModel::setActionUsage(std::map<std::string, std::int64_t> value) {
  set(keys::actionUsage, std::move(value));
}
void SettingsModel::setPlanOptions(PlanOptions value) { set(keys::planOptions, value); }

void SettingsModel::setPushToTalkMode(PushToTalkMode value) {
  set(keys::pushToTalkMode, value);
  // Comes after the settingsChanged that set() emits, the same order as in reloadFromStore.
  emit pushToTalkModeChanged();
}

void SettingsModel::setPaletteShortcutEnabled(bool value) {
  set(keys::paletteShortcutEnabled, value);
  emit paletteShortcutEnabledChanged();
}

// Emits keepAudioTurnedOff for each call with false, even when it was off already. It schedules no
// push, as the snapshot has no such field.
void SettingsModel::setKeepAudio(bool value) {
  s_.keepAudio = value;
  settingcodec::write(defaults_, keys::keepAudio.name, value);
  if (!value) emit keepAudioTurnedOff();
  emit settingsChanged();
}

// Like setBaseURL and setTranscriptionProvider, this tells transportChanged before
// settingsChanged, so whoever reaches the cloud has reacted before the views refresh.
// reloadFromStore keeps the same order.
void SettingsModel::setModel(TranscriptionModel value) {
  s_.model = value;
  settingcodec::write(defaults_, keys::model.name, value);
  emit transportChanged();
  scheduleSettingsPush();
  emit settingsChanged();
}

void SettingsModel::setBaseURL(std::string value) {
  s_.baseURL = std::move(value);
  settingcodec::write(defaults_, keys::baseURL.name, s_.baseURL);
  emit transportChanged();
  scheduleSettingsPush();
  emit settingsChanged();
}

void SettingsModel::setTranscriptionProvider(AIProvider value) {
  s_.transcriptionProvider = value;
  settingcodec::write(defaults_, keys::transcriptionProvider.name, value);
  emit transportChanged();
  scheduleSettingsPush();
  emit settingsChanged();
}

void SettingsModel::setTranscriptionSettings(TranscriptionSettings value) {
  s_.transcriptionSettings = std::move(value);
  // If toJson gives nothing, the stored entry stays as it was while s_ holds the new value. No
  // push follows, because these settings are not part of the snapshot.
  if (auto json = s_.transcriptionSettings.toJson()) defaults_.set(keys::transcriptionSettings, SettingsData{*json});
  emit transportChanged();
  emit settingsChanged();
}

void SettingsModel::setUiLanguage(std::string value) {
  s_.uiLanguage = std::move(value);
  settingcodec::write(defaults_, keys::uiLanguage.name, s_.uiLanguage);
  // Switched before both signals, so views that rebuild their texts in a slot already get the new
  // translation.
  setInterfaceLanguageOverride(s_.uiLanguage);
  scheduleSettingsPush();
  emit settingsChanged();
  emit uiLanguageChanged();
}

QLocale SettingsModel::interfaceLocale() const {
  return s_.uiLanguage == "system" ? QLocale::system() : QLocale(QString::fromStdString(s_.uiLanguage));
}

void SettingsModel::setCustomActions(std::vector<TextAction> value) {
  s_.customActions = std::move(value);
  // The unreadable flag goes along with the save; while it is set, syncedSettingsSnapshot leaves
  // the list out.
  storedlist::saveStoredList(defaults_, kCustomModesKey, s_.customActionsUnreadable,
                             encodeCustomModes(s_.customActions));
  scheduleSettingsPush();
  emit settingsChanged();
}

void SettingsModel::setSnippets(std::vector<VoiceSnippet> value) {
  s_.snippets = std::move(value);
  storedlist::saveStoredList(defaults_, kVoiceSnippetsKey, s_.snippetsUnreadable, encodeVoiceSnippets(s_.snippets));
  scheduleSettingsPush();
  emit settingsChanged();
}

// A shortcut that types text is never taken for the whole desktop, whoever asks for it: the one
// in force stays. One that is taken is what the file holds now, so a refusal read from it is over.
void SettingsModel::setPaletteShortcut(ShortcutChoice value) {
  if (value.typesText()) return;
  s_.paletteShortcut = value;
  s_.refusedPaletteShortcut.reset();
  writeShortcut(defaults_, keys::paletteShortcut, value);
  emit settingsChanged();
  emit paletteShortcutChanged();
}

// Unlike the palette's shortcut, this one is part of the synced snapshot, so it schedules a push.
void SettingsModel::setShortcut(ShortcutChoice value) {
  if (value.typesText()) return;
  s_.shortcut = value;
  s_.refusedShortcut.reset();
  writeShortcut(defaults_, keys::shortcut, value);
  scheduleSettingsPush();
  emit settingsChanged();
  emit shortcutChanged();
}

// The two coordinates are written or removed together, so the store does not keep one without the
// other. No signal is emitted and no push is scheduled.
void SettingsModel::setPaletteOrigin(std::optional<std::pair<double, double>> value) {
  s_.paletteOrigin = value;
  if (value) {
    defaults_.set(keys::paletteOriginX, value->first);
    defaults_.set(keys::paletteOriginY, value->second);
  } else {
    defaults_.remove(keys::paletteOriginX);
    defaults_.remove(keys::paletteOriginY);
  }
}

// Read from the store at each call and not from s_, so setPasteOnly has no copy in memory to
// update.
std::set<std::string> SettingsModel::pasteOnly() const {
  const auto stored = defaults_.stringListValue(keys::pasteOnlyApps);
  return stored ? std::set<std::string>(stored->begin(), stored->end()) : std::set<std::string>();
}

void SettingsModel::setPasteOnly(const std::set<std::string>& identifiers) {
  defaults_.set(keys::pasteOnlyApps, StringList(identifiers.begin(), identifiers.end()));
}

// --- modes, palette actions, snippets

std::vector<TextAction> SettingsModel::defaultActionChoices() const {
  // Selects among the built-in actions only; their order comes from builtIns(). Custom actions
  // follow without this filter.
  static const std::set<std::string> kModes{"smart", "raw", "tidy", "message", "email", "bullets"};
  std::vector<TextAction> choices;
  for (const auto& action : TextAction::builtIns()) {
    if (kModes.count(action.id)) choices.push_back(action);
  }
  choices.insert(choices.end(), s_.customActions.begin(), s_.customActions.end());
  return choices;
}

// An action needs both the palette flag and an instruction; one with an empty instruction is left
// out even if flagged. Built-in actions come first, then custom ones in their saved order.
std::vector<TextAction> SettingsModel::paletteActions() const {
  std::vector<TextAction> actions;
  auto take = [&](const TextAction& action) {
    if (action.showsInPalette && !action.instruction.empty()) actions.push_back(action);
  };
  for (const auto& action : TextAction::builtIns()) take(action);
  for (const auto& action : s_.customActions) take(action);
  return actions;
}

std::vector<TextAction> SettingsModel::visiblePaletteActions() const {
  auto actions = paletteActions();
  std::erase_if(actions, [&](const TextAction& a) { return s_.hiddenPaletteActionIDs.count(a.id) > 0; });
  return actions;
}

// Passing true removes the id from the hidden set and false adds it. The set is changed as a copy
// and handed to the setter, which stores it and signals.
void SettingsModel::setPaletteActionHidden(const std::string& id, bool shown) {
  auto hidden = s_.hiddenPaletteActionIDs;
  if (shown) {
    hidden.erase(id);
  } else {
    hidden.insert(id);
  }
  setHiddenPaletteActionIDs(std::move(hidden));
}

void SettingsModel::addCustomMode(const std::string& title, const std::string& instruction) {
  const std::string t = text::trimmed(title);
  const std::string i = text::trimmed(instruction);
  // Checked after trimming, so a title or instruction of spaces alone adds nothing.
  if (t.empty() || i.empty()) return;
  TextAction mode;
  mode.id = Uuid::random().string();
  mode.title = t;
  mode.instruction = i;
  auto modes = s_.customActions;
  modes.push_back(std::move(mode));
  setCustomActions(std::move(modes));
}

// Also clears what pointed to the mode: app rules naming it are dropped, and the active mode and
// default action fall back to "smart" and "tidy". The id must not refer to a string inside
// s_.customActions, which is replaced while id is still needed.
void SettingsModel::removeCustomMode(const std::string& id) {
  auto modes = s_.customActions;
  std::erase_if(modes, [&](const TextAction& a) { return a.id == id; });
  setCustomActions(std::move(modes));
  auto rules = s_.appModeRules;
  std::erase_if(rules, [&](const auto& rule) { return rule.second == id; });
  setAppModeRules(std::move(rules));
  if (s_.activeModeID == id) setActiveModeID("smart");
  if (s_.defaultActionID == id) setDefaultActionID("tidy");
}

void SettingsModel::recordActionUse(const std::string& id, const std::optional<std::string>& bundleIdentifier) {
  auto usage = s_.actionUsage;
  // The key joins app and action: "tidy" used without a known app counts under "*|tidy". A new key
  // starts at 0, so its first use gives 1.
  usage[bundleIdentifier.value_or("*") + "|" + id] += 1;
  setActionUsage(std::move(usage));
}

void SettingsModel::addSnippet(const std::string& trigger, const std::string& expansion) {
  const std::string t = text::trimmed(trigger);
  // Only the trigger is trimmed. The expansion keeps its spaces and line breaks, so one made of a
  // single space is accepted.
  if (t.empty() || expansion.empty()) return;
  auto snippets = s_.snippets;
  snippets.push_back(VoiceSnippet{Uuid::random(), t, expansion});
  setSnippets(std::move(snippets));
}

void SettingsModel::removeSnippet(const Uuid& id) {
  auto snippets = s_.snippets;
  std::erase_if(snippets, [&](const VoiceSnippet& s) { return s.id == id; });
  setSnippets(std::move(snippets));
}

}  // namespace quillory
