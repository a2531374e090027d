#pragma once
// The notes window's state for one opening of the window: the scope chosen in the sidebar, the
// search text, the listed notes grouped by day, the counts per scope and the applications, the
// selected note and how it moved, the note actions (insert, copy, delete with undo) with their
// toasts, and the imports of audio and video files with their cards.
//
// Every change of the notes, the scope or the search rebuilds the list: the notes are taken as a
// shared snapshot on the main thread, filtered, searched and grouped on a background thread,
// and the result is swapped in on the main thread. A newer rebuild supersedes an older one,
// whose result is dropped. The search waits 60 ms after the last keystroke. Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QUrl>
#include <QVariantMap>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <unordered_set>
#include <vector>

#include "app/audio/ImportCardModel.h"
#include "app/audio/ImportJob.h"
#include "app/notes-model/Calendar.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-window/NoteRowsModel.h"
#include "app/notes-window/NotesIndex.h"
#include "app/notes-window/NotesListCache.h"
#include "app/notes-window/NotesWindowHost.h"
#include "app/ui-kit/ToastCenter.h"
#include "platform/clock/Clock.h"
#include "platform/concurrency/LifetimeGuard.h"
#include "platform/concurrency/WorkerPool.h"

namespace quillory {

class NotesWorkspace final : public QObject {
  Q_OBJECT
  // "all", "starred", "todos", "recordings", "attention", or "app" with scopeApp the name.
  Q_PROPERTY(QString scopeKind READ scopeKind NOTIFY scopeChanged)
  Q_PROPERTY(QString scopeApp READ scopeApp NOTIFY scopeChanged)
  Q_PROPERTY(QString scopeTitle READ scopeTitle NOTIFY scopeChanged)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  // The command menu (with "Ask your notes") is shown.
  Q_PROPERTY(bool isCommandMenuOpen READ isCommandMenuOpen WRITE setCommandMenuOpen NOTIFY commandMenuChanged)
  // The statistics page shows in place of the list and the note; any choice of scope hides it.
  Q_PROPERTY(bool showsInsights READ showsInsights WRITE setShowsInsights NOTIFY showsInsightsChanged)
  Q_PROPERTY(QObject* rows READ rows CONSTANT)
  Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY listChanged)
  Q_PROPERTY(int visibleCount READ visibleCount NOTIFY listChanged)
  // Milliseconds the last search took; negative when the last rebuild had no search.
  Q_PROPERTY(double searchMilliseconds READ searchMillisecondsForView NOTIFY listChanged)
  // Keys "all", "starred", "todos", "recordings", "attention".
  Q_PROPERTY(QVariantMap counts READ countsForView NOTIFY totalsChanged)
  // Each entry: name, bundleID, count.
  Q_PROPERTY(QVariantList apps READ appsForView NOTIFY totalsChanged)
  Q_PROPERTY(QString selection READ selectionText NOTIFY selectionChanged)
  Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
  Q_PROPERTY(double direction READ direction NOTIFY selectionChanged)
  Q_PROPERTY(int searchFocusRequest READ searchFocusRequest NOTIFY searchFocusRequested)
  Q_PROPERTY(QObject* toasts READ toasts CONSTANT)
  // The note detail's rewrite picker is open; every change of selection closes it.
  Q_PROPERTY(bool isRewriteOpen READ isRewriteOpen WRITE setRewriteOpen NOTIFY rewriteOpenChanged)
  // The actions of the picker, each: id, title, symbol.
  Q_PROPERTY(QVariantList rewriteActions READ rewriteActionsForView NOTIFY rewriteOpenChanged)
  // The open review of a rewrite: the note's id (empty without one), the action's title, the
  // text before it, and whether the words are being compared.
  Q_PROPERTY(QString reviewNoteId READ reviewNoteId NOTIFY reviewChanged)
  Q_PROPERTY(QString reviewLabel READ reviewLabel NOTIFY reviewChanged)
  Q_PROPERTY(QString reviewBeforeText READ reviewBeforeText NOTIFY reviewChanged)
  Q_PROPERTY(bool reviewComparing READ reviewComparing NOTIFY reviewChanged)
  // The import cards' models, oldest import first.
  Q_PROPERTY(QVariantList imports READ importsForView NOTIFY importsChanged)
  // Why the notes are not being saved (a full disk, an unreadable notes file), in the notes
  // store's words; empty while saving works.
  Q_PROPERTY(QString storageError READ storageError NOTIFY storageChanged)

 public:
  static constexpr double kSearchDelay = 0.060;
  static constexpr double kDeleteDelay = 6.5;
  static constexpr std::size_t kAppLimit = 8;

