/*
 * Turns the store's notes, the dictation status and the host's state into what the menu-bar panel
 * shows, and passes row actions on to the host. Changes in those sources only announce that values
 * should be read again; the getters then compute them anew. The view's list, the arrow keys and
 * sending all go through results, so a row number means the same note in each while store and
 * query stay the same. The status and the host may go away first and are checked before use, but
 * the store and the clock must outlive the model.
 */
#include "app/ui-kit/MenuBarPanelModel.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>
#include <algorithm>

#include "app/i18n/Localized.h"
#include "app/notes-model/NoteSearch.h"
#include "app/notes-model/ShownApplication.h"

namespace quillory {

MenuBarPanelModel::MenuBarPanelModel(HistoryStore& notes, DictationStatus& status, PanelHost& host,
                                     const Clock& clock, QObject* parent)
    : QObject(parent), notes_(notes), status_(&status), host_(&host), clock_(clock) {
  connect(&notes, &HistoryStore::itemsChanged, this, &MenuBarPanelModel::resultsChanged);
  connect(&notes, &HistoryStore::revisionChanged, this, &MenuBarPanelModel::resultsChanged);
  connect(&host, &PanelHost::changed, this, &MenuBarPanelModel::noticesChanged);
  connect(&status, &DictationStatus::changed, this, &MenuBarPanelModel::noticesChanged);
  // The empty-state line contains the status's shortcut text and is announced with the results, so
  // a status change must announce them too.
  connect(&status, &DictationStatus::changed, this, &MenuBarPanelModel::resultsChanged);
}

void MenuBarPanelModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit queryChanged();
  // The highlight is a row number in the old list and would point at another note in the new one.
  if (highlighted_ != -1) {
    highlighted_ = -1;
    emit selectionChanged();
  }
  emit resultsChanged();
}

// The pointers lead into the store's own notes, so they must be used before the store changes and
// not be kept.
std::vector<const Transcript*> MenuBarPanelModel::results() const {
  const std::vector<std::string> terms = searchTerms(query_.toStdString());
  std::vector<const Transcript*> found;
  // The store keeps the folded forms, so that a panel opened anew searches without folding
  // every note again.
  NoteHaystacks& haystacks = notes_.searchHaystacks();
  for (const Transcript& note : notes_.items()) {
    // A query that is empty or only spaces gives no terms, and then every note passes.
    if (terms.empty() || haystackMatches(haystacks.of(note), terms)) found.push_back(&note);
  }
  // Notes that left the store leave the folded forms too.
  haystacks.keepOnly(notes_.items());
  std::stable_sort(found.begin(), found.end(),
                   [](const Transcript* a, const Transcript* b) { return a->createdAt > b->createdAt; });
  // Cut only after sorting, so the rows left are the newest matches and not the first ones met in
  // the store.
  if (found.size() > kLimit) found.resize(kLimit);
  return found;
}

QVariantList MenuBarPanelModel::resultsForView() const {
  viewResults_ = listedResults();
  return viewResults_;
}

// Kept apart from resultsForView so that startAfresh can build the present list without
// overwriting the one the view last read.
QVariantList MenuBarPanelModel::listedResults() const {
  QVariantList list;
  for (const Transcript* note : results()) {
    list.append(QVariantMap{
        {"id", QString::fromStdString(note->id.string())},
        {"title", QString::fromStdString(note->title())},
        {"time", timeLabel(*note)},
        {"bundleID", note->delivery ? QString::fromStdString(shownApplication(*note->delivery).identifier.value_or(""))
                                    : QString()},
        {"appName", note->delivery ? QString::fromStdString(shownApplication(*note->delivery).name) : QString()},
    });
  }
  return list;
}

QString MenuBarPanelModel::sectionTitle() const {
  return query_.isEmpty() ? localizedQ("Recent") : localizedQ("Results");
}

QString MenuBarPanelModel::emptyText() const {
  if (!query_.isEmpty()) return localizedQ("No notes match “%1”").arg(query_);
  return localizedQ("Your notes show up here. Press %1 anywhere to dictate the first one.")
      .arg(status_ ? status_->shortcutText() : QString());
}

QString MenuBarPanelModel::placeholder() const {
  return localizedN("Search %n note", "Search %n notes", static_cast<int>(notes_.count()));
}

// Without a host there is no notice, since nothing could act on it.
bool MenuBarPanelModel::accessibilityNotice() const { return host_ && !host_->canPasteIntoOtherApps(); }

QString MenuBarPanelModel::learnedText() const {
  const QStringList words = host_ ? host_->recentlyLearned() : QStringList();
  if (words.isEmpty()) return {};
  return localizedQ("Learned: %1").arg(words.join(QStringLiteral(", ")));
}

QString MenuBarPanelModel::routeTitle() const { return status_ ? status_->routeTitle() : QString(); }

