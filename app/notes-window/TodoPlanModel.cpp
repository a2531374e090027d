#include "app/notes-window/TodoPlanModel.h"

namespace quillory {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }
QString q(const std::optional<std::string>& text) { return text ? q(*text) : QString(); }

}  // namespace

TodoPlanModel::TodoPlanModel(NoteDetailModel& detail, NotesWindowHost* host, Scheduler& scheduler, QObject* parent)
    : QObject(parent), detail_(detail), host_(host), scheduler_(scheduler) {
  connect(&detail_, &NoteDetailModel::noteChanged, this, &TodoPlanModel::noteChanged);
  if (host_) {
    connect(host_, &NotesWindowHost::dictationChanged, this, &TodoPlanModel::changed);
    // The draft is taken before the signal, so the view reads a correction that already contains
    // it.
    connect(host_, &NotesWindowHost::plansChanged, this, [this] {
      takeDraft();
      emit changed();
    });
  }
  shownNote_ = detail_.noteId();
  // Marks a draft that is already waiting as seen, so the next plansChanged does not take it for a
  // new one.
  if (const auto id = noteId(); id && host_) lastDraft_ = host_->planDraft(*id);
}

// Empty while the detail model holds no note, so calls that need an id test it first.
std::optional<Uuid> TodoPlanModel::noteId() const {
  return detail_.note() ? std::optional(detail_.note()->id) : std::nullopt;
}

// Runs for edits of the same note as well as for a switch to another. Only a switch clears the
// view state; an edit must not wipe a half-typed correction.
void TodoPlanModel::noteChanged() {
  if (detail_.noteId() != shownNote_) {
    // A section of another note: fresh view state; a draft already waiting is not taken.
    shownNote_ = detail_.noteId();
    isSettingUp_ = false;
    correction_.clear();
    expandedPrompts_.clear();
    copiedId_.clear();
    showsConversation_ = false;
    const auto id = noteId();
    lastDraft_ = id && host_ ? host_->planDraft(*id) : std::nullopt;
  }
  // The set-up card goes once the plan is there.
  if (plan()) isSettingUp_ = false;
  emit changed();
}

// A plan without content counts as none, so the other methods need to test only for its presence.
// It is returned by value, and callers that loop over it hold it in a local for that long.
std::optional<TodoPlan> TodoPlanModel::plan() const {
  const std::optional<Transcript>& note = detail_.note();
  if (!note || !note->plan || note->plan->isEmpty()) return std::nullopt;
  return note->plan;
}

bool TodoPlanModel::isPlanning() const { return host_ && noteId() && host_->isPlanning(*noteId()); }

QString TodoPlanModel::planError() const {
  return host_ && noteId() ? q(host_->planError(*noteId())) : QString();
}

// An existing plan stays on show while it is being replanned or after that failed. Without one,
// planning or an error is enough for the set-up card, so cancelSetup() alone does not bring back
// the offer while an error stands.
QString TodoPlanModel::face() const {
  if (plan()) return QStringLiteral("plan");
  if (!isSettingUp_ && !isPlanning() && planError().isEmpty()) return QStringLiteral("offer");
  return QStringLiteral("setup");
}

bool TodoPlanModel::canOrganize() const {
  return detail_.note() && !isPlanning() && !detail_.text().trimmed().isEmpty();
}

bool TodoPlanModel::defaultTimes() const { return host_ && host_->planOptions().includeTimes; }
bool TodoPlanModel::defaultPrompts() const { return host_ && host_->planOptions().includePrompts; }

// Reads the options, changes one flag and writes them all back, so the other options keep their
// values. The plan on show is not touched; setPlanTimes() is for that.
void TodoPlanModel::setDefaultTimes(bool on) {
  if (!host_) return;
  PlanOptions options = host_->planOptions();
  options.includeTimes = on;
  host_->setPlanOptions(options);
}

void TodoPlanModel::setDefaultPrompts(bool on) {
  if (!host_) return;
  PlanOptions options = host_->planOptions();
  options.includePrompts = on;
  host_->setPlanOptions(options);
}

bool TodoPlanModel::planTimes() const { return plan() && plan()->options.includeTimes; }
bool TodoPlanModel::planPrompts() const { return plan() && plan()->options.includePrompts; }

