/*
 * Keeps a copy of the selected note and derives from it what the pane shows. Signals from the
 * workspace and the store lead to refresh(), which replaces the copy, starts or drops the waveform
 * read and tells the view what to read again. Edits don't touch the copy: they go out through the
 * host or the store, and the pane changes when the store reports a new revision. The calendar and
 * the waveform are made on the reader's thread; the first is handed over by a future, the second
 * by a queued call to the main thread.
 */
#include "app/notes-window/NoteDetailModel.h"

#include <QChar>
#include <QLocale>

#include "app/i18n/Localized.h"
#include "app/notes-model/Calendar.h"
#include "app/notes-window/NoteActionBarModel.h"
#include "app/notes-window/NoteOrnaments.h"
#include "app/notes-model/ShownApplication.h"
#include "app/notes-window/TodoPlanModel.h"
#include "app/notes-window/WordDiff.h"
#include "app/ui-kit/ColorTokens.h"
#include "app/ui-kit/WaveformPeaks.h"

namespace quillory {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

QColor color(const kit::Rgba& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

}  // namespace

// The host may be null, and then its signals are not connected. refresh() runs before the action
// bar and the to-dos are made, so both are handed a model that already has its note.
NoteDetailModel::NoteDetailModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, QObject* parent)
    : QObject(parent), workspace_(workspace), notes_(notes), host_(host) {
  // A promise can't be copied; behind a shared pointer, the job that carries it can be, and the
  // promise outlives this constructor.
  auto made = std::make_shared<std::promise<Calendar>>();
  madeCalendar_ = made->get_future();
  reader_.submit([made](std::stop_token) {
    try {
      Calendar calendar = Calendar::system();
      const Date now = std::chrono::system_clock::now();
      // The results are dropped on purpose: these calls do the first-use work of both formats
      // here, not on the main thread when the first date is shown.
      calendar.shortMonthDayYear(now);
      calendar.shortTime(now);
      made->set_value(std::move(calendar));
    } catch (...) {
      // The error is kept in the future, and get() in calendar() throws it on the thread that
      // asks.
      made->set_exception(std::current_exception());
    }
  });
  connect(&workspace_, &NotesWorkspace::selectionChanged, this, &NoteDetailModel::refresh);
  connect(&workspace_, &NotesWorkspace::listChanged, this, &NoteDetailModel::refresh);
  connect(&workspace_, &NotesWorkspace::playbackRequested, this, &NoteDetailModel::togglePlayback);
  connect(&notes_, &HistoryStore::revisionChanged, this, &NoteDetailModel::refresh);
  if (host_) {
    connect(host_, &NotesWindowHost::rewritingChanged, this, &NoteDetailModel::takeChanged);
    connect(host_, &NotesWindowHost::dictationChanged, this, &NoteDetailModel::takeChanged);
  }
  refresh();
  actionBar_ = std::make_unique<NoteActionBarModel>(*this, workspace_, host_, workspace_.scheduler());
  todos_ = std::make_unique<TodoPlanModel>(*this, host_, workspace_.scheduler());
}

// The body runs before any member goes, so the player is stopped while it still exists.
NoteDetailModel::~NoteDetailModel() { stopPlayback(); }

QObject* NoteDetailModel::actionBarObject() { return actionBar_.get(); }
QObject* NoteDetailModel::todosObject() { return todos_.get(); }

