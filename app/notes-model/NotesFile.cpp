#include "app/notes-model/NotesFile.h"

#include "platform/files/Paths.h"
#include "platform/json/Json.h"

namespace quillory::notesfile {

std::filesystem::path defaultPath() { return paths::appDataDir() / "history.json"; }

std::string encode(const SyncedHistory& history) {
  // Invalid UTF-8 inside a note becomes U+FFFD rather than failing the whole write.
  return history.toJson(DateForm::iso8601).dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

std::optional<DecodedHistory> decode(std::string_view bytes) {
  if (auto current = decodeHistory(bytes, DateForm::iso8601)) return current;
  return decodeNoteArray(bytes, DateForm::referenceSeconds);
}

}  // namespace quillory::notesfile
