/*
 * Holds the working state behind the notes window and turns requests from the view into store,
 * host and scheduler calls. A change of scope, query, hidden notes or store revision leads to
 * rebuild, which computes an index off the main thread and hands it to applyIndex; that swaps in
 * the rows and settles the selection. The flattened id list order_ is shared by selection, row
 * lookup and deletion, so those work on the last applied index, not on the live store. Rewrites,
 * deletes and imports each keep their own pending record until they finish or are undone. Until
 * attach has run, rebuild, rewrite, delete, restore and import do nothing.
 */
#include "app/notes-window/NotesWorkspace.h"

#include <QColor>
#include <QMetaObject>
#include <algorithm>

#include "app/i18n/Localized.h"
#include "app/ui-kit/ColorTokens.h"

namespace quillory {
namespace {

QColor color(const kit::Rgba& c) { return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a)); }

constexpr std::array<const char*, 5> kScopeKeys = {"all", "starred", "todos", "recordings", "attention"};

// Text that is no valid id gives nullopt, and the QString overloads below then do nothing.
std::optional<Uuid> parseId(const QString& id) { return Uuid::parse(id.toStdString()); }

}  // namespace

NotesWorkspace::NotesWorkspace(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), rows_(this), toasts_(services_.scheduler, this) {
  if (!services_.background) {
    pool_.emplace("notes-index");
    // The job is moved into the pool's task, and its stop token is ignored: a job that has begun
    // runs to its end. A stale result is dropped later, in rebuild.
    services_.background = [this](std::function<void()> job) {
      pool_->submit([job = std::move(job)](std::stop_token) { job(); });
    };
  }
  if (!services_.toMain) {
    services_.toMain = [this](std::function<void()> work) {
      // With this object as the context, Qt runs the work on the object's thread and discards
      // calls still queued when the object is destroyed.
      QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    };
  }
  if (!services_.calendar) services_.calendar = [] { return Calendar::system(); };
  connect(&services_.notes, &HistoryStore::storageStateChanged, this, &NotesWorkspace::storageChanged);
  if (services_.host) {
    connect(services_.host, &NotesWindowHost::rewritingChanged, this, &NotesWorkspace::rewritesChanged);
    connect(services_.host, &NotesWindowHost::rewriteFailed, this, &NotesWorkspace::rewriteFailed);
  }
}

NotesWorkspace::~NotesWorkspace() = default;

// --- rewrite and its review

void NotesWorkspace::setRewriteOpen(bool open) {
  if (open == isRewriteOpen_) return;
  isRewriteOpen_ = open;
  emit rewriteOpenChanged();
}

QVariantList NotesWorkspace::rewriteActionsForView() const {
  QVariantList actions;
  if (!services_.host) return actions;
  for (const TextAction& action : services_.host->rewriteActions()) {
    actions.append(QVariantMap{{"id", QString::fromStdString(action.id)},
                               {"title", QString::fromStdString(action.localizedTitle())},
                               {"symbol", QString::fromStdString(action.symbol)}});
  }
  return actions;
}

void NotesWorkspace::rewrite(const QString& noteId, const QString& actionId, const QString& instruction) {
  const auto note = noteFor(noteId);
  if (!note || !services_.host) return;
  // A typed instruction wins over the action id. "  shorter " becomes a custom action with
  // "shorter", while blank text falls through to the lookup by id; an id the host doesn't list
  // starts nothing.
  if (!instruction.trimmed().isEmpty()) return rewrite(*note, TextAction::custom(instruction.trimmed().toStdString()));
  for (const TextAction& action : services_.host->rewriteActions()) {
    if (QString::fromStdString(action.id) == actionId) return rewrite(*note, action);
  }
}

// A note already being rewritten is refused, so its entry in rewrites_ is not overwritten with a
// half-way state.
void NotesWorkspace::rewrite(const Transcript& note, const TextAction& action) {
  if (!attached_ || !services_.host || services_.host->isRewriting(note.id)) return;
  settleReview();
  // The note as it was is stored before the host starts, because the host may signal
  // rewritingChanged from within the call and rewritesChanged needs the entry by then.
  rewrites_[note.id] = {note, action.localizedTitle()};
  services_.host->rewrite(note, action);
  rewritesChanged();  // a rewrite that ended at once
}

