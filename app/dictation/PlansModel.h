#pragma once
// The to-do plans of notes as a view model: the request to the chat model and the application of
// its reply to the note as stored when it arrives, ticks, undo, removal, and corrections typed or
// spoken by the user. One request per note at a time. The notes window's to-do section binds
// here. Lives on the main thread.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/cloud/OpenAIClient.h"
#include "app/notes-model/TodoPlan.h"
#include "app/notes-model/Transcript.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"

namespace quillory {

class CloudService;
class HistoryStore;
class SettingsModel;

class PlansModel final : public QObject {
  Q_OBJECT
 public:
  // `target` gives where the plan requests go (the clean-up target) at the time of each request.
  PlansModel(HistoryStore& history, CloudService& cloud, Scheduler& scheduler, SettingsModel& settings,
             std::function<APITarget()> target, QObject* parent = nullptr);

  // Notes whose plan request runs; the last failure of a note's request; the text of a spoken
  // correction that could not be applied. Each change is told by plansChanged.
  const std::set<Uuid>& planning() const { return planning_; }
  const std::map<Uuid, std::string>& planErrors() const { return planErrors_; }
  const std::map<Uuid, std::string>& planDrafts() const { return planDrafts_; }
  // The to-do section has taken the note's unapplied correction.
  void removePlanDraft(const Uuid& noteId);
  // A correction typed or spoken by the user; `done` is told whether the plan was updated.
  void planTodos(const Transcript& note, const std::string& instruction, std::function<void(bool)> done = nullptr);
  // A first plan, or the plan remade for a grown note or changed options (kept as the default).
  void replan(const Transcript& note, PlanOptions options);
  // One request per note at a time; the reply is applied to the note as stored when it arrives.
  void requestPlan(const Transcript& note, PlanOptions options, std::optional<std::string> instruction,
                   std::function<void(bool)> done = nullptr);
  void togglePlanItem(const Uuid& noteId, const Uuid& itemId);
  void undoPlanChange(const Uuid& noteId);
  void removeTodos(const Uuid& noteId);
  // The text of a take spoken to correct the plan of this note: applied on the next turn, kept
  // as the note's draft when it could not be.
  void correctBySpeech(const Uuid& noteId, const std::string& text);

 signals:
  void plansChanged();

 private:
  static constexpr std::size_t kPlanHistoryLimit = 20;
  bool applyPlanReply(const Uuid& noteId, const Outcome<std::string>& outcome, const PlanOptions& options,
                      const std::optional<std::string>& instruction);

  HistoryStore& history_;
  CloudService& cloud_;
  Scheduler& scheduler_;
  SettingsModel& settings_;
  std::function<APITarget()> target_;
  std::set<Uuid> planning_;
  std::map<Uuid, std::string> planErrors_;
  std::map<Uuid, std::string> planDrafts_;
  std::map<Uuid, std::unique_ptr<CloudOperation>> planRequests_;
  LifetimeGuard guard_;
};

}  // namespace quillory
