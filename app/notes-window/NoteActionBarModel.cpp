/*
 * Works out what the action bar under a note shows and passes its buttons on to the workspace or
 * the host. Almost nothing is stored: the mode and texts are read from the detail model, the
 * workspace and the host at each call, and their signals are merged into changed so that the view
 * reads again. Only the "Copied" label and the editing flag are kept here, and both belong to the
 * note last shown. The host may be null, in which case getters fall back to plain defaults and
 * host actions do nothing.
 */
#include "app/notes-window/NoteActionBarModel.h"

#include <cmath>

#include "app/i18n/Localized.h"
#include "app/ui-kit/ColorTokens.h"

namespace quillory {

NoteActionBarModel::NoteActionBarModel(NoteDetailModel& detail, NotesWorkspace& workspace, NotesWindowHost* host,
                                       Scheduler& scheduler, QObject* parent)
    : QObject(parent), detail_(detail), workspace_(workspace), host_(host), scheduler_(scheduler) {
  connect(&detail_, &NoteDetailModel::noteChanged, this, [this] {
    // A bar for another note starts without its "Copied".
    if (detail_.noteId() != shownNote_) {
      shownNote_ = detail_.noteId();
      copied_ = false;
      isEditing_ = false;
    }
    emit changed();
  });
  connect(&detail_, &NoteDetailModel::takeChanged, this, &NoteActionBarModel::changed);
  connect(&workspace_, &NotesWorkspace::reviewChanged, this, &NoteActionBarModel::changed);
  if (host_) connect(host_, &NotesWindowHost::dictationChanged, this, &NoteActionBarModel::changed);
  // Taken at the start, so that a first update of the note already on show isn't mistaken for a
  // switch.
  shownNote_ = detail_.noteId();
}

// The first match wins: a review of this note hides a rewrite, and a rewrite hides a dictation.
NoteActionBarModel::Mode NoteActionBarModel::modeValue() const {
  const std::optional<Transcript>& note = detail_.note();
  if (!note || !host_) return Mode::idle;
  if (workspace_.review() && workspace_.review()->noteID == note->id) return Mode::review;
  if (host_->isRewriting(note->id)) return Mode::rewriting;
  const NotesWindowHost::Dictation take = host_->dictation();
  // A dictation that continues another note, or none, leaves this bar idle.
  if (take.continuing != note->id) return Mode::idle;
  using Phase = NotesWindowHost::Dictation::Phase;
  switch (take.phase) {
    case Phase::recording: return Mode::recording;
    case Phase::transcribing: return Mode::transcribing;
    // A failure is shown only while there is something to retry; otherwise the bar returns to its
    // usual buttons.
    case Phase::failure: return take.canRetryPending ? Mode::failed : Mode::idle;
    case Phase::idle:
    case Phase::success: return Mode::idle;
  }
  return Mode::idle;
}

QString NoteActionBarModel::mode() const {
  switch (modeValue()) {
    case Mode::idle: return QStringLiteral("idle");
    case Mode::recording: return QStringLiteral("recording");
    case Mode::transcribing: return QStringLiteral("transcribing");
    case Mode::rewriting: return QStringLiteral("rewriting");
    case Mode::review: return QStringLiteral("review");
    case Mode::failed: return QStringLiteral("failed");
  }
  return {};
}

bool NoteActionBarModel::canContinue() const {
  if (!host_ || isEditing_) return false;
  const NotesWindowHost::Dictation take = host_->dictation();
  // Looks at the dictation as a whole, not at its note: a recording for another note blocks this
  // button too.
  return !take.isRecording && take.phase != NotesWindowHost::Dictation::Phase::transcribing;
}

void NoteActionBarModel::setEditing(bool editing) {
  // Without this check, setting the same value again would make the view read everything anew.
  if (editing == isEditing_) return;
  isEditing_ = editing;
  emit changed();
}

bool NoteActionBarModel::canMakeTodos() const {
  const std::optional<Transcript>& note = detail_.note();
  // A plan that exists but is empty counts as none, so to-dos can be made again.
  return note && (!note->plan || note->plan->isEmpty());
}

bool NoteActionBarModel::canRevert() const { return detail_.note() && !detail_.note()->versions.empty(); }

QString NoteActionBarModel::elapsed(double seconds) {
  // Cuts off fractions, and turns negative, infinite and NaN values into 0, as casting the last
  // two to an integer is undefined. 65.9 gives "1:05"; minutes don't roll over into hours, so 3605
  // gives "60:05".
  const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString NoteActionBarModel::elapsedText() const { return elapsed(host_ ? host_->dictation().elapsed : 0); }
double NoteActionBarModel::level() const { return host_ ? host_->dictation().level : 0; }
bool NoteActionBarModel::isPaused() const { return host_ && host_->dictation().isPaused; }

QString NoteActionBarModel::progressText() const {
  // Checked first, because the live text belongs to a dictation and says nothing about a rewrite.
  if (modeValue() == Mode::rewriting) return localizedQ("Rewriting…");
  const QString live = host_ ? QString::fromStdString(host_->dictation().liveText) : QString();
  // Keeps the end of the live text, where the newest words are.
  return live.isEmpty() ? localizedQ("Transcribing…") : live.right(kLiveTail);
}

QString NoteActionBarModel::failureText() const {
  const std::string message = host_ ? host_->dictation().failureMessage : std::string();
  return message.empty() ? localizedQ("That didn't work") : QString::fromStdString(message);
}

QString NoteActionBarModel::retryTitle() const {
  return host_ ? QString::fromStdString(host_->dictation().retryPendingTitle) : QString();
}

QString NoteActionBarModel::markdown(const Transcript& note) {
  return QStringLiteral("# ") + QString::fromStdString(note.title()) + QStringLiteral("\n\n") +
         QString::fromStdString(note.text);
}

void NoteActionBarModel::continueDictation() {
  // False means the dictation goes to the note itself and not to a correction of its plan.
  if (host_ && detail_.note()) host_->toggleDictation(*detail_.note(), false);
}

void NoteActionBarModel::cancelRecording() {
  if (host_) host_->cancelRecording();
}

void NoteActionBarModel::pauseOrResume() {
  if (host_) host_->pauseOrResumeRecording();
}

void NoteActionBarModel::insert() { workspace_.insertIntoLastApp(detail_.noteId()); }

void NoteActionBarModel::copy() {
  if (!detail_.note()) return;
  workspace_.copyNote(detail_.noteId());
  // Set only after the check for a note, so the label never claims a copy when none is shown.
  copied_ = true;
  emit changed();
  // Each press resets on its own: the label returns 1.4 s after the first of quick presses.
  scheduler_.schedule(Seconds(kCopiedSeconds), guard_.guard([this] {
    copied_ = false;
    emit changed();
  }));
}

void NoteActionBarModel::copyAsMarkdown() {
  if (!detail_.note() || !host_) return;
  // Goes straight to the host and leaves copied_ alone: this copy is confirmed by a posted
  // message, not by the button's label.
  host_->copyText(markdown(*detail_.note()));
  const kit::Rgba green = kit::success;
  workspace_.post(localizedQ("Copied as Markdown"), QStringLiteral("doc.on.doc"),
                  QColor::fromRgbF(float(green.r), float(green.g), float(green.b)));
}

void NoteActionBarModel::makeTodos() {
  // Checks canMakeTodos again at the press, so a plan that has arrived since the bar was drawn
  // isn't replaced.
  if (host_ && detail_.note() && canMakeTodos()) host_->replan(*detail_.note(), host_->planOptions());
}

void NoteActionBarModel::revert() {
  if (host_ && detail_.note()) host_->revertToDictation(*detail_.note());
}

void NoteActionBarModel::deleteNote() { workspace_.deleteNote(detail_.noteId()); }

void NoteActionBarModel::retry() {
  // Names no note: the host picks the pending recording, as it does for discard.
  if (host_) host_->retryPending();
}

void NoteActionBarModel::discard() {
  if (host_) host_->discardFirstPending();
}

}  // namespace quillory