// Takes the selected note from the store again and works out what differs from the copy held. The
// same note with a new star changes the note but not its id, so its player goes on; a move from a
// note to none counts as another note and clears everything.
void NoteDetailModel::refresh() {
  const std::optional<Uuid>& selected = workspace_.selection();
  std::optional<Transcript> note = selected ? notes_.find(*selected) : std::nullopt;
  // A note whose delete waits for its undo is gone from the pane already.
  if (note && workspace_.hasPendingDelete(note->id)) note.reset();
  // Both comparisons need the old copy, so they come before the move that overwrites it.
  const bool otherNote = (note ? std::optional(note->id) : std::nullopt) != (note_ ? std::optional(note_->id) : std::nullopt);
  const bool changed = note != note_;
  note_ = std::move(note);
  if (otherNote) {
    // A fresh view of the new note: its own player, its own waveform.
    stopPlayback();
    playback_.reset();
    peakFiles_.clear();
    peaks_.clear();
    // Makes a read still under way for the old note out of date. loadPeaks() can't be relied on
    // for this: it isn't called when the new note has no recordings.
    ++peakRun_;
    emit peaksChanged();
    emit playbackChanged();
  }
  // After a change of note peakFiles_ is empty, so a note without recordings equals it and starts
  // no read. For the same note, a new list of files leads to a new read.
  if (note_ && note_->audioFiles != peakFiles_) loadPeaks();
  // The same note as it was shows the same (a search that lists it again, a change of another
  // note): only its place in the list may have moved.
  if (changed) {
    emit noteChanged();
    // The rewrite state and the live text depend on which note is shown, so they are read again
    // too.
    emit takeChanged();
  }
  emit positionChanged();
}

QString NoteDetailModel::noteId() const { return note_ ? q(note_->id.string()) : QString(); }
QString NoteDetailModel::title() const { return note_ ? q(note_->title()) : QString(); }
QString NoteDetailModel::text() const { return note_ ? q(note_->text) : QString(); }

QString NoteDetailModel::position() const {
  const auto at = workspace_.selectionPosition();
  if (!note_ || !at) return {};
  const std::string locale = QLocale::system().name().toStdString();
  return q(formatDecimal(at->first, 0, locale) + " / " + formatDecimal(at->second, 0, locale));
}

QString NoteDetailModel::appName() const {
  if (!note_) return {};
  return note_->delivery ? q(shownApplication(*note_->delivery).name) : QStringLiteral("Quillory");
}

QString NoteDetailModel::appBundleId() const {
  return note_ && note_->delivery ? q(shownApplication(*note_->delivery).identifier.value_or(std::string())) : QString();
}

QString NoteDetailModel::dateText() const {
  return note_ ? q(calendar().shortMonthDayYear(note_->createdAt)) : QString();
}

QString NoteDetailModel::timeText() const { return note_ ? q(calendar().shortTime(note_->createdAt)) : QString(); }

const Calendar& NoteDetailModel::calendar() const {
  // Waits if the reader's thread has not finished. A future gives its value once, so the calendar
  // is kept for later calls.
  if (!calendar_) calendar_.emplace(madeCalendar_.get());
  return *calendar_;
}

QString NoteDetailModel::durationText() const { return note_ ? q(note_->durationText()) : QString(); }

