/*
 * Runs folder measurements on a worker thread, posts each result back, and turns the latest
 * complete report together with the current notes into the values a storage page displays. A
 * measurement starts when the page is shown, or when the identity string built from the inputs
 * changes while it is visible. Starting one asks the previous one to stop, and run numbers keep
 * late results from replacing newer ones. Actions that free space pass through a confirmation
 * first; afterwards a new notes revision or a raised generation counter changes the identity,
 * which leads to the next measurement.
 */
#include "app/settings/StorageSettingsModel.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include "app/audio/AudioStore.h"
#include "app/audio/LocalSpeechModel.h"
#include "app/i18n/Localized.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {
namespace {

QString bytesText(std::int64_t bytes) { return QString::fromStdString(byteCountText(bytes, false)); }

bool hasRecordings(const Transcript& note) { return !note.audioFiles.empty(); }

}  // namespace

// The history, the audio store and the clock are held by reference and must outlive this object.
StorageSettingsModel::StorageSettingsModel(HistoryStore& history, AudioStore& audio, std::filesystem::path appFolder,
                                           Program program, const Clock& clock,
                                           std::function<Calendar()> makeCalendar, PostToMain post,
                                           QObject* parent)
    : QObject(parent),
      history_(history),
      audio_(audio),
      appFolder_(std::move(appFolder)),
      program_(std::move(program)),
      clock_(clock),
      makeCalendar_(std::move(makeCalendar)),
      post_(std::move(post)) {
  // The rows follow the notes at once; sizes follow when the new measurement is in.
  connect(&history_, &HistoryStore::itemsChanged, this, &StorageSettingsModel::changed);
  connect(&history_, &HistoryStore::revisionChanged, this, &StorageSettingsModel::inputsChanged);
}

// Joins everything that should trigger a new measurement into one comparable string: revision 12,
// generation 1, two waiting takes and three models give "12-1-2-3". A callback that was not
// supplied counts as 0.
QString StorageSettingsModel::identity() const {
  const int pending = program_.pendingQueueLength ? program_.pendingQueueLength() : 0;
  const int models = program_.installedModelCount ? program_.installedModelCount() : 0;
  return QStringLiteral("%1-%2-%3-%4").arg(history_.revision()).arg(measuringGeneration_).arg(pending).arg(models);
}

// Returns the calendar delivered by a measurement, or makes one on the spot. The delivery stores
// the calendar before the report, and the callers check for a report first, so they normally find
// it ready.
const Calendar& StorageSettingsModel::calendar() const {
  if (!calendar_) calendar_.reset(new Calendar(makeCalendar_()));
  return *calendar_;
}

// Showing the page measures even if the identity is unchanged, because files can change without
// any input changing. Repeating the same state does nothing, and hiding lets a run under way
// finish and deliver its report.
void StorageSettingsModel::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (shown_) measure();
}

// Several notifications for one change start one run, since measure() records the new identity
// before anything else.
void StorageSettingsModel::inputsChanged() {
  if (shown_ && identity() != measuredIdentity_) measure();
}

