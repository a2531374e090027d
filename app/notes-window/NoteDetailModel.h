#pragma once
// The note detail beside the list: the workspace's selected note as the view shows it (the top
// bar's place and position, the meta line of application, date and time, the title, the chips of
// length, words, delivery and change, the kept recording with its waveform and playback, the
// text, the original and the version timeline), editing its title and text through the program,
// restoring the original dictation with an undo, a version compared word by word with the current
// text, and the live text of a take that continues it. Follows the selection and every change of
// the notes; a note that disappears (deleted here or through sync) leaves the pane empty. Each
// newly selected note gets its own player, and the old one stops. Main thread only; the waveform
// is read, and the calendar made, on a thread of its own.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/NotesWindowHost.h"
#include "app/notes-window/NotesWorkspace.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"

namespace quillory {

class NoteActionBarModel;
class TodoPlanModel;

class NoteDetailModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasNote READ hasNote NOTIFY noteChanged)
  Q_PROPERTY(QString noteId READ noteId NOTIFY noteChanged)
  Q_PROPERTY(QString title READ title NOTIFY noteChanged)
  Q_PROPERTY(QString text READ text NOTIFY noteChanged)
  Q_PROPERTY(bool isStarred READ isStarred NOTIFY noteChanged)
  // "2 / 3" (numbers grouped the locale's way), or empty when the note is not listed.
  Q_PROPERTY(QString position READ position NOTIFY positionChanged)
  // The meta line: the application the note went to ("Quillory" without a delivery), its
  // identifier, the day ("Dec 16, 2026") and the time ("4:39 PM").
  Q_PROPERTY(QString appName READ appName NOTIFY noteChanged)
  Q_PROPERTY(QString appBundleId READ appBundleId NOTIFY noteChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY noteChanged)
  Q_PROPERTY(QString timeText READ timeText NOTIFY noteChanged)
  // The chips: "0:42", "12 words", the delivery's result ("checked"...), word and explanation
  // (empty without a delivery), and whether the note changed after it was made.
  Q_PROPERTY(QString durationText READ durationText NOTIFY noteChanged)
  Q_PROPERTY(QString wordsText READ wordsText NOTIFY noteChanged)
  Q_PROPERTY(QString deliveryResult READ deliveryResult NOTIFY noteChanged)
  Q_PROPERTY(QString deliveryLabel READ deliveryLabel NOTIFY noteChanged)
  Q_PROPERTY(QString deliveryDetail READ deliveryDetail NOTIFY noteChanged)
  // Whether the note changed after it was made: a rewrite, an edit, a rename, a dictation added.
  Q_PROPERTY(bool isEdited READ isEdited NOTIFY noteChanged)
  // The text tab's title: the rewrite that made the text, "Cleaned up" or "Text".
  Q_PROPERTY(QString textTabTitle READ textTabTitle NOTIFY noteChanged)
  // The text as first dictated, when an earlier version holds it; else empty.
  Q_PROPERTY(QString originalText READ originalText NOTIFY noteChanged)
  // Earlier versions, oldest first; each entry: label, text, date.
  Q_PROPERTY(QVariantList versions READ versions NOTIFY noteChanged)
  // The history tab's timeline, newest first: the current text, then each earlier version; each
  // entry: label, date, current (the first), text.
  Q_PROPERTY(QVariantList versionRows READ versionRows NOTIFY noteChanged)
  // A clean-up or rewrite of the note runs; the live text of a take that continues it.
  Q_PROPERTY(bool isRewriting READ isRewriting NOTIFY takeChanged)
  Q_PROPERTY(QString liveText READ liveText NOTIFY takeChanged)
  // The kept recordings whose files are there; their waveform (84 bars, empty until read) and
  // playback.
  Q_PROPERTY(bool hasRecording READ hasRecording NOTIFY noteChanged)
  Q_PROPERTY(QVariantList peaks READ peaks NOTIFY peaksChanged)
  Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
  Q_PROPERTY(double playbackProgress READ playbackProgress NOTIFY playbackChanged)
  // The bar at the foot of the pane and the to-do section, for the same note.
  Q_PROPERTY(QObject* actionBar READ actionBarObject CONSTANT)
  Q_PROPERTY(QObject* todos READ todosObject CONSTANT)

 public:
  static constexpr std::size_t kCompareLimit = 1200;
  static constexpr int kWaveformBars = 84;

  NoteDetailModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, QObject* parent = nullptr);
  ~NoteDetailModel() override;

  const std::optional<Transcript>& note() const { return note_; }
  bool hasNote() const { return note_.has_value(); }
  QString noteId() const;
  QString title() const;
  QString text() const;
  bool isStarred() const { return note_ && note_->isStarred; }
  QString position() const;
  QString appName() const;
  QString appBundleId() const;
  QString dateText() const;
  QString timeText() const;
  QString durationText() const;
  QString wordsText() const;
  QString deliveryResult() const;
  QString deliveryLabel() const;
  QString deliveryDetail() const;
  bool isEdited() const { return note_ && note_->updatedAt > note_->createdAt; }
  QString textTabTitle() const;
  QString originalText() const;
  QVariantList versions() const;
  QVariantList versionRows() const;
  bool isRewriting() const;
  QString liveText() const;
  bool hasRecording() const { return !availableRecordings().empty(); }
  QVariantList peaks() const;
  bool isPlaying() const;
  double playbackProgress() const;

  NoteActionBarModel& actionBar() { return *actionBar_; }
  TodoPlanModel& todos() { return *todos_; }
  QObject* actionBarObject();
  QObject* todosObject();

  // Runs of characters that are not white space.
  static int wordCount(const std::string& text);
  // The files of the note's kept recordings that exist, in order.
  std::vector<std::filesystem::path> availableRecordings() const;

  // Stores the edited text; nothing when the note has gone meanwhile.
  Q_INVOKABLE void save(const QString& draft);
  // Stores the title field's text: nothing when it is the title already; the automatic title
  // (or a blank one) removes the custom title.
  Q_INVOKABLE void commitTitle(const QString& draft);
  // Flips the star of the note as stored.
  Q_INVOKABLE void toggleStar();
  // Puts the original dictation back; the toast's undo writes the note back as it was.
  Q_INVOKABLE void restoreOriginal();
  // Plays the kept recordings from the start, or stops them.
  Q_INVOKABLE void togglePlayback();
  // The words of `before` against the current text, each entry: kind ("same", "removed",
  // "added") and word.
  Q_INVOKABLE QVariantList comparison(const QString& before) const;

 signals:
  void noteChanged();
  void positionChanged();
  void takeChanged();
  void peaksChanged();
  void playbackChanged();

 private:
  void refresh();
  void loadPeaks();
  void stopPlayback();
  const Calendar& calendar() const;

  NotesWorkspace& workspace_;
  HistoryStore& notes_;
  QPointer<NotesWindowHost> host_;
  std::optional<Transcript> note_;
  // The system's, kept: making one costs a millisecond or more, so it is made on the reader's
  // thread as the model is made (with the meta line's formats) and taken at the first date shown.
  mutable std::future<Calendar> madeCalendar_;
  mutable std::optional<Calendar> calendar_;
  std::vector<std::string> peakFiles_;  // the audio files the peaks were read for
  std::vector<float> peaks_;
  std::uint64_t peakRun_ = 0;
  std::unique_ptr<AudioPlayback> playback_;
  std::unique_ptr<NoteActionBarModel> actionBar_;
  std::unique_ptr<TodoPlanModel> todos_;
  LifetimeGuard guard_;
  WorkerPool reader_{"waveform-peaks"};  // last: its jobs end before the rest goes
};

}  // namespace quillory
