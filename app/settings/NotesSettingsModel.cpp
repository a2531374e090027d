/*
 * Shows how many notes the history holds, exports them to one Markdown file and asks before
 * deleting them. The count is read from the history at each call, and the last export error is
 * kept here. `exportTo` clears that error through `beginExport` and sets it again when the write
 * fails, and `footer` shows it in place of the explanation.
 */
#include "app/settings/NotesSettingsModel.h"

#include <QLocale>
#include <system_error>

#include "app/i18n/Localized.h"
#include "app/notes-model/Calendar.h"
#include "app/notes-model/HistoryStore.h"
#include "app/notes-model/MarkdownExport.h"
#include "platform/clock/Clock.h"
#include "platform/files/AtomicFile.h"

namespace quillory {

NotesSettingsModel::NotesSettingsModel(HistoryStore& history, const Clock& clock,
                                       std::function<void(const std::filesystem::path&)> reveal, QObject* parent)
    : QObject(parent), history_(history), clock_(clock), reveal_(std::move(reveal)) {
  connect(&history_, &HistoryStore::itemsChanged, this, &NotesSettingsModel::changed);
}

int NotesSettingsModel::count() const { return history_.count(); }

QString NotesSettingsModel::footer() const {
  if (!exportError_.isEmpty()) return exportError_;
  // The three values go into one `arg` call, so a folder whose path contains "%2" is not filled in
  // a second time. The locale groups the digits of the first number, so 5000 reads "5,000" in
  // English.
  return localizedQ("Notes are written to %1 as JSON. Up to %2 are kept locally; the newest %3 sync to your other "
                    "computers through the sync folder.")
      .arg(QString::fromStdString(history_.file().parent_path().string()), QLocale().toString(kKeptLocally),
           QString::number(kSyncedNewest));
}

QString NotesSettingsModel::suggestedFileName() const {
  return QString::fromStdString(exportFileName(clock_.wallNow()));
}

void NotesSettingsModel::beginExport() {
  if (exportError_.isEmpty()) return;
  exportError_.clear();
  emit changed();
}

void NotesSettingsModel::exportTo(const QUrl& file) {
  beginExport();
  // Anything but a local file, an empty URL included, ends the export without a message.
  if (!file.isLocalFile()) return;
  const std::filesystem::path path = file.toLocalFile().toStdString();
  const auto notes = history_.items();
  const std::string text =
      notesMarkdown(std::vector<Transcript>(notes.begin(), notes.end()), clock_.wallNow(), Calendar::system());
  try {
    files::writeAtomically(path, text);
  } catch (const std::system_error& error) {
    exportError_ = localizedQ("Could not write the export: %1").arg(QString::fromStdString(error.code().message()));
    emit changed();
    return;
  }
  // Reached only after a successful write; an empty function is allowed and shows nothing.
  if (reveal_) reveal_(path);
}

void NotesSettingsModel::requestDeleteAll() {
  // The title's count is fixed now, while the history is left alone until `perform` runs.
  const int notes = count();
  confirmation_.ask({.title = localizedN("Delete your one note?", "Delete all %n notes?", notes),
                     .message = localizedQ("This removes every transcript from this computer and, when sync is on, "
                                           "from the sync folder. It cannot be undone \u2014 export first if you "
                                           "want to keep them."),
                     .confirmLabel = localizedQ("Delete all"),
                     .perform = [this] { history_.removeAll(); }});
}

}  // namespace quillory