// Done items over all items across the groups, such as "2/5"; empty without a plan.
QString TodoPlanModel::progress() const {
  const auto current = plan();
  if (!current) return {};
  const std::vector<TodoItem> items = current->allItems();
  const auto done = std::count_if(items.begin(), items.end(), [](const TodoItem& item) { return item.done; });
  return QStringLiteral("%1/%2").arg(done).arg(items.size());
}

bool TodoPlanModel::hasPrompts() const { return plan() && !plan()->allPrompts().empty(); }
bool TodoPlanModel::canUndo() const { return plan() && !plan()->history.empty(); }

// Builds the whole list anew on each call. The ids go out as strings, and the view hands the same
// strings back to toggleItem(), togglePrompt() and copyPrompt().
QVariantList TodoPlanModel::groups() const {
  QVariantList list;
  const auto current = plan();
  if (!current) return list;
  for (const TodoGroup& group : current->groups) {
    QVariantList items;
    for (const TodoItem& item : group.items) {
      const QString id = q(item.id.string());
      items.append(QVariantMap{{"id", id},
                               {"title", q(item.title)},
                               {"detail", q(item.detail)},
                               {"time", q(item.time)},
                               {"prompt", q(item.prompt)},
                               {"done", item.done},
                               {"expanded", item.prompt.has_value() && expandedPrompts_.contains(id)},
                               {"copied", copiedId_ == id}});
    }
    list.append(QVariantMap{
        {"id", q(group.id.string())}, {"title", q(group.title).toUpper()}, {"items", items}});
  }
  return list;
}

// Empty unless the conversation is open and has at least two turns. A single turn is left to
// latestReply(), so the two never show the same text at once.
QVariantList TodoPlanModel::turns() const {
  QVariantList list;
  const auto current = plan();
  if (!current || current->turns.size() < 2 || !showsConversation_) return list;
  for (const PlanTurn& turn : current->turns) {
    list.append(QVariantMap{{"role", turn.role == PlanTurn::Role::user ? QStringLiteral("user") : QStringLiteral("assistant")},
                            {"text", q(turn.text)}});
  }
  return list;
}

QString TodoPlanModel::latestReply() const {
  const auto current = plan();
  if (!current || (current->turns.size() >= 2 && showsConversation_)) return {};
  // Searches from the end, past any later user turns: for user, assistant, user it returns the
  // middle one.
  for (auto turn = current->turns.rbegin(); turn != current->turns.rend(); ++turn) {
    if (turn->role == PlanTurn::Role::assistant) return q(turn->text);
  }
  return {};
}

bool TodoPlanModel::hasConversation() const { return plan() && plan()->turns.size() >= 2; }

void TodoPlanModel::setCorrection(const QString& text) {
  // An unchanged text emits nothing, so a field that writes back what it was just given does not
  // start another round.
  if (text == correction_) return;
  correction_ = text;
  emit changed();
}

bool TodoPlanModel::canSend() const { return !isPlanning() && !correction_.trimmed().isEmpty(); }

// Both conditions are needed: a dictation can continue this note without being meant for its plan.
bool TodoPlanModel::isCorrectingThisNote() const {
  if (!host_ || !noteId()) return false;
  const NotesWindowHost::Dictation take = host_->dictation();
  return take.continuing == noteId() && take.correctsPlan;
}

bool TodoPlanModel::isRecordingCorrection() const {
  return isCorrectingThisNote() && host_->dictation().isRecording;
}

bool TodoPlanModel::micDisabled() const {
  if (!host_) return true;
  // Comes before the test for a running recording, because the button has to stay usable to stop
  // the correction it started.
  if (isRecordingCorrection()) return false;
  const NotesWindowHost::Dictation take = host_->dictation();
  return take.isRecording || take.phase == NotesWindowHost::Dictation::Phase::transcribing || isPlanning();
}

bool TodoPlanModel::isRecordingPaused() const { return isRecordingCorrection() && host_->dictation().isPaused; }

QString TodoPlanModel::liveText() const {
  return isCorrectingThisNote() ? q(host_->dictation().liveText) : QString();
}

void TodoPlanModel::startSetup() {
  isSettingUp_ = true;
  emit changed();
}

void TodoPlanModel::cancelSetup() {
  isSettingUp_ = false;
  emit changed();
}