// The signal doesn't say which note ended, so each tracked rewrite is checked against the host.
// One still running stays; one that ended leaves the map, and its stored text is compared with the
// text captured at the start.
void NotesWorkspace::rewritesChanged() {
  for (auto it = rewrites_.begin(); it != rewrites_.end();) {
    if (services_.host && services_.host->isRewriting(it->first)) {
      ++it;
      continue;
    }
    // The values are moved out before the erase, which destroys the entry they live in.
    auto [before, label] = std::move(it->second);
    it = rewrites_.erase(it);
    // A review opens only when the stored text changed.
    const auto now = services_.notes.find(before.id);
    if (!now || now->text == before.text) continue;
    // Braced initializers are evaluated from left to right, so the id is copied out of the note
    // before the note itself is moved.
    review_ = RewriteReview{before.id, std::move(before), std::move(label), false};
    emit reviewChanged();
  }
}

void NotesWorkspace::rewriteFailed(const Uuid& note, const QString& message) {
  // Only a rewrite asked for here: the window's own review would otherwise wait on silence.
  if (!rewrites_.contains(note)) return;
  post(message, QStringLiteral("exclamationmark.triangle.fill"), color(kit::warning));
}

void NotesWorkspace::keepRewrite() {
  if (!review_) return;
  RewriteReview kept = std::move(*review_);
  // Moving the value out leaves the optional engaged. The reset is what closes the review, and it
  // comes before the signal so that handlers read an empty one.
  review_.reset();
  emit reviewChanged();
  post(localizedQ("Rewritten as %1").arg(QString::fromStdString(kept.label)), QStringLiteral("sparkles"),
       color(kit::accentGradientColors[1]), guard_.guard([this, before = std::move(kept.before)] { restore(before); }));
}

void NotesWorkspace::undoRewrite() {
  if (!review_) return;
  Transcript before = std::move(review_->before);
  review_.reset();
  emit reviewChanged();
  restore(std::move(before));
}

// Takes its own copy so that the date can be stamped. The whole captured note goes back to the
// store, not just its text.
void NotesWorkspace::restore(Transcript before) {
  if (!attached_) return;
  before.updatedAt = services_.scheduler.wallNow();
  services_.notes.replace(before);
}

// An open review that is left behind counts as accepted: the new text stays, and the toast still
// offers the way back. Called before a new rewrite starts and before the selection changes.
void NotesWorkspace::settleReview() {
  if (review_) keepRewrite();
}

void NotesWorkspace::toggleComparing() {
  if (!review_) return;
  review_->comparing = !review_->comparing;
  emit reviewChanged();
}

void NotesWorkspace::attach(const std::optional<Uuid>& note) {
  if (attached_) {
    if (note) openNote(*note);
    return;
  }
  attached_ = true;
  // The store is watched from the first attach on. Such rebuilds pass no reset, so a change in the
  // store leaves the selection in place as long as its note is still listed.
  storeConnection_ = connect(&services_.notes, &HistoryStore::revisionChanged, this, [this] { rebuild(false, std::nullopt); });
  // Without a note the list starts at its first row; with one, the reset is left out and the note
  // is opened once the index arrives.
  rebuild(!note.has_value(), note);
}

// --- scope and search

void NotesWorkspace::setScope(const NotesScope& scope) {
  // The old scope is copied first, since scopeDidChange needs it to tell a real change from the
  // same scope chosen again. The latter hides the statistics page but rebuilds nothing.
  const NotesScope previous = scope_;
  scope_ = scope;
  if (!(previous == scope_)) emit scopeChanged();
  scopeDidChange(previous);
}

void NotesWorkspace::setScope(const QString& kind, const QString& appName) {
  if (kind == QLatin1String("app")) return setScope(NotesScope::app(appName.toStdString()));
  for (std::size_t i = 0; i < kScopeKeys.size(); ++i) {
    if (kind == QLatin1String(kScopeKeys[i])) return setScope(NotesScope{NotesScope::kFixed[i], {}});
  }
}

QString NotesWorkspace::scopeKind() const {
  // Has to come before the lookup, as kScopeKeys has no entry for this kind.
  if (scope_.kind == NotesScope::Kind::app) return QStringLiteral("app");
  return QString::fromLatin1(kScopeKeys[static_cast<std::size_t>(scope_.kind)]);
}

