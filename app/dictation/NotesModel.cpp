/*
 * Carries out the changes a user makes to stored notes, and keeps audio files, vocabulary and sync
 * in step with them. An edit works on a copy of the note, which history_.replace() then stores;
 * deletions and synced changes come in through callbacks. Rewriting is the asynchronous path:
 * cleaning_ marks the note as busy, rewrites_ holds the running request, and the reply is applied
 * only if the note still has the text and versions it had at the start.
 */
#include "app/dictation/NotesModel.h"

#include "app/audio/AudioStore.h"
#include "app/dictation/DictationPorts.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/CloudSync.h"
#include "app/notes-model/SyncedHistory.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/LearnedVocabulary.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// Writes one entry per line, a form that vocabularyEntries() splits again without loss.
std::string joinLines(const std::vector<std::string>& entries) {
  std::string joined;
  for (const auto& entry : entries) {
    if (!joined.empty()) joined += '\n';
    joined += entry;
  }
  return joined;
}

// Once a first character is found the second search cannot fail. For \" a b \" it finds 1 and 3,
// so 3 characters are kept.
std::string trimSpacesAndTabs(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

NotesModel::NotesModel(HistoryStore& history, AudioStore& audio, CloudService& cloud, Scheduler& scheduler,
                       SettingsModel& settings, std::function<APITarget()> target,
                       std::function<std::optional<std::string>()> destination, QObject* parent)
    : QObject(parent), history_(history), audio_(audio), cloud_(cloud), scheduler_(scheduler), settings_(settings),
      target_(std::move(target)), destination_(std::move(destination)) {
  // Deleting notes takes their kept audio files along; a name without a kept file is passed over.
  history_.onDeleted = guard_.guard([this](const std::vector<Transcript>& notes) {
    bool removed = false;
    for (const auto& note : notes) {
      for (const auto& name : note.audioFiles) {
        if (auto file = audio_.keptFile(name)) {
          std::error_code ignored;
          // The removal stands left of ||, so it runs for each file even after one has succeeded.
          // The error code keeps a failed removal from throwing.
          removed = std::filesystem::remove(*file, ignored) || removed;
        }
      }
    }
    if (removed) audio_.invalidateSize();
  });
}

// The history is only referenced and can outlive this model, so its callbacks are taken back.
NotesModel::~NotesModel() {
  history_.onDeleted = nullptr;
  history_.onLocalChange = nullptr;
}

// Joins both directions: local changes are pushed, remote ones merged. The history's callback
// keeps a reference to `sync`, which must therefore exist as long as changes can be reported.
void NotesModel::connectSync(CloudSync& sync) {
  // The shared snapshot as it is: sync copies what it pushes on its own thread.
  history_.onLocalChange = guard_.guard([&sync](const HistorySnapshot& notes) { sync.pushHistory(notes); });
  sync.onHistory = guard_.guard([this](const SyncedHistory& remote) { history_.merge(remote); });
}

std::optional<std::string> NotesModel::latestNoteText() const {
  const auto& items = history_.items();
  if (items.empty()) return std::nullopt;
  return items.front().text;
}

// Removes the files and then their names from the notes, touching only notes that list audio.
void NotesModel::discardStoredAudio() {
  audio_.removeAllKeptAudio();
  history_.updateWhere([](const Transcript& note) { return !note.audioFiles.empty(); },
                       [](Transcript& note) { note.audioFiles.clear(); });
}

// Commas and line breaks both separate, and blank pieces vanish: \"Anna, Bob\" followed by an
// empty line and \"C\" gives Anna, Bob and C.
std::vector<std::string> NotesModel::vocabularyEntries() const {
  std::vector<std::string> entries;
  std::string piece;
  auto flush = [&] {
    if (auto entry = trimSpacesAndTabs(piece); !entry.empty()) entries.push_back(entry);
    piece.clear();
  };
  for (char c : settings_.values().vocabulary) {
    if (c == ',' || c == '\n') {
      flush();
    } else {
      piece += c;
    }
  }
  // The last entry usually has no separator after it and would be lost without this call.
  flush();
  return entries;
}

// Words are compared without regard to case, so \"Berlin\" is not added beside \"berlin\". New
// words join `entries` at once, which also catches a repeat within the same correction.
void NotesModel::learnVocabulary(const std::string& oldText, const std::string& corrected) {
  const auto words = learnedTerms(oldText, corrected);
  if (words.empty()) return;
  auto entries = vocabularyEntries();
  std::vector<std::string> added;
  for (const auto& word : words) {
    const std::string folded = text::caseFolded(word);
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const std::string& entry) { return text::caseFolded(entry) == folded; });
    if (known) continue;
    entries.push_back(word);
    added.push_back(word);
  }
  // With nothing new, the words learned last time stay available to forgetRecentlyLearned().
  if (added.empty()) return;
  settings_.setVocabulary(joinLines(entries));
  recentlyLearned_ = std::move(added);
}

