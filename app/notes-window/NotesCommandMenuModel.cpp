/*
 * Builds the command menu's entries from the typed query and carries out the one chosen. The
 * entries are not stored: items() computes them anew from the query, the command table and the
 * note store, and the highlight is merely an index into that result. Whatever alters the query or
 * the highlight emits changed, upon which itemsForView() can be read again. Running an entry hands
 * over to the ask model, the workspace, the host or a signal, depending on its kind.
 */
#include "app/notes-window/NotesCommandMenuModel.h"

#include "app/i18n/Localized.h"
#include "app/notes-model/Calendar.h"
#include "app/notes-model/NoteSearch.h"
#include "app/notes-model/ShownApplication.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

struct CommandInfo {
  NotesCommandMenuModel::Item::Command command;
  const char* title;
  const char* symbol;
};

// The order here is the order in the menu, and the limit in items() cuts from the end. Titles are
// the keys given to localizedQ, so matching works on the translated words.
constexpr CommandInfo kCommands[] = {
    {NotesCommandMenuModel::Item::Command::newDictation, "New dictation", "mic"},
    {NotesCommandMenuModel::Item::Command::importMedia, "Import audio or video…", "square.and.arrow.down"},
    {NotesCommandMenuModel::Item::Command::attention, "Show notes that need attention", "exclamationmark.triangle"},
    {NotesCommandMenuModel::Item::Command::starred, "Show starred notes", "star"},
    {NotesCommandMenuModel::Item::Command::settings, "Open Settings", "gearshape"},
};

const CommandInfo& info(NotesCommandMenuModel::Item::Command command) {
  for (const CommandInfo& c : kCommands) {
    if (c.command == command) return c;
  }
  // A reference has to be returned even for a command without an entry, so the first one stands
  // in.
  return kCommands[0];
}

QString sectionOf(NotesCommandMenuModel::Item::Kind kind) {
  using Kind = NotesCommandMenuModel::Item::Kind;
  switch (kind) {
    case Kind::ask: return localizedQ("Ask");
    case Kind::command: return localizedQ("Commands");
    case Kind::note: return localizedQ("Notes");
  }
  return {};
}

}  // namespace

// A command's id contains its localized title, so it differs between languages; a note's id is its
// stored one.
std::string NotesCommandMenuModel::Item::id() const {
  switch (kind) {
    case Kind::ask: return "ask";
    case Kind::command: return "command-" + text;
    case Kind::note: return note->id.string();
  }
  return {};
}

NotesCommandMenuModel::NotesCommandMenuModel(NotesWorkspace& workspace, HistoryStore& notes, AskNotesModel& ask,
                                             NotesWindowHost* host, QObject* parent)
    : QObject(parent), workspace_(workspace), notes_(notes), ask_(ask), host_(host) {
  // items() reads the store directly, so a new revision needs nothing but the signal passed on.
  connect(&notes_, &HistoryStore::revisionChanged, this, &NotesCommandMenuModel::changed);
}

void NotesCommandMenuModel::setQuery(const QString& query) {
  // Setting the same text again must not throw away the highlight or the question being shown.
  if (query == query_) return;
  query_ = query;
  highlighted_ = 0;
  ask_.clearQuestion();
  emit changed();
}

// The index isn't checked against the list; run(int) ignores one that is out of range.
void NotesCommandMenuModel::setHighlighted(int index) {
  if (index == highlighted_) return;
  highlighted_ = index;
  emit changed();
}

std::vector<NotesCommandMenuModel::Item> NotesCommandMenuModel::items() const {
  std::vector<Item> list;
  const std::string text = query_.trimmed().toStdString();
  // Counted in graphemes, so a letter with a combining accent is still one character and offers no
  // question.
  if (text::graphemeCount(text, 2) >= 2) list.push_back({Item::Kind::ask, text});
  const QString lowered = query_.trimmed().toLower();
  const int limit = text.empty() ? kCommandsWhenEmpty : kCommandsWhenTyped;
  int commands = 0;
  for (const CommandInfo& command : kCommands) {
    const QString title = localizedQ(command.title);
    // An empty query is contained in every title, so then only the limit decides which commands
    // are listed.
    if (commands == limit || !title.toLower().contains(lowered)) continue;
    list.push_back({Item::Kind::command, title.toStdString(), command.command});
    ++commands;
  }
  // Without a query no notes are searched or listed.
  if (text.empty()) return list;
  const std::vector<std::string> terms = searchTerms(text);
  int notes = 0;
  for (const Transcript& note : notes_.items()) {
    if (notes == kNotes) break;
    if (!noteMatches(note, terms)) continue;
    // The command is only a filler for the field's place; it is read for items of the command kind
    // alone.
    list.push_back({Item::Kind::note, {}, Item::Command::newDictation, note});
    ++notes;
  }
  return list;
}