void NotesWorkspace::setShowsInsights(bool shows) {
  if (shows == showsInsights_) return;
  showsInsights_ = shows;
  emit showsInsightsChanged();
}

void NotesWorkspace::scopeDidChange(const NotesScope& previous) {
  setShowsInsights(false);  // also when the same scope is chosen again
  if (previous == scope_) return;
  rebuild(true, std::nullopt);
}

void NotesWorkspace::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit queryChanged();
  scheduleSearch();
}

void NotesWorkspace::scheduleSearch() {
  // Assigning a new task drops the one still waiting. Keystrokes at 0, 40 and 80 ms thus lead to a
  // single rebuild at about 140 ms.
  searchTask_ = ScheduledTask(services_.scheduler, Seconds(kSearchDelay), guard_.guard([this] { rebuild(true, std::nullopt); }));
}

void NotesWorkspace::requestSearchFocus() {
  // A counter gives each request a new value, so a repeated request is still seen as a change.
  ++searchFocusRequest_;
  emit searchFocusRequested();
}

// --- rebuild

NotesWorkspace::Index NotesWorkspace::makeIndex(NotesListCache& list,
                                                const std::shared_ptr<const HistorySnapshot::Notes>& notes,
                                                const NotesScope& scope, const std::string& query,
                                                const std::unordered_set<Uuid>& hidden, Date now) {
  Index index;
  index.days = list.days(notes, scope, query, hidden, now);
  // The totals take neither the scope nor the query, just the hidden notes, so the sidebar's
  // numbers cover all scopes whatever the list is showing.
  NotesListCache::Totals totals = list.totals(notes, hidden, kAppLimit);
  index.counts = totals.counts;
  index.apps = std::move(totals.apps);
  return index;
}

void NotesWorkspace::rebuild(bool resetSelection, const std::optional<Uuid>& target) {
  if (!attached_) return;
  // Each rebuild takes the next number. If rebuild 5 starts while 4 is still computing, the result
  // of 4 finds rebuildGeneration_ at 5 and is dropped, even when it arrives last.
  const std::uint64_t generation = ++rebuildGeneration_;
  const SteadyTime started = services_.scheduler.now();
  auto notes = services_.notes.shared().items;
  // The scope, the query and the hidden ids are copied here because the members may change on the
  // main thread while the job runs. The job works on these copies and on the shared snapshot, and
  // doesn't read the workspace's members.
  const NotesScope scope = scope_;
  const std::string query = query_.toStdString();
  const std::unordered_set<Uuid> hidden = hidden_;
  if (!list_) list_ = std::make_shared<NotesListCache>(services_.calendar());
  const Date now = services_.scheduler.wallNow();
  const AliveToken alive = guard_.token();
  // Copied so that the background job doesn't reach into services_ through this.
  auto toMain = services_.toMain;
  services_.background([=, this, list = list_, notes = std::move(notes)]() mutable {
    Index index = makeIndex(*list, notes, scope, query, hidden, now);
    toMain([=, this, index = std::move(index)]() mutable {
      // A newer rebuild, or the end of the workspace, drops this result.
      if (!alive || generation != rebuildGeneration_) return;
      applyIndex(std::move(index), resetSelection, target, started, !query.empty());
    });
  });
}

void NotesWorkspace::applyIndex(Index index, bool resetSelection, const std::optional<Uuid>& target,
                                SteadyTime started, bool searched) {
  const double elapsed = services_.scheduler.secondsSince(started);
  // The rows read the new days in place: a moved vector keeps its elements where they are, so
  // the rows are set before the old days go and never point at freed ones.
  rows_.update(index.days);
  days_ = std::move(index.days);
  // Compared before the members are overwritten. The first index counts as a change even when its
  // totals equal the defaults, so the sidebar learns that loading is done.
  const bool totals = !isLoaded_ || counts_ != index.counts || apps_ != index.apps;
  counts_ = index.counts;
  apps_ = std::move(index.apps);
  // Flattens the days into display order, so an index here is a row of the list. With days of 2
  // and 3 notes, the first note of the second day is row 2.
  order_.clear();
  order_.reserve(static_cast<std::size_t>(rows_.rowCount()));
  for (const NoteDayGroup& day : days_) {
    for (const NoteListItem& item : day.items) order_.push_back(item.id);
  }
  // Measured from the call of rebuild to this point, so it includes waiting for the background
  // thread and for the main thread. 0.012 s is stored as 12.
  searchMilliseconds_ = searched ? std::optional(elapsed * 1000) : std::nullopt;
  isLoaded_ = true;
  emit listChanged();
  if (totals) emit totalsChanged();
  if (resetSelection) emit listStartedOver();

  const auto listed = [this](const Uuid& id) { return std::find(order_.begin(), order_.end(), id) != order_.end(); };
  // The target comes first, if it is listed. Otherwise the present selection stays when it is
  // still listed and no reset was asked for. Failing both, the first row is selected, or nothing
  // in an empty list. These steps need order_ to be filled already.
  if (target && listed(*target)) {
    openNote(*target);
  } else if (selection_ && listed(*selection_) && !resetSelection) {
    emit selectionChanged();  // the row of the selection may have moved
  } else {
    applySelection(order_.empty() ? std::nullopt : std::optional(order_.front()), 1);
  }
}

