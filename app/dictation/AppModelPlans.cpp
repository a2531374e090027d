// To-do plans of notes: the request to the chat model and the application of its reply, ticks,
// undo, removal, and corrections typed or spoken by the user.
#include "app/dictation/AppModel.h"
#include "app/notes-model/AppError.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/PlanPrompt.h"
#include "platform/text/Unicode.h"

namespace quillory {

void AppModel::removePlanDraft(const Uuid& noteId) {
  if (planDrafts_.erase(noteId) > 0) emit plansChanged();
}

void AppModel::planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done) {
  const std::string trimmed = text::trimmed(instruction);
  if (trimmed.empty()) {
    if (done) done(false);
    return;
  }
  const PlanOptions options = note.plan ? note.plan->options : s_.planOptions;
  requestPlan(note, options, trimmed, std::move(done));
}

void AppModel::replan(const Transcript& note, PlanOptions options) {
  setPlanOptions(options);
  requestPlan(note, options, std::nullopt);
}

void AppModel::requestPlan(const Transcript& note, PlanOptions options, std::optional<std::string> instruction,
                           std::function<void(bool)> done) {
  const Uuid id = note.id;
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
  const APITarget target = cleanupTarget();
  planRequests_[id] = x_.cloud.chatMessages(
      messages, target, true,
      [this, id, target, options, instruction, done](Outcome<std::string> outcome) {
        x_.cloud.recordUsage(target, outcome.ok(), false);
        if (auto request = planRequests_.find(id); request != planRequests_.end()) {
          // Let go of the finished request once its handler has returned.
          auto finished = std::shared_ptr<CloudOperation>(std::move(request->second));
          planRequests_.erase(request);
          later([finished] {});
        }
        const bool updated = applyPlanReply(id, outcome, options, instruction);
        planning_.erase(id);
        emit plansChanged();
        if (done) done(updated);
      });
}

bool AppModel::applyPlanReply(const Uuid& noteId, const Outcome<std::string>& outcome, const PlanOptions& options,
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
  auto stored = x_.history.find(noteId);
  if (!stored) return false;
  const Date now = x_.scheduler.wallNow();
  TodoPlan plan = stored->plan.value_or(TodoPlan{{}, {}, {}, {}, now});
  if (!plan.isEmpty()) {
    plan.history.push_back(plan.groups);
    if (plan.history.size() > kPlanHistoryLimit) {
      plan.history.erase(plan.history.begin(), plan.history.end() - kPlanHistoryLimit);
    }
  }
  plan.groups = TodoPlan::carryOver(plan.groups, std::move(reply.groups));
  if (instruction && !instruction->empty()) plan.turns.push_back({PlanTurn::Role::user, *instruction, now});
  if (reply.reply && !reply.reply->empty()) plan.turns.push_back({PlanTurn::Role::assistant, *reply.reply, now});
  plan.updatedAt = now;
  plan.options = options;
  stored->plan = std::move(plan);
  x_.history.replace(*stored);
  return true;
}

void AppModel::togglePlanItem(const Uuid& noteId, const Uuid& itemId) {
  auto note = x_.history.find(noteId);
  if (!note || !note->plan) return;
  note->plan = note->plan->toggling(itemId, x_.scheduler.wallNow());
  x_.history.replace(*note);
}

void AppModel::undoPlanChange(const Uuid& noteId) {
  auto note = x_.history.find(noteId);
  if (!note || !note->plan) return;
  auto undone = note->plan->undoingLastChange(x_.scheduler.wallNow());
  if (!undone) return;
  note->plan = std::move(*undone);
  x_.history.replace(*note);
}

void AppModel::removeTodos(const Uuid& noteId) {
  auto note = x_.history.find(noteId);
  if (!note || !note->plan) return;
  note->plan = TodoPlan{{}, note->plan->options, {}, {}, x_.scheduler.wallNow()};
  x_.history.replace(*note);
  if (planErrors_.erase(noteId) > 0) emit plansChanged();
}

void AppModel::finishPlanCorrection(const std::string& text, const AudioStore::Pending& take) {
  x_.audio.removePending(take);
  if (liveResult_ && liveResult_->capture == take.id) liveResult_.reset();
  std::erase_if(pendingQueue_, [&](const AudioStore::Pending& p) { return p.id == take.id; });
  emit pendingChanged();

  didExtendNote_ = false;
  setPhase(Phase::success());
  didCorrectPlan_ = true;
  continuing_.reset();
  emit statusChanged();
  scheduleIdleReset();

  if (!take.target) return;
  auto note = x_.history.find(*take.target);
  if (!note) return;
  const std::string trimmed = text::trimmed(text);
  later([this, note = std::move(*note), trimmed] {
    planTodos(note, trimmed, [this, id = note.id, trimmed](bool updated) {
      if (updated) return;
      planDrafts_[id] = trimmed;
      emit plansChanged();
    });
  });
}

}  // namespace quillory