QVariantList NotesCommandMenuModel::itemsForView() const {
  QVariantList rows;
  const std::vector<Item> list = items();
  const Calendar calendar = Calendar::system();
  QString section;
  for (const Item& item : list) {
    QVariantMap row{{"id", QString::fromStdString(item.id())}};
    const QString itemSection = sectionOf(item.kind);
    // Items come grouped by kind, so comparing with the previous section gives each one a single
    // header. An ask item, two commands and a note yield true, true, false, true.
    row["header"] = itemSection != section;
    row["section"] = section = itemSection;
    switch (item.kind) {
      case Item::Kind::ask:
        row["kind"] = QStringLiteral("ask");
        row["question"] = QString::fromStdString(item.text);
        break;
      case Item::Kind::command: {
        row["kind"] = QStringLiteral("command");
        row["title"] = QString::fromStdString(item.text);
        row["symbol"] = QString::fromLatin1(info(item.command).symbol);
        row["shortcut"] = item.command == Item::Command::newDictation
                              ? (host_ ? QString::fromStdString(host_->recordShortcutText()) : QString())
                          : item.command == Item::Command::importMedia ? QStringLiteral("Ctrl+O")
                          : item.command == Item::Command::settings    ? QStringLiteral("Ctrl+,")
                                                                       : QString();
        break;
      }
      case Item::Kind::note:
        row["kind"] = QStringLiteral("note");
        row["title"] = QString::fromStdString(item.note->title());
        row["date"] = QString::fromStdString(calendar.shortMonthDayYear(item.note->createdAt));
        row["bundleId"] = item.note->delivery
                              ? QString::fromStdString(shownApplication(*item.note->delivery).identifier.value_or(""))
                              : QString();
        break;
    }
    rows.append(row);
  }
  return rows;
}

// Sets the query directly because setQuery returns early on equal text, which would keep the
// highlight and question of the last opening when the menu opens with the same text again.
void NotesCommandMenuModel::open(const QString& prefill) {
  // A new opening starts afresh, with the text given already in the field.
  query_ = prefill;
  highlighted_ = 0;
  ask_.clearQuestion();
  workspace_.setCommandMenuOpen(true);
  emit changed();
}

void NotesCommandMenuModel::close() {
  ask_.cancel();
  workspace_.setCommandMenuOpen(false);
}

// Returns whether the step was used: not while a question is set or the list is empty, which also
// keeps the modulo from dividing by zero.
bool NotesCommandMenuModel::move(int step) {
  const int count = static_cast<int>(items().size());
  if (!ask_.question().isEmpty() || count == 0) return false;
  // Adding count before the second modulo makes steps below zero wrap: from 0 with step -1 and 5
  // items, (-1 + 5) % 5 gives 4. A highlight beyond a list that has shrunk is brought back into
  // range too.
  setHighlighted(((highlighted_ + step) % count + count) % count);
  return true;
}

void NotesCommandMenuModel::runHighlighted() { run(highlighted_); }

void NotesCommandMenuModel::run(int index) {
  // The local list keeps the chosen item alive while it runs, even if closing the menu or the
  // action changes what items() would return.
  const std::vector<Item> list = items();
  if (index >= 0 && index < static_cast<int>(list.size())) run(list[static_cast<std::size_t>(index)]);
}

// Asks the typed text whatever is highlighted, and unlike the ask item accepts a single character.
// False means that there was nothing but blanks.
bool NotesCommandMenuModel::askNow() {
  const QString text = query_.trimmed();
  if (text.isEmpty()) return false;
  ask_.ask(text);
  return true;
}

void NotesCommandMenuModel::run(const Item& item) {
  switch (item.kind) {
    case Item::Kind::ask:
      // The menu stays open here, unlike for the other kinds: close() would cancel the ask model.
      ask_.ask(QString::fromStdString(item.text));
      return;
    case Item::Kind::note:
      close();
      workspace_.openNote(item.note->id);
      return;
    case Item::Kind::command:
      // The menu is closed before the command acts, so the closed state is already set when the
      // host, the workspace or a receiver of importRequested takes over.
      close();
      switch (item.command) {
        case Item::Command::newDictation:
          if (host_) host_->toggleNewDictation();
          return;
        case Item::Command::importMedia: emit importRequested(); return;
        case Item::Command::attention: workspace_.setScope(NotesScope{NotesScope::Kind::attention, {}}); return;
        case Item::Command::starred: workspace_.setScope(NotesScope{NotesScope::Kind::starred, {}}); return;
        case Item::Command::settings:
          if (host_) host_->openSettings();
          return;
      }
  }
}

}  // namespace quillory