  struct Services {
    HistoryStore& notes;
    Scheduler& scheduler;
    NotesWindowHost* host = nullptr;
    // Runs the index of a rebuild away from the main thread; empty: the workspace's own thread.
    std::function<void(std::function<void()>)> background = nullptr;
    // Hands the index back to the main thread; empty: a queued call on this object's thread.
    std::function<void(std::function<void()>)> toMain = nullptr;
    // The calendar days are grouped in; empty: the system's.
    std::function<Calendar()> calendar = nullptr;
    // Makes the import of an audio or video file, which calls `finished` when it ends; empty:
    // files cannot be imported.
    std::function<std::unique_ptr<ImportJob>(const std::filesystem::path& file,
                                             std::function<void(ImportJob&)> finished)>
        makeImport = nullptr;
  };

  explicit NotesWorkspace(Services services, QObject* parent = nullptr);
  ~NotesWorkspace() override;

  // Binds to the notes and loads them; later calls only open the given note.
  void attach(const std::optional<Uuid>& note);

  const NotesScope& scope() const { return scope_; }
  void setScope(const NotesScope& scope);
  Q_INVOKABLE void setScope(const QString& kind, const QString& appName = QString());
  QString scopeKind() const;
  QString scopeApp() const { return QString::fromStdString(scope_.appName); }
  QString scopeTitle() const { return QString::fromStdString(scope_.title()); }
  bool isCommandMenuOpen() const { return isCommandMenuOpen_; }
  void setCommandMenuOpen(bool open) {
    if (open == isCommandMenuOpen_) return;
    isCommandMenuOpen_ = open;
    emit commandMenuChanged();
  }
  bool showsInsights() const { return showsInsights_; }
  void setShowsInsights(bool shows);
  QString query() const { return query_; }
  void setQuery(const QString& query);
  NoteRowsModel* rows() { return &rows_; }
  const std::vector<NoteDayGroup>& days() const { return days_; }
  const std::vector<Uuid>& order() const { return order_; }
  bool isLoaded() const { return isLoaded_; }
  int visibleCount() const { return static_cast<int>(order_.size()); }
  std::optional<double> searchMilliseconds() const { return searchMilliseconds_; }
  const ScopeCounts& counts() const { return counts_; }
  const std::vector<AppNoteCount>& apps() const { return apps_; }
  const std::optional<Uuid>& selection() const { return selection_; }
  int selectedRow() const;
  double direction() const { return direction_; }
  const std::optional<Uuid>& reveal() const { return reveal_; }
  int searchFocusRequest() const { return searchFocusRequest_; }
  ToastCenter* toasts() { return &toasts_; }
  QString storageError() const { return services_.notes.storageError(); }
  Scheduler& scheduler() const { return services_.scheduler; }
  bool hasPendingDelete(const Uuid& id) const { return pendingDeletes_.contains(id); }

  // Rebuilds the list from the notes; selects `target` once it is listed.
  void rebuild(bool resetSelection, const std::optional<Uuid>& target);
  // Selects the note and brings it into view, clearing the search and the scope when they hide it.
  void openNote(const Uuid& id);
  void select(const Uuid& id);
  Q_INVOKABLE void select(const QString& id);
  Q_INVOKABLE void openNote(const QString& id);
  // Moves the selection by `step` rows, clamped to the list.
  Q_INVOKABLE void moveSelection(int step);
  // The selected note's place in the list (1-based) and the number of listed notes.
  std::optional<std::pair<int, int>> selectionPosition() const;
  Q_INVOKABLE void requestSearchFocus();

  // --- note actions
  Q_INVOKABLE void insertIntoLastApp(const QString& id);
  Q_INVOKABLE void copyNote(const QString& id);
  Q_INVOKABLE void toggleStarred(const QString& id);
  // The list row of a note, or -1 when it is not listed.
  Q_INVOKABLE int rowOf(const QString& id) const;
  // Hides the note at once and removes it from the store 6.5 s later unless undone.
  void deleteNote(const Uuid& id);
  Q_INVOKABLE void deleteNote(const QString& id);
  // Removes every note whose delete still waits; the window's close and the program's quit.
  void flushPendingDeletes();
  // Shows a toast of the window; `undo`, when given, is offered for 6 seconds.
  void post(const QString& message, const QString& symbol, const QColor& tint, std::function<void()> undo = nullptr);
  // Writes the note back as it was (dated now): the undo of a rewrite or a restore.
  void restore(Transcript before);
  // Space in the list: the note detail plays or stops the note's recordings.
  Q_INVOKABLE void requestPlayback() { emit playbackRequested(); }
  // Runs the undo of the newest toast that offers one; false when none does.
  Q_INVOKABLE bool undoNewest();

