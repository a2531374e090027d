/*
 * Stands in for the application behind the notes window. Queries answer from public fields that a
 * test fills in, while most actions only append a line to `log`, so a test can compare both the
 * calls and their order. Work that would finish later is held open: a rewrite stays running until
 * finishRewrite, and the handlers of a question and the `done` of a plan correction are stored for
 * the test to call. Writing a field directly emits no signal; the methods that emit one do so
 * after the change, so listeners read the new state.
 */
#pragma once
// A notes window host for tests: the last application and the paste permission set by hand,
// every action recorded.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/notes-window/NotesWindowHost.h"

namespace quillory::testing {

class FakeNotesWindowHost final : public NotesWindowHost {
 public:
  std::optional<DictationDestination> lastApp;
  bool trusted = true;
  std::vector<std::string> log;

  std::optional<DictationDestination> lastExternalApp() const override { return lastApp; }
  bool canPasteIntoOtherApps() const override { return trusted; }
  void sendNoteToLastApp(const Transcript& note) override { log.push_back("send " + note.text); }
  void copyText(const QString& text) override { log.push_back("copy " + text.toStdString()); }
  // The call is logged before the callback runs. Without onCorrection the correction is only
  // recorded and no note changes; a test that needs the new text stored does it in the callback.
  void applyCorrection(const Transcript& note, const std::string& text) override {
    log.push_back("correct " + text);
    if (onCorrection) onCorrection(note, text);
  }
  std::function<void(const Transcript&, const std::string&)> onCorrection;
  void togglePlanItem(const Uuid& note, const Uuid& item) override { log.push_back("toggle " + item.string()); }
  void openSettings() override { log.push_back("settings"); }
  std::vector<TextAction> rewriteActions() const override { return actions; }
  bool isRewriting(const Uuid& note) const override { return rewriting.contains(note); }
  // Runs no action: the note just counts as being rewritten from here on, until finishRewrite
  // takes it out.
  void rewrite(const Transcript& note, const TextAction& action) override {
    log.push_back("rewrite " + action.id);
    rewriting.insert(note.id);
    // Comes after the insert, so a listener that asks isRewriting at once gets true.
    emit rewritingChanged();
  }
  // Ends the rewrite the test started, with the new text stored by `store` first (when given).
  void finishRewrite(const Uuid& note) {
    rewriting.erase(note);
    emit rewritingChanged();
  }
  std::vector<TextAction> actions;
  std::set<Uuid> rewriting;
  bool canAsk() const override { return askAllowed; }
  // The request is kept; the test answers through `answering`.
  std::unique_ptr<CloudOperation> streamAnswer(const std::string& system, const std::string& user,
                                               OpenAIClient::ChatStreamHandlers handlers) override {
    asked.push_back({system, user});
    // A second question replaces the handlers of the first, so only the latest can be answered,
    // while `asked` keeps both requests.
    answering = std::move(handlers);
    // There is no operation to hand out, so the caller has to cope with null.
    return nullptr;
  }
  std::vector<std::string> learned;
  std::vector<std::string> recentlyLearned() const override { return learned; }
  // Clears the list as well as logging, so the next recentlyLearned is empty.
  void forgetRecentlyLearned() override {
    log.push_back("forget");
    learned.clear();
  }
  void setNoteTitle(const Transcript& note, const std::string& title) override { log.push_back("title " + title); }
  void revertToDictation(const Transcript& note) override {
    log.push_back("revert");
    if (onRevert) onRevert(note);
  }
  std::function<void(const Transcript&)> onRevert;

  Dictation take;
  Dictation dictation() const override { return take; }
  // Use this rather than writing `take` when models must hear of the change: only this way is
  // dictationChanged emitted.
  void setTake(Dictation value) {
    take = std::move(value);
    emit dictationChanged();
  }
  // Leaves `take` as it is. A test that wants the recording to begin follows up with setTake.
  void toggleDictation(const Transcript& note, bool correctsPlan) override {
    log.push_back(correctsPlan ? "dictate plan" : "dictate");
  }
  void cancelRecording() override { log.push_back("cancel"); }
  void toggleNewDictation() override { log.push_back("dictate new"); }
  std::string recordShortcutText() const override { return "⌥ Space"; }
  void pauseOrResumeRecording() override { log.push_back("pause"); }
  void retryPending() override { log.push_back("retry"); }
  void discardFirstPending() override { log.push_back("discard"); }

  // The three plan states are independent: a note can be planning, have an error and have a draft
  // at once if the test sets it so.
  std::set<Uuid> planning;
  std::map<Uuid, std::string> planErrors;
  std::map<Uuid, std::string> planDrafts;
  PlanOptions defaults;
  bool isPlanning(const Uuid& note) const override { return planning.contains(note); }
  std::optional<std::string> planError(const Uuid& note) const override {
    const auto found = planErrors.find(note);
    // A missing entry means no error; an entry with empty text still counts as one.
    return found == planErrors.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<std::string> planDraft(const Uuid& note) const override {
    const auto found = planDrafts.find(note);
    return found == planDrafts.end() ? std::nullopt : std::optional(found->second);
  }
  // Emits plansChanged even when the note had no draft.
  void removePlanDraft(const Uuid& note) override {
    planDrafts.erase(note);
    emit plansChanged();
  }
  PlanOptions planOptions() const override { return defaults; }
  void setPlanOptions(PlanOptions options) override {
    defaults = options;
    emit plansChanged();
  }
  // Keeps the options like setPlanOptions, but without the signal. With both options set the log
  // reads "replan times prompts".
  void replan(const Transcript& note, PlanOptions options) override {
    defaults = options;
    log.push_back(std::string("replan") + (options.includeTimes ? " times" : "") + (options.includePrompts ? " prompts" : ""));
  }
  // The last typed correction's `done`, for the test to answer.
  std::function<void(bool)> correcting;
  void planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done) override {
    log.push_back("correct plan " + instruction);
    // Held until the test calls it with true or false; a later correction replaces it.
    correcting = std::move(done);
  }
  void undoPlan(const Uuid& note) override { log.push_back("undo plan"); }
  void clearPlan(const Uuid& note) override { log.push_back("clear plan"); }
  std::filesystem::path folder;
  std::filesystem::path audioFolder() const override { return folder; }
  std::function<std::unique_ptr<AudioPlayback>()> playbackMaker;
  // Null unless the test supplies a maker, which is run anew for each call.
  std::unique_ptr<AudioPlayback> makePlayback() override { return playbackMaker ? playbackMaker() : nullptr; }

  bool askAllowed = true;
  std::vector<std::pair<std::string, std::string>> asked;
  OpenAIClient::ChatStreamHandlers answering;
};

}  // namespace quillory::testing
