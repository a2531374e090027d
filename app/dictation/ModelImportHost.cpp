/*
 * Connects a media import to the dictation controller and the notes store: a piece comes back as
 * its text and model name or as an import error, and the finished import is stored as a note.
 */
#include "app/dictation/ModelImportHost.h"

#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

void ModelImportHost::transcribeFile(const std::filesystem::path& file, double seconds,
                                     std::function<void(Transcribed)> done) {
  model_.transcribeFile(file, seconds, [done = std::move(done)](Result<std::pair<std::string, std::string>> result) {
    if (auto* text = std::get_if<0>(&result)) return done(std::move(*text));
    const Failure& failure = std::get<Failure>(result);
    // Cancellation keeps its own kind, so the import can tell it from a failure, which carries
    // only the message.
    done(failure.cancelled ? AudioError::cancelled() : AudioError::server(failure.message));
  });
}

bool ModelImportHost::keepAudio() const { return model_.keepAudio(); }

void ModelImportHost::addNote(const ImportedNote& imported) {
  Transcript note = Transcript::make(imported.text, imported.createdAt, imported.duration, imported.model,
                                     std::nullopt, std::nullopt, imported.id);
  note.updatedAt = imported.updatedAt;
  // An empty title leaves the field unset, not set to an empty string.
  if (!imported.customTitle.empty()) note.customTitle = imported.customTitle;
  note.audioFiles = imported.audioFiles;
  history_.add(std::move(note));
}

}  // namespace quillory