  // --- rewrite and its review
  struct RewriteReview {
    Uuid noteID;
    Transcript before;
    std::string label;
    bool comparing = false;
    bool operator==(const RewriteReview&) const = default;
  };
  bool isRewriteOpen() const { return isRewriteOpen_; }
  void setRewriteOpen(bool open);
  const std::optional<RewriteReview>& review() const { return review_; }
  // Rewrites the note with the action of that id, or with `instruction` when it is not blank.
  Q_INVOKABLE void rewrite(const QString& noteId, const QString& actionId, const QString& instruction = QString());
  void rewrite(const Transcript& note, const TextAction& action);
  // Keeps the rewritten text; the toast offers to put the old one back.
  Q_INVOKABLE void keepRewrite();
  // Puts the text before the rewrite back.
  Q_INVOKABLE void undoRewrite();
  Q_INVOKABLE void toggleComparing();
  QString reviewNoteId() const { return review_ ? QString::fromStdString(review_->noteID.string()) : QString(); }
  QString reviewLabel() const { return review_ ? QString::fromStdString(review_->label) : QString(); }
  QString reviewBeforeText() const { return review_ ? QString::fromStdString(review_->before.text) : QString(); }
  bool reviewComparing() const { return review_ && review_->comparing; }
  QVariantList rewriteActionsForView() const;

  // --- media import
  // Starts one import per local file, in order; other addresses are left out. False when none
  // was a local file (a drop is then refused).
  Q_INVOKABLE bool importFiles(const QList<QUrl>& urls);
  // Cancels a running import, or takes a finished one's card away.
  void dismissImport(const ImportJob& job);
  const std::vector<std::unique_ptr<ImportJob>>& importJobs() const { return importJobs_; }
  QVariantList importsForView() const;

  QString selectionText() const;
  double searchMillisecondsForView() const { return searchMilliseconds_.value_or(-1); }
  QVariantMap countsForView() const;
  QVariantList appsForView() const;

 signals:
  void scopeChanged();
  void queryChanged();
  void showsInsightsChanged();
  void commandMenuChanged();
  void listChanged();
  // The counts or the applications changed (a search leaves them).
  void totalsChanged();
  void selectionChanged();
  // The list scrolls the note into view; sent again for the same note when asked again.
  void revealRequested(const QString& id);
  // The list of a new scope or search is shown from its start.
  void listStartedOver();
  void searchFocusRequested();
  void playbackRequested();
  void importsChanged();
  void rewriteOpenChanged();
  void reviewChanged();
  void storageChanged();

 private:
  struct Index {
    std::vector<NoteDayGroup> days;
    ScopeCounts counts{};
    std::vector<AppNoteCount> apps;
  };
  static Index makeIndex(NotesListCache& list, const std::shared_ptr<const HistorySnapshot::Notes>& notes,
                         const NotesScope& scope, const std::string& query, const std::unordered_set<Uuid>& hidden,
                         Date now);
  void applyIndex(Index index, bool resetSelection, const std::optional<Uuid>& target, SteadyTime started,
                  bool searched);
  void scheduleSearch();
  void scopeDidChange(const NotesScope& previous);
  void applySelection(const std::optional<Uuid>& id, double direction);
  void setReveal(const Uuid& id);
  std::optional<Uuid> neighbour(const Uuid& id) const;
  void commitDelete(const Uuid& id);
  void undoDelete(const Uuid& id);
  std::optional<Transcript> noteFor(const QString& id) const;
  void importFinished(ImportJob& job);
  void rewritesChanged();
  void rewriteFailed(const Uuid& note, const QString& message);
  void settleReview();
  // Clears the search and the scope and rebuilds, opening `target` once it is listed.
  void showAllNotes(const Uuid& target);

  Services services_;
  bool attached_ = false;
  NotesScope scope_;
  QString query_;
  bool showsInsights_ = false;
  bool isCommandMenuOpen_ = false;
  bool isRewriteOpen_ = false;
  std::optional<RewriteReview> review_;
  // Rewrites started here and still running: the note as it was, and the action's title.
  std::map<Uuid, std::pair<Transcript, std::string>> rewrites_;
  NoteRowsModel rows_;
  std::vector<NoteDayGroup> days_;
  std::vector<Uuid> order_;
  bool isLoaded_ = false;
  std::optional<double> searchMilliseconds_;
  ScopeCounts counts_{};
  std::vector<AppNoteCount> apps_;
  std::optional<Uuid> selection_;
  double direction_ = 1;
  std::optional<Uuid> reveal_;
  int searchFocusRequest_ = 0;
  std::unordered_set<Uuid> hidden_;
  std::map<Uuid, ScheduledTask> pendingDeletes_;
  ScheduledTask searchTask_;
  std::uint64_t rebuildGeneration_ = 0;
  // What rebuilds keep of the notes between them, made at the first; shared with the running one.
  std::shared_ptr<NotesListCache> list_;
  QMetaObject::Connection storeConnection_;
  ToastCenter toasts_;
  std::vector<std::unique_ptr<ImportJob>> importJobs_;
  std::vector<std::unique_ptr<ImportCardModel>> importCards_;  // beside the jobs, same order
  LifetimeGuard guard_;
  std::optional<WorkerPool> pool_;  // last: its jobs end before the rest goes
};

}  // namespace quillory