// --- selection

void NotesWorkspace::openNote(const Uuid& id) {
  const bool listed = std::find(order_.begin(), order_.end(), id) != order_.end();
  // With no filter on there is nothing to clear, so an unlisted note is selected straight away.
  // This covers a note the store has but the last applied index doesn't.
  if (listed || (scope_.kind == NotesScope::Kind::all && query_.isEmpty())) {
    select(id);
    setReveal(id);
    return;
  }
  showAllNotes(id);
}

void NotesWorkspace::showAllNotes(const Uuid& target) {
  if (!query_.isEmpty()) {
    // The query and the scope are set directly, not through setQuery and setScope, whose rebuilds
    // reset the selection to the first row. The single rebuild at the end carries the target
    // instead.
    query_.clear();
    emit queryChanged();
  }
  searchTask_.reset();  // the search the cleared text would start
  const NotesScope previous = scope_;
  scope_ = NotesScope{};
  setShowsInsights(false);
  if (!(previous == scope_)) emit scopeChanged();
  rebuild(false, target);
}

void NotesWorkspace::openNote(const QString& id) {
  if (auto parsed = parseId(id)) openNote(*parsed);
}

void NotesWorkspace::select(const Uuid& id) {
  if (selection_ == id) return;
  // The direction compares the two rows: from row 5 to row 2 gives -1, from row 2 to row 5 gives
  // 1. Without a listed selection the old row counts as -1, so the move is forward; an unlisted
  // new note counts as row 0.
  const auto position = [this](const std::optional<Uuid>& of, long missing) {
    if (!of) return missing;
    const auto at = std::find(order_.begin(), order_.end(), *of);
    return at == order_.end() ? missing : static_cast<long>(at - order_.begin());
  };
  const long old = position(selection_, -1);
  const long now = position(id, 0);
  applySelection(id, now < old ? -1 : 1);
}

void NotesWorkspace::select(const QString& id) {
  if (auto parsed = parseId(id)) select(*parsed);
}

// Each change of selection_ passes through here. The review is settled and the picker closed
// before the new id is set, so neither carries over to another note.
void NotesWorkspace::applySelection(const std::optional<Uuid>& id, double direction) {
  settleReview();
  setRewriteOpen(false);
  direction_ = direction;
  selection_ = id;
  emit selectionChanged();
}

void NotesWorkspace::setReveal(const Uuid& id) {
  reveal_ = id;
  emit revealRequested(QString::fromStdString(id.string()));
}

void NotesWorkspace::moveSelection(int step) {
  if (order_.empty()) return;
  const auto at = selection_ ? std::find(order_.begin(), order_.end(), *selection_) : order_.end();
  const long count = static_cast<long>(order_.size());
  // Without a listed selection the base lies just outside the list. In a list of 5, step 1 starts
  // from -1 and lands on row 0, and step -1 starts from 5 and lands on row 4. The clamp holds a
  // step past either end at the last row in that direction.
  const long base = at != order_.end() ? static_cast<long>(at - order_.begin()) : (step > 0 ? -1 : count);
  const long target = std::clamp(base + step, 0L, count - 1);
  const Uuid id = order_[static_cast<std::size_t>(target)];
  select(id);
  // Sent even when the clamp left the selection as it was, so a key press at the end of the list
  // scrolls the row back into view.
  setReveal(id);
}

