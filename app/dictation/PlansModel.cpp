/*
 * Turns a note and an optional instruction into a chat request and merges the parsed reply into
 * the stored note. Typed and spoken corrections and replans all meet in requestPlan, whose handler
 * runs applyPlanReply and then reports through plansChanged and the caller's done. Ticks, undo and
 * removal skip the request and rewrite the stored note directly. planning_ admits one request per
 * note, and planErrors_ holds a failure until the next request or a removal clears it.
 */
#include "app/dictation/PlansModel.h"

#include "app/dictation/DictationPorts.h"
#include "app/dictation/SettingsModel.h"
#include "app/notes-model/AppError.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/PlanPrompt.h"
#include "platform/text/Unicode.h"

namespace quillory {

PlansModel::PlansModel(HistoryStore& history, CloudService& cloud, Scheduler& scheduler, SettingsModel& settings,
                       std::function<APITarget()> target, QObject* parent)
    : QObject(parent), history_(history), cloud_(cloud), scheduler_(scheduler), settings_(settings),
      target_(std::move(target)) {}

void PlansModel::removePlanDraft(const Uuid& noteId) {
  if (planDrafts_.erase(noteId) > 0) emit plansChanged();
}

void PlansModel::planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done) {
  const std::string trimmed = text::trimmed(instruction);
  if (trimmed.empty()) {
    if (done) done(false);
    return;
  }
  // A note's own plan keeps its options even after the defaults change; the settings serve only a
  // note without a plan.
  const PlanOptions options = note.plan ? note.plan->options : settings_.values().planOptions;
  requestPlan(note, options, trimmed, std::move(done));
}

void PlansModel::replan(const Transcript& note, PlanOptions options) {
  settings_.setPlanOptions(options);
  requestPlan(note, options, std::nullopt);
}

void PlansModel::requestPlan(const Transcript& note, PlanOptions options, std::optional<std::string> instruction,
                           std::function<void(bool)> done) {
  const Uuid id = note.id;
  // A second request is refused, not queued: done hears false and the running one goes on.
  if (planning_.count(id)) {
    if (done) done(false);
    return;
  }
  planning_.insert(id);
  planErrors_.erase(id);
  emit plansChanged();

  std::optional<std::vector<TodoGroup>> current;
  std::vector<std::string> corrections;
  if (note.plan && !note.plan->isEmpty()) {
    current = note.plan->groups;
    corrections = note.plan->corrections();
  }
  const auto messages = PlanPrompt::messages(note.text, options, current, corrections, instruction);
  const APITarget target = target_();
  planRequests_[id] = cloud_.chatMessages(
      messages, target, true,
      [this, id, target, options, instruction, done](Outcome<std::string> outcome) {
        // Recorded against the target captured at the start, and before parsing, so a reply that
        // cannot be parsed is still recorded as a success.
        cloud_.recordUsage(target, outcome.ok(), false);
        if (auto request = planRequests_.find(id); request != planRequests_.end()) {
          // Let go of the finished request once its handler has returned.
          auto finished = std::shared_ptr<CloudOperation>(std::move(request->second));
          // The entry holds an empty pointer by now, so erasing it does not destroy the operation
          // whose handler is running.
          planRequests_.erase(request);
          scheduler_.schedule(Seconds(0), [finished] {});
        }
        const bool updated = applyPlanReply(id, outcome, options, instruction);
        // Freed after the reply is applied but before done, so done may start another request for
        // this note.
        planning_.erase(id);
        emit plansChanged();
        if (done) done(updated);
      });
}

bool PlansModel::applyPlanReply(const Uuid& noteId, const Outcome<std::string>& outcome, const PlanOptions& options,
                              const std::optional<std::string>& instruction) {
  if (!outcome) {
    planErrors_[noteId] = outcome.error().description();
    return false;
  }
  PlanPrompt::Reply reply;
  try {
    reply = PlanPrompt::parse(outcome.value());
  } catch (const AppError& error) {
    planErrors_[noteId] = error.errorDescription();
    return false;
  }
  // The note as it is now: a tick or an undo made while the request ran is what the reply replaces.
  auto stored = history_.find(noteId);
  if (!stored) return false;
  const Date now = scheduler_.wallNow();
  TodoPlan plan = stored->plan.value_or(TodoPlan{{}, {}, {}, {}, now});
  // The groups about to be replaced go to the history; an empty plan adds nothing. With 20 entries
  // already kept, the push makes 21 and the oldest is erased.
  if (!plan.isEmpty()) {
    plan.history.push_back(plan.groups);
    if (plan.history.size() > kPlanHistoryLimit) {
      plan.history.erase(plan.history.begin(), plan.history.end() - kPlanHistoryLimit);
    }
  }
  plan.groups = TodoPlan::carryOver(plan.groups, std::move(reply.groups));
  // A replan passes no instruction, so only the assistant's turn, if it has text, is added.
  if (instruction && !instruction->empty()) plan.turns.push_back({PlanTurn::Role::user, *instruction, now});
  if (reply.reply && !reply.reply->empty()) plan.turns.push_back({PlanTurn::Role::assistant, *reply.reply, now});
  plan.updatedAt = now;
  plan.options = options;
  stored->plan = std::move(plan);
  history_.replace(*stored);
  return true;
}

void PlansModel::togglePlanItem(const Uuid& noteId, const Uuid& itemId) {
  auto note = history_.find(noteId);
  if (!note || !note->plan) return;
  note->plan = note->plan->toggling(itemId, scheduler_.wallNow());
  history_.replace(*note);
}

void PlansModel::undoPlanChange(const Uuid& noteId) {
  auto note = history_.find(noteId);
  if (!note || !note->plan) return;
  auto undone = note->plan->undoingLastChange(scheduler_.wallNow());
  if (!undone) return;
  note->plan = std::move(*undone);
  history_.replace(*note);
}

void PlansModel::removeTodos(const Uuid& noteId) {
  auto note = history_.find(noteId);
  if (!note || !note->plan) return;
  // An emptied plan is stored instead of none, so a later planTodos still takes the note's
  // options.
  note->plan = TodoPlan{{}, note->plan->options, {}, {}, scheduler_.wallNow()};
  history_.replace(*note);
  if (planErrors_.erase(noteId) > 0) emit plansChanged();
}

void PlansModel::correctBySpeech(const Uuid& noteId, const std::string& text) {
  auto note = history_.find(noteId);
  if (!note) return;
  const std::string trimmed = text::trimmed(text);
  scheduler_.schedule(Seconds(0), guard_.guard([this, note = std::move(*note), trimmed] {
    planTodos(note, trimmed, [this, id = note.id, trimmed](bool updated) {
      // False covers a request already running, a failed call and a reply that cannot be parsed
      // alike; the spoken text is then kept.
      if (updated) return;
      planDrafts_[id] = trimmed;
      emit plansChanged();
    });
  }));
}

}  // namespace quillory