void StorageSettingsModel::measure() {
  // Recorded at the start rather than at delivery, so a change that arrives during the walk
  // differs from it and starts another run.
  measuredIdentity_ = identity();
  // A newer measurement makes the one under way pointless.
  currentRun_.request_stop();
  // A stop source cannot be reset once stopped, so each run needs a new one.
  currentRun_ = std::stop_source();
  const std::uint64_t run = ++runs_;
  // Counts runs not yet delivered, including stopped ones. If run 2 replaces run 1, this goes from
  // 2 to 1 to 0, and measuring() stays true until both have reported back.
  ++running_;
  emit progressChanged();
  AliveToken alive = guard_.token();
  // Called on the worker thread. It carries its own copy of the post function and touches members
  // only inside the posted closure.
  auto progress = [alive, post = post_, this, run](std::int64_t items) {
    post(alive.guard([this, run, items] {
      // A superseded run may still have counts on their way; showing them would make the number
      // jump between two walks.
      if (run != runs_) return;
      itemsMeasured_ = items;
      emit progressChanged();
    }));
  };
  // The folder, the post function and the calendar factory are copied into the job, so the worker
  // does not read members that the main thread may change. The factory is passed empty when a
  // calendar already exists, which is decided here, before the job starts.
  worker_.submit(
      [alive, post = post_, folder = appFolder_, progress, run, this,
       makeCalendar = calendar_ ? std::function<Calendar()>() : makeCalendar_](std::stop_token stop) {
        std::shared_ptr<const Calendar> calendar;
        if (makeCalendar) calendar.reset(new Calendar(makeCalendar()));
        StorageReport report = StorageReport::measure(folder, stop, progress);
        // Read after the walk, because a stopped walk returns a partial report that looks like any
        // other. A stop arriving just after the last entry discards a full report too, but
        // measure() requests one only when a newer run is about to replace it.
        const bool complete = !stop.stop_requested();
        post(alive.guard([this, run, complete, report = std::move(report), calendar]() mutable {
          // Two runs started before the first delivery each bring a calendar; the first to arrive
          // is kept. A stopped run delivers its calendar as well.
          if (!calendar_) calendar_ = calendar;
          --running_;
          // Only a complete measurement replaces the report, and never by an older one.
          if (complete && run > storedRun_) {
            storedRun_ = run;
            report_ = std::move(report);
            emit changed();
          }
          // Reset only when no run is left, so a late delivery from a stopped run does not clear
          // the count of the one still walking.
          if (running_ == 0) itemsMeasured_ = 0;
          emit progressChanged();
        }));
      },
      currentRun_);
}

QString StorageSettingsModel::totalText() const {
  return report_ ? bytesText(report_->total) : QStringLiteral("–");
}

// Rounds to the nearest whole byte, so an in-between value such as 1535.6 is written as 1536.
QString StorageSettingsModel::sizeText(double bytes) const { return bytesText(std::int64_t(std::llround(bytes))); }

// Sizes and the number of waiting takes come from the last report, while the note and model counts
// are read now. After a change the two can differ until the next report arrives.
std::vector<StorageSettingsModel::Part> StorageSettingsModel::buildParts() const {
  std::vector<Part> parts;
  if (!report_) return parts;
  const NoteSequence notes = history_.items();
  const auto withRecordings = std::count_if(notes.begin(), notes.end(), hasRecordings);
  const int models = program_.installedModelCount ? program_.installedModelCount() : 0;
  parts.push_back({"models", localizedQ("Speech models"),
                   models > 0 ? localizedQ("%1 downloaded").arg(models) : localizedQ("For dictating on this device"),
                   report_->models});
  parts.push_back({"recordings", localizedQ("Recordings"), localizedN("Kept with %n note", "Kept with %n notes", static_cast<int>(withRecordings)),
                   report_->recordingBytes()});
  parts.push_back({"pending", localizedQ("Not yet transcribed"),
                   localizedN("%n take waiting", "%n takes waiting", static_cast<int>(report_->pendingCount)), report_->pending});
  parts.push_back({"notes", localizedQ("Notes"), localizedN("%n note", "%n notes", static_cast<int>(notes.size())), report_->notes});
  parts.push_back({"other", localizedQ("Other app data"), localizedQ("Settings and caches"), report_->otherBytes()});
  // Empty parts are dropped before sorting; parts of equal size keep the order in which they were
  // added above.
  std::erase_if(parts, [](const Part& part) { return part.bytes <= 0; });
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.bytes > b.bytes; });
  return parts;
}

