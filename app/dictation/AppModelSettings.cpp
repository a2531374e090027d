// The palette's position as the palette reports it, and the kept recordings.
#include "app/dictation/AppModel.h"
#include "app/notes-model/HistoryStore.h"

namespace quillory {

void AppModel::setPaletteOrigin(std::optional<ScreenPoint> value) {
  settings_.setPaletteOrigin(value ? std::optional(std::pair{value->x, value->y}) : std::nullopt);
}

void AppModel::discardStoredAudio() {
  x_.audio.removeAllKeptAudio();
  bool changed = false;
  for (auto& note : x_.history.mutableItems()) {
    if (!note.audioFiles.empty()) {
      note.audioFiles.clear();
      changed = true;
    }
  }
  if (changed) x_.history.recordChange();
}

}  // namespace quillory