// The first plan takes the host's default options, while update() keeps those the plan was made
// with.
void TodoPlanModel::organize() {
  if (!canOrganize() || !host_) return;
  host_->replan(*detail_.note(), host_->planOptions());
}

void TodoPlanModel::update() {
  const auto current = plan();
  if (current && host_ && !isPlanning()) host_->replan(*detail_.note(), current->options);
}

// Changes the option by asking for a new plan. planTimes() reads the plan, so it shows the old
// value until the new plan is in the note.
void TodoPlanModel::setPlanTimes(bool on) {
  const auto current = plan();
  if (!current || !host_ || isPlanning()) return;
  PlanOptions options = current->options;
  options.includeTimes = on;
  host_->replan(*detail_.note(), options);
}

void TodoPlanModel::setPlanPrompts(bool on) {
  const auto current = plan();
  if (!current || !host_ || isPlanning()) return;
  PlanOptions options = current->options;
  options.includePrompts = on;
  host_->replan(*detail_.note(), options);
}

void TodoPlanModel::copyChecklist() {
  if (const auto current = plan(); current && host_) host_->copyText(q(current->checklist()));
}

void TodoPlanModel::copyAllPrompts() {
  if (const auto current = plan(); current && host_ && hasPrompts()) host_->copyText(q(current->allPrompts()));
}

void TodoPlanModel::undo() {
  if (host_ && noteId() && canUndo()) host_->undoPlan(*noteId());
}

void TodoPlanModel::remove() {
  if (host_ && noteId()) host_->clearPlan(*noteId());
}

void TodoPlanModel::toggleItem(const QString& itemId) {
  const auto item = Uuid::parse(itemId.toStdString());
  if (host_ && noteId() && item) host_->togglePlanItem(*noteId(), *item);
}

void TodoPlanModel::togglePrompt(const QString& itemId) {
  // remove() tells whether the id was there: an open prompt is closed by it, a closed one is
  // inserted and so opened.
  if (!expandedPrompts_.remove(itemId)) expandedPrompts_.insert(itemId);
  emit changed();
}

void TodoPlanModel::copyPrompt(const QString& itemId) {
  const auto current = plan();
  if (!current || !host_) return;
  for (const TodoItem& item : current->allItems()) {
    if (q(item.id.string()) != itemId || !item.prompt) continue;
    host_->copyText(q(*item.prompt));
    // One item at a time carries the mark. If A is copied and then B, the timer started for A
    // finds B here and does nothing.
    copiedId_ = itemId;
    emit changed();
    // A later copy of another item is left standing.
    scheduler_.schedule(Seconds(kCopiedSeconds), guard_.guard([this, itemId] {
      if (copiedId_ != itemId) return;
      copiedId_.clear();
      emit changed();
    }));
    return;
  }
}

void TodoPlanModel::toggleConversation() {
  showsConversation_ = !showsConversation_;
  emit changed();
}

void TodoPlanModel::send() {
  if (!canSend() || !host_) return;
  const QString instruction = correction_;
  // Cleared before the host is called, because the callback restores the text only into an empty
  // field. Clearing afterwards would wipe a text restored by a callback that ran at once.
  correction_.clear();
  emit changed();
  host_->planTodos(*detail_.note(), instruction.toStdString(),
                   guard_.guard([this, instruction, note = shownNote_](bool updated) {
                     // A failed correction comes back unless something was typed meanwhile.
                     if (updated || note != shownNote_ || !correction_.isEmpty()) return;
                     correction_ = instruction;
                     emit changed();
                   }));
}

// The same call starts and stops a recording: micDisabled() lets it through while this note's
// correction is being recorded.
void TodoPlanModel::speak() {
  if (micDisabled() || !host_ || !detail_.note()) return;
  host_->toggleDictation(*detail_.note(), true);
}

void TodoPlanModel::takeDraft() {
  const auto id = noteId();
  if (!id || !host_) return;
  const std::optional<std::string> draft = host_->planDraft(*id);
  if (draft == lastDraft_) return;
  // Remembered before the draft is removed. When the host then reports no draft, the memory
  // becomes empty too, and the same words dictated again count as a new draft.
  lastDraft_ = draft;
  if (!draft) return;
  // A field with text keeps it; the draft is taken either way.
  if (correction_.isEmpty()) correction_ = q(*draft);
  host_->removePlanDraft(*id);
}

}  // namespace quillory