// Counts the places where a character that is not space follows a space or the start: "three
// words\nhere" has three, and the double space adds none. The text is decoded first, so a space
// outside ASCII, such as the no-break space, separates words too.
int NoteDetailModel::wordCount(const std::string& text) {
  int words = 0;
  bool inWord = false;
  for (const QChar c : q(text)) {
    const bool space = c.isSpace();
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

QString NoteDetailModel::wordsText() const {
  if (!note_) return {};
  return localizedN("%n word", "%n words", int(wordCount(note_->text)));
}

QString NoteDetailModel::deliveryResult() const {
  if (!note_ || !note_->delivery) return {};
  // Just the pointer is passed on, so the name must end with a null character.
  return QString::fromUtf8(deliveryResultName(note_->delivery->result).data());
}

QString NoteDetailModel::deliveryLabel() const {
  return note_ && note_->delivery ? deliveryStatusLabel(note_->delivery->result) : QString();
}

QString NoteDetailModel::deliveryDetail() const {
  return note_ && note_->delivery ? deliveryStatusDetail(note_->delivery->result) : QString();
}

namespace {

// What made the text that follows a revision: a revision's label names what turned its text into
// the next one ("Dictated": the automatic clean-up).
QString madeBy(const Revision& revision) {
  return revision.label == "Dictated" ? localizedQ("Cleaned up") : QString::fromStdString(revision.label);
}

}  // namespace

QString NoteDetailModel::textTabTitle() const {
  if (!note_) return {};
  return note_->versions.empty() ? localizedQ("Text") : madeBy(note_->versions.back());
}

QString NoteDetailModel::originalText() const {
  if (!note_ || note_->versions.empty()) return {};
  // Versions are held oldest first, so the front is the text before any change.
  return q(note_->versions.front().text);
}

QVariantList NoteDetailModel::versions() const {
  QVariantList list;
  if (!note_) return list;
  const Calendar& calendar = this->calendar();
  for (const Revision& revision : note_->versions) {
    list.append(QVariantMap{
        {"label", q(revision.label)}, {"text", q(revision.text)}, {"date", q(calendar.dateAndTime(revision.date))}});
  }
  return list;
}

QVariantList NoteDetailModel::versionRows() const {
  QVariantList rows;
  if (!note_) return rows;
  const Calendar& calendar = this->calendar();
  // Each row is named by what made its text: the oldest is the dictation itself, each later one
  // what the revision before it names.
  const auto& versions = note_->versions;
  // The current text has no revision of its own, so its date is the note's last update.
  rows.append(QVariantMap{{"label", versions.empty() ? localizedQ("As dictated") : textTabTitle()},
                          {"date", q(calendar.dateAndTime(note_->updatedAt))},
                          {"current", true},
                          {"text", q(note_->text)}});
  // Walks from the newest version to the oldest; the index is tested before it is lowered, so the
  // unsigned value is never used past zero and an empty list gives no rows. With versions
  // "Dictated" and "Polished", the row above reads "Polished", then i = 1 gives "Cleaned up" from
  // version 0, and i = 0 gives "Original dictation".
  for (std::size_t i = versions.size(); i-- > 0;) {
    rows.append(QVariantMap{{"label", i == 0 ? localizedQ("Original dictation") : madeBy(versions[i - 1])},
                            {"date", q(calendar.dateAndTime(versions[i].date))},
                            {"current", false},
                            {"text", q(versions[i].text)}});
  }
  return rows;
}

bool NoteDetailModel::isRewriting() const { return note_ && host_ && host_->isRewriting(note_->id); }

QString NoteDetailModel::liveText() const {
  if (!note_ || !host_) return {};
  const NotesWindowHost::Dictation take = host_->dictation();
  // A take that continues no note has an empty optional here, which equals no id, so its text
  // stays out of the pane.
  return take.continuing == note_->id ? q(take.liveText) : QString();
}

void NoteDetailModel::save(const QString& draft) {
  if (!note_ || !host_) return;
  // The note as stored now: sync may have changed it while the editor was open.
  const std::optional<Transcript> current = notes_.find(note_->id);
  if (!current) return;
  host_->applyCorrection(*current, draft.toStdString());
  // The words the edit taught the vocabulary, with an undo that forgets them again.
  const std::vector<std::string> learned = host_->recentlyLearned();
  if (learned.empty()) return;
  QStringList words;
  for (const std::string& word : learned) words << q(word);
  // The undo holds a guarded pointer to the host, not this model: pressed after the host has gone,
  // it does nothing.
  workspace_.post(localizedQ("Learned: %1").arg(words.join(QStringLiteral(", "))), QStringLiteral("book"),
                  color(kit::accentGradientColors[0]), [host = host_] {
                    if (host) host->forgetRecentlyLearned();
                  });
}

void NoteDetailModel::commitTitle(const QString& draft) {
  if (!note_ || !host_) return;
  const std::string trimmed = draft.trimmed().toStdString();
  if (trimmed == note_->title()) return;
  // An empty title means no custom one. Typing the automatic title therefore stores "" and not the
  // words, and a blank draft is already "" after trimming.
  host_->setNoteTitle(*note_, trimmed == note_->autoTitle() ? std::string() : trimmed);
}

void NoteDetailModel::toggleStar() {
  if (!note_) return;
  // The stored record decides, not the pane's copy.
  if (const std::optional<Transcript> stored = notes_.find(note_->id)) notes_.setStarred(stored->id, !stored->isStarred);
}

void NoteDetailModel::restoreOriginal() {
  if (!note_ || !host_) return;
  // A copy, because the revert changes the store and the store's signal can replace note_ during
  // the call. The undo also needs the note with its versions as they were.
  const Transcript before = *note_;
  host_->revertToDictation(before);
  // The toast shows whatever the store did; its undo writes back only a note the store holds.
  workspace_.post(localizedQ("Restored the original dictation"), QStringLiteral("arrow.uturn.backward"),
                  color(kit::grey(kit::Grey::inkSecondary, kit::Appearance::light, false)),
                  [workspace = &workspace_, before] { workspace->restore(before); });
}

std::vector<std::filesystem::path> NoteDetailModel::availableRecordings() const {
  std::vector<std::filesystem::path> files;
  if (!note_ || !host_) return files;
  const std::filesystem::path folder = host_->audioFolder();
  for (const std::string& name : note_->audioFiles) {
    std::error_code error;
    std::filesystem::path file = folder / name;
    // The form with an error code does not throw; a file that can't be checked counts as absent.
    // The disk is asked on each call, so a file that arrives later is found then.
    if (std::filesystem::exists(file, error)) files.push_back(std::move(file));
  }
  return files;
}

// Needs a note: refresh() checks that before it calls.
void NoteDetailModel::loadPeaks() {
  // Set before the read starts, so another refresh with the same files does not start a second
  // one.
  peakFiles_ = note_->audioFiles;
  const std::uint64_t run = ++peakRun_;
  // The previous bars stay until the new ones arrive; a newer run's result wins.
  reader_.submit([this, alive = guard_.token(), files = availableRecordings(), run](std::stop_token) {
    // The qualified name reaches the free function, which the method of the same name would hide.
    std::vector<float> peaks = quillory::loadPeaks(files, kWaveformBars);
    QMetaObject::invokeMethod(
        this,
        [this, alive, run, peaks = std::move(peaks)]() mutable {
          // Checked on the main thread, where peakRun_ is also changed, so no lock is needed. If
          // run 4 ends after run 5 has begun, its bars are dropped.
          if (!alive || run != peakRun_) return;
          peaks_ = std::move(peaks);
          emit peaksChanged();
        },
        Qt::QueuedConnection);
  });
}

QVariantList NoteDetailModel::peaks() const {
  QVariantList list;
  for (const float peak : peaks_) list.append(double(peak));
  return list;
}

bool NoteDetailModel::isPlaying() const {
  return note_ && playback_ && playback_->isPlaying() && playback_->noteId() == note_->id;
}

double NoteDetailModel::playbackProgress() const { return isPlaying() ? playback_->progress() : 0; }

void NoteDetailModel::togglePlayback() {
  if (!note_ || !host_) return;
  const std::vector<std::filesystem::path> files = availableRecordings();
  // Checked before a player is made, so a note whose files are gone never asks the host for one.
  if (files.empty()) return;
  if (!playback_) {
    playback_ = host_->makePlayback();
    if (!playback_) return;
    // Connected just once, when the player is made; connecting on each press would repeat the
    // signal. If the host gave no player, the next press asks again.
    connect(playback_.get(), &AudioPlayback::changed, this, &NoteDetailModel::playbackChanged);
  }
  playback_->toggle(files, note_->id);
}

void NoteDetailModel::stopPlayback() {
  if (playback_) playback_->stop();
}

// "buy lemons" against "Buy lemons and limes" gives five parts: "buy" removed, "Buy" added,
// "lemons" the same, then "and" and "limes" added. Case counts as a difference.
QVariantList NoteDetailModel::comparison(const QString& before) const {
  QVariantList parts;
  if (!note_) return parts;
  for (const WordDiff::Part& part : WordDiff::diff(before.toStdString(), note_->text, kCompareLimit)) {
    const char* kind = part.kind == WordDiff::Part::Kind::same      ? "same"
                       : part.kind == WordDiff::Part::Kind::removed ? "removed"
                                                                    : "added";
    parts.append(QVariantMap{{"kind", QString::fromLatin1(kind)}, {"word", q(part.word)}});
  }
  return parts;
}

}  // namespace quillory