bool MenuBarPanelModel::moveHighlight(int step) {
  const int count = int(results().size());
  if (count == 0) return false;
  hovered_.clear();
  // With three rows and no highlight, a step down starts from -1 and gives 0, and a step up starts
  // from 3 and gives 2. The remainder is taken twice because C++ keeps the sign: step -5 from row
  // 0 gives -2 first, then 1.
  const int start = highlighted_ >= 0 ? highlighted_ : (step <= 0 ? count : -1);
  highlighted_ = ((step + start + count) % count + count) % count;
  emit selectionChanged();
  return true;
}

bool MenuBarPanelModel::sendHighlighted() {
  const auto list = results();
  // The list is built anew here and may have shrunk since the highlight was set, as a change in
  // the store leaves the highlight alone.
  if (highlighted_ < 0 || std::size_t(highlighted_) >= list.size() || !host_) return false;
  host_->sendNoteToLastApp(*list[std::size_t(highlighted_)]);
  return true;
}

void MenuBarPanelModel::hoverEntered(const QString& id) {
  hovered_ = id;
  // Pointer and arrow keys exclude each other, so Return cannot send a row other than the one
  // under the pointer.
  highlighted_ = -1;
  emit selectionChanged();
}

void MenuBarPanelModel::startAfresh() {
  // Clearing a search announces the list itself.
  const bool searched = !query_.isEmpty();
  // This may already drop the highlight and announce it; the check below then has only the hover
  // left to clear.
  setQuery(QString());
  if (highlighted_ != -1 || !hovered_.isEmpty()) {
    highlighted_ = -1;
    hovered_.clear();
    emit selectionChanged();
  }
  if (confirmation_.presented()) confirmation_.cancel();
  // The comparison covers the texts of each row, so a time that has turned into a date counts as a
  // change. After a search the list was already announced, and a second signal would make the view
  // rebuild its rows twice.
  if (!searched && listedResults() != viewResults_) emit resultsChanged();
}

void MenuBarPanelModel::hoverLeft(const QString& id) {
  // A late exit of a row that is no longer the hovered one leaves the newer hover alone.
  if (hovered_ != id) return;
  hovered_.clear();
  emit selectionChanged();
}

const Transcript* MenuBarPanelModel::find(const QString& id) const {
  // An id that does not parse is treated like one whose note has gone: the callers then do
  // nothing.
  const auto uuid = Uuid::parse(id.toStdString());
  if (!uuid) return nullptr;
  for (const Transcript& note : notes_.items()) {
    if (note.id == *uuid) return &note;
  }
  return nullptr;
}

void MenuBarPanelModel::openNote(const QString& id) {
  if (const Transcript* note = find(id); note && host_) host_->openNotes(note->id);
}

void MenuBarPanelModel::sendNote(const QString& id) {
  if (const Transcript* note = find(id); note && host_) host_->sendNoteToLastApp(*note);
}

void MenuBarPanelModel::copyNote(const QString& id) {
  if (const Transcript* note = find(id); note && host_) host_->copyText(QString::fromStdString(note->text));
}

void MenuBarPanelModel::deleteNote(const QString& id) {
  const Transcript* note = find(id);
  if (note == nullptr) return;
  DeleteRequest request;
  request.title = localizedQ("Delete this note?");
  request.message = localizedQ("“%1” and its recordings are removed from this computer.")
                        .arg(QString::fromStdString(note->title()));
  request.confirmLabel = localizedQ("Delete");
  QPointer<PanelHost> host = host_;
  // The question may stay open while notes change, so the request keeps the note's id and not the
  // pointer, and holds the host weakly.
  request.perform = [host, noteId = note->id] {
    if (host) host->deleteNote(noteId);
  };
  confirmation_.ask(std::move(request));
}

void MenuBarPanelModel::openNotes() {
  // No id means the notes window opens without a particular note.
  if (host_) host_->openNotes(std::nullopt);
}
void MenuBarPanelModel::openSettings() {
  if (host_) host_->openSettings();
}
void MenuBarPanelModel::allowAccessibility() {
  // The notice goes once the host reports that pasting is allowed; the call itself changes nothing
  // in this model.
  if (host_) host_->refreshAccessibilityTrust();
}
void MenuBarPanelModel::undoLearned() {
  if (host_) host_->forgetRecentlyLearned();
}
void MenuBarPanelModel::dismissLearned() {
  if (host_) host_->clearRecentlyLearned();
}

QString MenuBarPanelModel::timeLabel(const Transcript& note) const {
  const QDateTime created = QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(note.createdAt.time_since_epoch()).count());
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(clock_.wallNow().time_since_epoch()).count());
  const QLocale locale;
  // Calendar days in local time are compared, not 24 hours: a note of 23:50 already shows its date
  // at 00:10.
  if (created.date() == now.date()) return locale.toString(created.time(), QLocale::ShortFormat);
  return locale.toString(created.date(), QStringLiteral("MMM d"));
}

}  // namespace quillory