// Filters the current vocabulary, not an older copy, so entries added since by other means
// survive.
void NotesModel::forgetRecentlyLearned() {
  std::set<std::string> forgotten;
  for (const auto& word : recentlyLearned_) forgotten.insert(text::toLower(word));
  std::vector<std::string> kept;
  for (const auto& entry : vocabularyEntries()) {
    if (!forgotten.count(text::toLower(entry))) kept.push_back(entry);
  }
  settings_.setVocabulary(joinLines(kept));
  recentlyLearned_.clear();
}

void NotesModel::applyCorrection(const Transcript& note, const std::string& corrected) {
  const std::string trimmed = text::trimmed(corrected);
  // A correction that differs only in outer whitespace neither teaches words nor moves the note's
  // update time.
  if (trimmed == note.text) return;
  learnVocabulary(note.text, trimmed);
  Transcript changed = note;
  changed.text = trimmed;
  changed.updatedAt = scheduler_.wallNow();
  history_.replace(changed);
}

void NotesModel::setNoteTitle(const Transcript& note, const std::string& title) {
  Transcript changed = note;
  const std::string trimmed = text::trimmed(title);
  changed.customTitle = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  // Compared before the time is set, while only the title can differ; a new time would make the
  // copy look changed.
  if (changed == note) return;
  changed.updatedAt = scheduler_.wallNow();
  history_.replace(changed);
}

// One rewrite per note at a time: a further action on a note in `cleaning_` is ignored until the
// first has ended.
void NotesModel::applyAction(const TextAction& action, const Transcript& note) {
  if (action.instruction.empty() || cleaning_.count(note.id)) return;
  cleaning_.insert(note.id);
  emit cleaningChanged();
  // The first version is the dictation, so a second action works on the original words and not on
  // the first rewrite.
  const std::string source = note.versions.empty() ? note.text : note.versions.front().text;
  // What the note held when the request left: a change of it meanwhile is the user's own edit.
  const auto started = history_.find(note.id).value_or(note);
  const APITarget target = target_();
  const Uuid id = note.id;
  rewrites_[id] = cloud_.chat(source, action.instruction, target, [this, action, target, id, started](
                                                                        Outcome<std::string> outcome) {
    // Recorded before the checks below, so a request counts even if its reply is not applied.
    cloud_.recordUsage(target, outcome.ok(), false);
    if (auto done = rewrites_.find(id); done != rewrites_.end()) {
      // Let go of the finished request once its handler has returned.
      auto finished = std::shared_ptr<CloudOperation>(std::move(done->second));
      rewrites_.erase(done);
      // The empty task holds the last reference. Freed right here, the request could destroy this
      // handler while it is still running.
      scheduler_.schedule(Seconds(0), [finished] {});
    }
    // The note leaves `cleaning` last, once the rewrite is stored (or has failed): a view that
    // waits for the end of the rewrite then finds the new text.
    struct EndOfCleaning {
      NotesModel& model;
      Uuid id;
      // A destructor covers each way out below: an error, a deleted note, an edited note and a
      // stored rewrite.
      ~EndOfCleaning() {
        model.cleaning_.erase(id);
        emit model.cleaningChanged();
      }
    } endOfCleaning{*this, id};
    if (!outcome) {
      emit failed(id, failureOf(outcome.error()).message);
      return;
    }
    auto stored = history_.find(id);
    // The note was deleted meanwhile; storing the reply would bring it back.
    if (!stored) return;
    // Only text and versions are compared. A title changed during the request does not block the
    // rewrite and is kept, since the rewrite builds on the stored note.
    if (stored->text != started.text || stored->versions != started.versions) {
      // Written back over the note, the reply would throw away what the user changed while the
      // request ran: the edit is kept and the rewrite is not applied.
      emit failed(id, localized("The note was edited while it was being rewritten. Your edit was kept; rewrite it "
                            "again to apply the action."));
      return;
    }
    // The text replaced stays in the history; the next rewrite starts from the dictation again.
    history_.replace(stored->rewritten(outcome.value(), action.title, scheduler_.wallNow()));
    // Reached only by an applied rewrite, so failed or refused ones do not count as use of the
    // action.
    settings_.recordActionUse(action.id, destination_());
  });
}

// Works on the stored note, as the one passed in may be out of date. With versions \"dictation\"
// and \"first rewrite\", the text becomes \"dictation\" and the list ends empty; a note without
// versions is left as it is.
void NotesModel::revertToDictation(const Transcript& note) {
  auto stored = history_.find(note.id);
  if (!stored || stored->versions.empty()) return;
  // Copied before the list is cleared, which destroys the version it comes from.
  stored->text = stored->versions.front().text;
  stored->versions.clear();
  stored->updatedAt = scheduler_.wallNow();
  history_.replace(*stored);
}

}  // namespace quillory