std::optional<std::pair<int, int>> NotesWorkspace::selectionPosition() const {
  const int row = selectedRow();
  if (row < 0) return std::nullopt;
  return std::pair{row + 1, visibleCount()};
}

int NotesWorkspace::selectedRow() const { return selection_ ? rowOf(selectionText()) : -1; }

QString NotesWorkspace::selectionText() const {
  return selection_ ? QString::fromStdString(selection_->string()) : QString();
}

// --- note actions

std::optional<Transcript> NotesWorkspace::noteFor(const QString& id) const {
  const auto parsed = parseId(id);
  return parsed ? services_.notes.find(*parsed) : std::nullopt;
}

void NotesWorkspace::post(const QString& message, const QString& symbol, const QColor& tint, std::function<void()> undo) {
  toasts_.show(message, symbol, tint, std::move(undo));
}

void NotesWorkspace::insertIntoLastApp(const QString& id) {
  const auto note = noteFor(id);
  if (!note || !services_.host) return;
  // Both answers are taken before the note is sent, since sending may change what the host
  // reports. They choose the wording of the toast.
  const std::optional<DictationDestination> last = services_.host->lastExternalApp();
  const bool canPaste = services_.host->canPasteIntoOtherApps();
  services_.host->sendNoteToLastApp(*note);
  if (last && canPaste) {
    post(localizedQ("Inserted into %1").arg(QString::fromStdString(last->appName)), QStringLiteral("arrow.turn.down.left"),
         color(kit::success));
  } else {
    post(localizedQ("Copied — press %1").arg(QStringLiteral("Ctrl+V")), QStringLiteral("doc.on.clipboard"),
         color(kit::warning));
  }
}

void NotesWorkspace::copyNote(const QString& id) {
  const auto note = noteFor(id);
  if (!note || !services_.host) return;
  services_.host->copyText(QString::fromStdString(note->text));
  post(localizedQ("Copied to the clipboard"), QStringLiteral("doc.on.doc"), color(kit::success));
}

void NotesWorkspace::toggleStarred(const QString& id) {
  // Flips the state held in the store, which may be newer than the one the list shows.
  if (const auto note = noteFor(id)) services_.notes.setStarred(note->id, !note->isStarred);
}

int NotesWorkspace::rowOf(const QString& id) const {
  const auto parsed = parseId(id);
  const auto at = parsed ? std::find(order_.begin(), order_.end(), *parsed) : order_.end();
  return at == order_.end() ? -1 : static_cast<int>(at - order_.begin());
}

std::optional<Uuid> NotesWorkspace::neighbour(const Uuid& id) const {
  const auto at = std::find(order_.begin(), order_.end(), id);
  if (at == order_.end() || order_.size() < 2) return std::nullopt;
  // Prefers the following note and takes the one before at the end of the list. In A, B, C,
  // deleting B moves to C and deleting C moves to B; a list of one has no neighbour.
  return at + 1 != order_.end() ? *(at + 1) : *(at - 1);
}

void NotesWorkspace::deleteNote(const Uuid& id) {
  // A second delete of the same note is ignored while the first still waits, so its timer isn't
  // restarted.
  if (!attached_ || !services_.notes.find(id) || pendingDeletes_.contains(id)) return;
  // The neighbour is looked up while order_ still holds the note. After the rebuild it would be
  // gone and the selection would fall back to the first row.
  if (selection_ == id) applySelection(neighbour(id), 1);
  // Hiding affects the list and the totals alone; the store keeps the note until the timer fires.
  hidden_.insert(id);
  rebuild(false, std::nullopt);
  // The delay outlasts the 6 seconds the toast offers its undo, so the note is still in the store
  // when the offer ends.
  pendingDeletes_.emplace(id, ScheduledTask(services_.scheduler, Seconds(kDeleteDelay),
                                            guard_.guard([this, id] { commitDelete(id); })));
  post(localizedQ("Note deleted"), QStringLiteral("trash"), color(kit::grey(kit::Grey::inkSecondary, kit::Appearance::light, false)),
       guard_.guard([this, id] { undoDelete(id); }));
}

void NotesWorkspace::deleteNote(const QString& id) {
  if (auto parsed = parseId(id)) deleteNote(*parsed);
}