QVariantList StorageSettingsModel::parts() const {
  QVariantList list;
  if (!report_) return list;
  // Each bar is its part's share of the whole folder.
  const double divisor = report_->total < 2 ? 1.0 : double(report_->total);
  // A part of 250 bytes in a folder of 1000 gets the fraction 0.25. A total of 0 or 1 uses the
  // divisor 1, which avoids dividing by zero, and the cap keeps a bar from exceeding its full
  // length.
  for (const Part& part : buildParts()) {
    list.append(QVariantMap{{"id", part.id},
                            {"title", part.title},
                            {"detail", part.detail},
                            {"sizeText", bytesText(part.bytes)},
                            {"fraction", std::min(1.0, double(part.bytes) / divisor)}});
  }
  return list;
}

StorageSettingsModel::OldRecordings StorageSettingsModel::oldRecordings() const {
  const Date now = clock_.wallNow();
  const Date cutOff = calendar().addingDays(now, -kOldRecordingDays).value_or(now);
  OldRecordings old;
  for (const Transcript& note : history_.items()) {
    // The comparison is strict: a note created exactly at the cut-off is not yet old.
    if (!hasRecordings(note) || note.createdAt >= cutOff) continue;
    old.notes.insert(note.id);
    if (report_) old.bytes += report_->bytesOf(note.audioFiles);
  }
  return old;
}

// The rows have a fixed order, and all but the last appear only when there is something to act on.
// The ids "old", "pending" and "all" must match those askFreeUp() compares; "models" and "notes"
// name a page instead and have no action there.
QVariantList StorageSettingsModel::freeUpRows() const {
  QVariantList rows;
  if (!report_) return rows;
  auto row = [&](const char* id, const QString& title, const QString& subtitle, const char* icon,
                 const char* tileColor, bool danger, const QString& value, const char* page) {
    rows.append(QVariantMap{{"id", id},
                            {"title", title},
                            {"subtitle", subtitle},
                            {"icon", icon},
                            {"tileColor", tileColor},
                            {"danger", danger},
                            {"value", value},
                            {"page", page}});
  };
  if (report_->models > 0) {
    row("models", localizedQ("Speech models"), localizedQ("Delete the ones you no longer use"), "cpu", "violet",
        false, bytesText(report_->models), "localModels");
  }
  // Depends on notes rather than bytes, so the row also appears when the old notes list files that
  // the report does not contain.
  if (const OldRecordings old = oldRecordings(); !old.notes.empty()) {
    row("old", localizedN("Recordings older than %n day", "Recordings older than %n days", kOldRecordingDays),
        localizedN("%n note keeps its text", "%n notes keep their text", static_cast<int>(old.notes.size())), "clock.arrow.circlepath", "accent", false,
        bytesText(old.bytes), "");
  }
  if (report_->pendingCount > 0) {
    row("pending", localizedQ("Discard takes not yet transcribed"), localizedQ("Their audio is all there is of them"),
        "waveform.slash", "accent", false, bytesText(report_->pending), "");
  }
  if (report_->recordingBytes() > 0) {
    row("all", localizedQ("Delete all recordings"), localizedQ("The notes stay"), "trash", "recording", true,
        bytesText(report_->recordingBytes()), "");
  }
  row("notes", localizedQ("Stored notes"), localizedQ("Export or delete your notes"), "tray.full", "violet", false,
      bytesText(report_->notes), "notes");
  return rows;
}

QVariantList StorageSettingsModel::largestRecordings() const {
  QVariantList rows;
  if (!report_) return rows;
  std::vector<std::pair<const Transcript*, std::int64_t>> sized;
  // Held until the end of the function because the pointers in the sized list refer to its notes.
  const NoteSequence notes = history_.items();
  for (const Transcript& note : notes) {
    if (!hasRecordings(note)) continue;
    // Skips notes whose files the report does not know, such as a recording added since the last
    // measurement.
    if (const std::int64_t bytes = report_->bytesOf(note.audioFiles); bytes > 0) sized.emplace_back(&note, bytes);
  }
  std::stable_sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // Cut only after sorting, so nine candidates leave the six largest; equal sizes keep the order
  // of the history.
  if (sized.size() > kLargestShown) sized.resize(kLargestShown);
  for (const auto& [note, bytes] : sized) {
    rows.append(QVariantMap{{"id", QString::fromStdString(note->id.string())},
                            {"title", QString::fromStdString(note->title())},
                            {"subtitle", QString::fromStdString(calendar().dateAndTime(note->createdAt))},
                            {"sizeText", bytesText(bytes)}});
  }
  return rows;
}

