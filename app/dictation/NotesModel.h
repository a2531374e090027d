#pragma once
// The stored notes as a view model: the user's corrections (and the vocabulary they teach), titles,
// a rewrite by a chat model with an action and the return to the dictated text, the recordings
// kept with notes, and the notes kept in step with the user's other computers. The notes window
// binds here. Lives on the main thread.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/cloud/OpenAIClient.h"
#include "app/notes-model/TextAction.h"
#include "app/notes-model/Transcript.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class AudioStore;
class CloudService;
class CloudSync;
class HistoryStore;
class SettingsModel;

class NotesModel final : public QObject {
  Q_OBJECT
 public:
  // `target` gives where rewrites go (the clean-up target); `destination` the application the
  // current dictation is for, which a rewrite's use is counted for.
  NotesModel(HistoryStore& history, AudioStore& audio, CloudService& cloud, Scheduler& scheduler,
             SettingsModel& settings, std::function<APITarget()> target,
             std::function<std::optional<std::string>()> destination, QObject* parent = nullptr);
  ~NotesModel() override;

  // Keeps the notes in step through the sync; `localSettings` is the settings snapshot the
  // first sync compares.
  void connectSync(CloudSync& sync);

  std::optional<std::string> latestNoteText() const;

  void applyCorrection(const Transcript& note, const std::string& corrected);
  void learnVocabulary(const std::string& oldText, const std::string& corrected);
  std::vector<std::string> vocabularyEntries() const;
  void forgetRecentlyLearned();
  // Keeps the recently learned words in the vocabulary and forgets only that they are new.
  void clearRecentlyLearned() { recentlyLearned_.clear(); }
  void setNoteTitle(const Transcript& note, const std::string& title);
  void applyAction(const TextAction& action, const Transcript& note);
  void revertToDictation(const Transcript& note);
  const std::vector<std::string>& recentlyLearned() const { return recentlyLearned_; }
  // Notes whose rewrite runs.
  const std::set<Uuid>& cleaning() const { return cleaning_; }
  // Removes every kept recording and the notes' references to them.
  void discardStoredAudio();

 signals:
  void cleaningChanged();
  // The rewrite of `note` failed, or was not applied over the user's own edit: the message to show.
  // It comes before the note leaves `cleaning`.
  void failed(const Uuid& note, const std::string& message);

 private:
  HistoryStore& history_;
  AudioStore& audio_;
  CloudService& cloud_;
  Scheduler& scheduler_;
  SettingsModel& settings_;
  std::function<APITarget()> target_;
  std::function<std::optional<std::string>()> destination_;
  std::vector<std::string> recentlyLearned_;
  std::set<Uuid> cleaning_;
  std::map<Uuid, std::unique_ptr<CloudOperation>> rewrites_;
  LifetimeGuard guard_;
};

}  // namespace quillory
