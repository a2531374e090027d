// Changes of a stored note: the user's correction (and the vocabulary it teaches), its title, a
// rewrite by a chat model with an action, and the return to the dictated text.
#include "app/dictation/AppModel.h"
#include "app/dictation/ProcessingRun.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/LearnedVocabulary.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

// The newline goes in only once something has been joined, so the result neither starts nor ends
// with one, and vocabularyEntries() splits it back into the same entries.
std::string joinLines(const std::vector<std::string>& entries) {
  std::string joined;
  for (const auto& entry : entries) {
    if (!joined.empty()) joined += '\n';
    joined += entry;
  }
  return joined;
}

// Once a first other character is found, a last one exists too, so the length can't go wrong: "\t
// a b " has them at 2 and 4, which gives three characters, "a b".
std::string trimSpacesAndTabs(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Splits the setting at commas and newlines; spaces inside an entry survive and blank pieces
// vanish: "Qt, , new york\nGTK" gives "Qt", "new york" and "GTK".
std::vector<std::string> AppModel::vocabularyEntries() const {
  std::vector<std::string> entries;
  std::string piece;
  auto flush = [&] {
    if (auto entry = trimSpacesAndTabs(piece); !entry.empty()) entries.push_back(entry);
    piece.clear();
  };
  for (char c : s_.vocabulary) {
    if (c == ',' || c == '\n') {
      flush();
    } else {
      piece += c;
    }
  }
  // The last entry has no separator after it and would be lost without this flush.
  flush();
  return entries;
}

// Adds the terms learned from a correction that the vocabulary lacks, ignoring case. Saving
// rewrites the whole setting with one entry per line, so commas become newlines.
void AppModel::learnVocabulary(const std::string& oldText, const std::string& corrected) {
  const auto words = learnedTerms(oldText, corrected);
  if (words.empty()) return;
  auto entries = vocabularyEntries();
  std::vector<std::string> added;
  for (const auto& word : words) {
    const std::string folded = text::caseFolded(word);
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const std::string& entry) { return text::caseFolded(entry) == folded; });
    if (known) continue;
    // Added to the compared list as well, so a word that comes twice in the same correction is
    // learned once.
    entries.push_back(word);
    added.push_back(word);
  }
  // With nothing new, the words of an earlier correction stay available to
  // forgetRecentlyLearned().
  if (added.empty()) return;
  setVocabulary(joinLines(entries));
  recentlyLearned_ = std::move(added);
}

// Takes back only the words of the last correction that added some; the list is then emptied, so a
// second call removes nothing more.
void AppModel::forgetRecentlyLearned() {
  std::set<std::string> forgotten;
  for (const auto& word : recentlyLearned_) forgotten.insert(text::toLower(word));
  std::vector<std::string> kept;
  for (const auto& entry : vocabularyEntries()) {
    if (!forgotten.count(text::toLower(entry))) kept.push_back(entry);
  }
  setVocabulary(joinLines(kept));
  recentlyLearned_.clear();
}

// The versions stay untouched, so a rewritten note can still return to its dictated text after a
// correction.
void AppModel::applyCorrection(const Transcript& note, const std::string& corrected) {
  const std::string trimmed = text::trimmed(corrected);
  if (trimmed == note.text) return;
  learnVocabulary(note.text, trimmed);
  Transcript changed = note;
  changed.text = trimmed;
  changed.updatedAt = x_.scheduler.wallNow();
  x_.history.replace(changed);
}

void AppModel::setNoteTitle(const Transcript& note, const std::string& title) {
  Transcript changed = note;
  const std::string trimmed = text::trimmed(title);
  // A blank title removes the custom one instead of storing an empty string.
  changed.customTitle = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
  // Compared before the new time is set, so an unchanged title doesn't count as an update.
  if (changed == note) return;
  changed.updatedAt = x_.scheduler.wallNow();
  x_.history.replace(changed);
}

// Runs one rewrite per note at a time: the id stays in cleaning_ from here until the answer
// arrives, and a second request meanwhile is ignored.
void AppModel::applyAction(const TextAction& action, const Transcript& note) {
  if (action.instruction.empty() || cleaning_.count(note.id)) return;
  cleaning_.insert(note.id);
  emit storesChanged();
  // Starts from the oldest version, so actions don't pile up: if "um hi" became "Hi.", the next
  // action is again sent "um hi".
  const std::string source = note.versions.empty() ? note.text : note.versions.front().text;
  // What the note held when the request left: a change of it meanwhile is the user's own edit.
  const auto started = x_.history.find(note.id).value_or(note);
  const APITarget target = cleanupTarget();
  const Uuid id = note.id;
  rewrites_[id] = x_.cloud.chat(source, action.instruction, target, [this, action, target, id, started](
                                                                        Outcome<std::string> outcome) {
    x_.cloud.recordUsage(target, outcome.ok(), false);
    if (auto done = rewrites_.find(id); done != rewrites_.end()) {
      // Let go of the finished request once its handler has returned.
      auto finished = std::shared_ptr<CloudOperation>(std::move(done->second));
      rewrites_.erase(done);
      after(0, [finished] {});
    }
    // Released before the outcome is looked at, so a failed rewrite can be tried again.
    cleaning_.erase(id);
    emit storesChanged();
    if (!outcome) {
      setPhase(Phase::failure(failureOf(outcome.error()).message));
      return;
    }
    auto stored = x_.history.find(id);
    // The note was deleted meanwhile; the reply must not bring it back.
    if (!stored) return;
    if (stored->text != started.text || stored->versions != started.versions) {
      // Written back over the note, the reply would throw away what the user changed while the
      // request ran: the edit is kept and the rewrite is not applied.
      setPhase(Phase::failure(localized("The note was edited while it was being rewritten. Your edit was kept; "
                                        "rewrite it again to apply the action.")));
      return;
    }
    const bool hasBase = !stored->versions.empty();
    Revision base{hasBase ? stored->versions.front().text : stored->text, action.title,
                  hasBase ? stored->versions.front().date : stored->createdAt};
    // Exactly one version is kept, the base with its own text and date, labelled with the latest
    // action.
    stored->versions = {base};
    stored->text = outcome.value();
    stored->updatedAt = x_.scheduler.wallNow();
    x_.history.replace(*stored);
    recordActionUse(action.id, destination_.bundleIdentifier);
  });
}

// Reads the stored note, not the caller's copy. Clearing the versions also makes a rewrite still
// under way see a change and leave the note alone.
void AppModel::revertToDictation(const Transcript& note) {
  auto stored = x_.history.find(note.id);
  if (!stored || stored->versions.empty()) return;
  stored->text = stored->versions.front().text;
  stored->versions.clear();
  stored->updatedAt = x_.scheduler.wallNow();
  x_.history.replace(*stored);
}

}  // namespace quillory