void NotesWorkspace::commitDelete(const Uuid& id) {
  pendingDeletes_.erase(id);
  hidden_.erase(id);
  if (services_.notes.find(id)) services_.notes.remove(id);
}

void NotesWorkspace::undoDelete(const Uuid& id) {
  pendingDeletes_.erase(id);
  hidden_.erase(id);
  direction_ = -1;
  // Dropping the pending entry gives up the removal. The store was never changed and sends no
  // signal, so the list is rebuilt by hand, with the note as the target to select it again.
  rebuild(false, id);
}

void NotesWorkspace::flushPendingDeletes() {
  // The map is emptied before the loop, because removing a note signals a store change and
  // handlers then see no delete as pending. The clear is needed since a moved-from map has no
  // guaranteed contents.
  const auto pending = std::move(pendingDeletes_);
  pendingDeletes_.clear();
  for (const auto& [id, task] : pending) {
    hidden_.erase(id);
    if (services_.notes.find(id)) services_.notes.remove(id);
  }
}

bool NotesWorkspace::undoNewest() { return toasts_.undoNewest(); }

bool NotesWorkspace::importFiles(const QList<QUrl>& urls) {
  if (!attached_ || !services_.makeImport) return false;
  bool started = false;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    auto job = services_.makeImport(url.toLocalFile().toStdString(),
                                    guard_.guard([this](ImportJob& finished) { importFinished(finished); }));
    ImportJob* started_job = job.get();
    // The card's button runs inside the card: the card goes on the next turn.
    importCards_.push_back(std::make_unique<ImportCardModel>(started_job, guard_.guard([this, started_job] {
      services_.scheduler.schedule(Seconds(0), guard_.guard([this, started_job] { dismissImport(*started_job); }));
    })));
    // The job and its card are both stored before the signal and before the job runs:
    // dismissImport finds the card by the job's index, and a job may finish inside run.
    importJobs_.push_back(std::move(job));
    started = true;
    emit importsChanged();
    started_job->run();
  }
  return started;
}

void NotesWorkspace::importFinished(ImportJob& job) {
  if (job.stage().kind != ImportJob::Stage::Kind::Done) return;  // a failure keeps its card
  const Uuid note = job.stage().note;
  post(localizedQ("Transcribed “%1”").arg(job.nameText()), QStringLiteral("waveform"), color(kit::success));
  // The job is still in its own call: its card goes on the next turn.
  const ImportJob* finished = &job;
  services_.scheduler.schedule(Seconds(0), guard_.guard([this, finished] { dismissImport(*finished); }));
  // The scope and the search are cleared, as either could hide the new note, and it is opened once
  // listed.
  showAllNotes(note);
}

void NotesWorkspace::dismissImport(const ImportJob& job) {
  for (std::size_t i = 0; i < importJobs_.size(); ++i) {
    // Jobs are matched by address. One that has already been taken away matches nothing, so a
    // second dismissal has no effect.
    if (importJobs_[i].get() != &job) continue;
    // The card goes before the job it reads; a running job stops as it is destroyed.
    auto card = std::move(importCards_[i]);
    auto ended = std::move(importJobs_[i]);
    importCards_.erase(importCards_.begin() + static_cast<long>(i));
    importJobs_.erase(importJobs_.begin() + static_cast<long>(i));
    // Signalled after both lists have shrunk but before the card is destroyed, so views can let go
    // of the card while it still exists.
    emit importsChanged();
    card.reset();
    ended.reset();
    return;
  }
}

QVariantList NotesWorkspace::importsForView() const {
  QVariantList cards;
  for (const auto& card : importCards_) cards.append(QVariant::fromValue<QObject*>(card.get()));
  return cards;
}

QVariantMap NotesWorkspace::countsForView() const {
  QVariantMap counts;
  for (std::size_t i = 0; i < kScopeKeys.size(); ++i) counts.insert(QString::fromLatin1(kScopeKeys[i]), counts_[i]);
  return counts;
}

QVariantList NotesWorkspace::appsForView() const {
  QVariantList apps;
  for (const AppNoteCount& app : apps_) {
    apps.append(QVariantMap{{"name", QString::fromStdString(app.name)},
                            {"bundleID", app.bundleID ? QString::fromStdString(*app.bundleID) : QString()},
                            {"count", app.count}});
  }
  return apps;
}

}  // namespace quillory