void StorageSettingsModel::askFreeUp(const QString& row) {
  if (!report_) return;
  // Each confirmation keeps the figures shown when it was asked.
  if (row == QLatin1String("old")) {
    // Worked out again when asked, and the ids move into the action. Confirming later removes
    // exactly these notes' recordings, even if more notes have passed the age limit meanwhile.
    OldRecordings old = oldRecordings();
    if (old.notes.empty()) return;
    confirmation_.ask({QUuid::createUuid(), localizedN("Delete recordings older than %n day?", "Delete recordings older than %n days?", kOldRecordingDays),
                       localizedQ("This frees %1. The notes stay; only their audio goes.").arg(bytesText(old.bytes)),
                       localizedQ("Delete recordings"), [this, ids = std::move(old.notes)] { removeRecordings(ids); }});
  } else if (row == QLatin1String("pending")) {
    confirmation_.ask({QUuid::createUuid(), localizedQ("Discard every take waiting to be transcribed?"),
                       localizedQ("They were never turned into text, so nothing of them is left afterwards."),
                       localizedQ("Discard"), [this] {
                         // Calling an empty std::function throws, so an action that was not
                         // supplied is skipped.
                         if (program_.discardPending) program_.discardPending();
                         // Raising the generation makes the identity differ even if the revision
                         // and both counts stay the same; otherwise inputsChanged() would see
                         // nothing new and keep the old figures.
                         ++measuringGeneration_;
                         inputsChanged();
                       }});
  } else if (row == QLatin1String("all")) {
    confirmation_.ask(
        {QUuid::createUuid(), localizedQ("Delete all recordings?"),
         localizedQ("This frees %1. The notes stay; only the audio kept with them is removed.")
             .arg(bytesText(report_->recordingBytes())),
         localizedQ("Delete all"), [this] {
           if (program_.discardStoredAudio) program_.discardStoredAudio();
           // If the call above already started a measurement through a new revision, this replaces
           // it with one that begins after the call has returned.
           ++measuringGeneration_;
           inputsChanged();
         }});
  }
}

void StorageSettingsModel::askRemoveRecording(const QString& noteId) {
  const std::optional<Uuid> id = Uuid::parse(noteId.toStdString());
  // An id that does not parse asks nothing, and without a report there is no size to put in the
  // question.
  if (!report_ || !id) return;
  const std::optional<Transcript> note = history_.find(*id);
  if (!note) return;
  // The action keeps only the id, so removeRecordings() uses the files the note lists at the time
  // of confirming.
  confirmation_.ask({QUuid::createUuid(), localizedQ("Remove this recording?"),
                     localizedQ("This frees %1. The note and its text stay.")
                         .arg(bytesText(report_->bytesOf(note->audioFiles))),
                     localizedQ("Remove recording"), [this, id = *id] { removeRecordings({id}); }});
}

void StorageSettingsModel::removeRecordings(const std::set<Uuid>& ids) {
  // The files go before the lists are cleared, because the lists are where their names come from.
  // An id no longer in the history matches no note and is passed over.
  for (const Transcript& note : history_.items()) {
    if (!ids.count(note.id)) continue;
    for (const std::string& name : note.audioFiles) audio_.removeKeptRecording(name);
  }
  // One recorded change when any note lost its list; the revision then measures again.
  history_.updateWhere([&](const Transcript& note) { return ids.count(note.id) && hasRecordings(note); },
                       [](Transcript& note) { note.audioFiles.clear(); });
}

}  // namespace quillory
