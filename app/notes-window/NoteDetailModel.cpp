#include "app/notes-window/NoteDetailModel.h"

#include "app/i18n/Localized.h"
#include "app/notes-model/Calendar.h"
#include "app/notes-window/WordDiff.h"

namespace quillory {

NoteDetailModel::NoteDetailModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, QObject* parent)
    : QObject(parent), workspace_(workspace), notes_(notes), host_(host) {
  connect(&workspace_, &NotesWorkspace::selectionChanged, this, &NoteDetailModel::refresh);
  connect(&workspace_, &NotesWorkspace::listChanged, this, &NoteDetailModel::refresh);
  connect(&notes_, &HistoryStore::revisionChanged, this, &NoteDetailModel::refresh);
  refresh();
}

void NoteDetailModel::refresh() {
  const std::optional<Uuid>& selected = workspace_.selection();
  std::optional<Transcript> note = selected ? notes_.find(*selected) : std::nullopt;
  // A note whose delete waits for its undo is gone from the pane already.
  if (note && workspace_.hasPendingDelete(note->id)) note.reset();
  note_ = std::move(note);
  emit noteChanged();
}

QString NoteDetailModel::noteId() const { return note_ ? QString::fromStdString(note_->id.string()) : QString(); }
QString NoteDetailModel::title() const { return note_ ? QString::fromStdString(note_->title()) : QString(); }
QString NoteDetailModel::text() const { return note_ ? QString::fromStdString(note_->text) : QString(); }

QString NoteDetailModel::infoLine() const {
  if (!note_) return {};
  QStringList parts{QString::fromStdString(Calendar::system().dateAndTime(note_->createdAt))};
  if (note_->delivery) parts << QString::fromStdString(note_->delivery->appName);
  if (note_->duration > 0) parts << QString::fromStdString(note_->durationText());
  return parts.join(QStringLiteral(" · "));
}

QString NoteDetailModel::originalText() const {
  if (!note_ || note_->versions.empty()) return {};
  return QString::fromStdString(note_->versions.front().text);
}

QVariantList NoteDetailModel::versions() const {
  QVariantList list;
  if (!note_) return list;
  const Calendar calendar = Calendar::system();
  for (const Revision& revision : note_->versions) {
    list.append(QVariantMap{{"label", QString::fromStdString(revision.label)},
                            {"text", QString::fromStdString(revision.text)},
                            {"date", QString::fromStdString(calendar.dateAndTime(revision.date))}});
  }
  return list;
}

QString NoteDetailModel::position() const {
  const auto at = workspace_.selectionPosition();
  if (!note_ || !at) return {};
  return localizedQ("%1 of %2").arg(at->first).arg(at->second);
}

QString NoteDetailModel::deliveryText() const {
  if (!note_ || !note_->delivery) return {};
  const QString app = QString::fromStdString(note_->delivery->appName);
  switch (note_->delivery->result) {
    case Transcript::Delivery::Result::checked: return localizedQ("Inserted into %1 and checked").arg(app);
    case Transcript::Delivery::Result::pasted: return localizedQ("Pasted into %1").arg(app);
    case Transcript::Delivery::Result::copied: return localizedQ("Left on the clipboard for %1").arg(app);
    case Transcript::Delivery::Result::dropped: return localizedQ("Not delivered to %1").arg(app);
  }
  return {};
}

QString NoteDetailModel::deliveryResult() const {
  if (!note_ || !note_->delivery) return {};
  return QString::fromUtf8(deliveryResultName(note_->delivery->result).data());
}

void NoteDetailModel::save(const QString& draft) {
  if (!note_ || !host_) return;
  // The note as stored now: sync may have changed it while the editor was open.
  const std::optional<Transcript> current = notes_.find(note_->id);
  if (!current) return;
  host_->applyCorrection(*current, draft.toStdString());
}

QVariantList NoteDetailModel::todoGroups() const {
  QVariantList groups;
  if (!note_ || !note_->plan) return groups;
  for (const TodoGroup& group : note_->plan->groups) {
    if (group.items.empty()) continue;
    QVariantList items;
    for (const TodoItem& item : group.items) {
      items.append(QVariantMap{{"id", QString::fromStdString(item.id.string())},
                               {"title", QString::fromStdString(item.title)},
                               {"detail", QString::fromStdString(item.detail.value_or(std::string()))},
                               {"done", item.done}});
    }
    groups.append(QVariantMap{{"title", QString::fromStdString(group.title)}, {"items", items}});
  }
  return groups;
}

void NoteDetailModel::toggleTodo(const QString& itemId) {
  const auto item = Uuid::parse(itemId.toStdString());
  if (note_ && item && host_) host_->togglePlanItem(note_->id, *item);
}

void NoteDetailModel::toggleStar() {
  if (note_) notes_.setStarred(note_->id, !note_->isStarred);
}

QVariantList NoteDetailModel::comparison(const QString& before) const {
  QVariantList parts;
  if (!note_) return parts;
  for (const WordDiff::Part& part : WordDiff::diff(before.toStdString(), note_->text, kCompareLimit)) {
    const char* kind = part.kind == WordDiff::Part::Kind::same      ? "same"
                       : part.kind == WordDiff::Part::Kind::removed ? "removed"
                                                                    : "added";
    parts.append(QVariantMap{{"kind", QString::fromLatin1(kind)}, {"word", QString::fromStdString(part.word)}});
  }
  return parts;
}

}  // namespace quillory
