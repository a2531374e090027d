#include "app/notes-model/NotesFile.h"

#include "platform/files/Paths.h"
#include "platform/json/Json.h"

namespace quillory::notesfile {

std::filesystem::path defaultPath() { return paths::appDataDir() / "history.json"; }

std::string encode(const SyncedHistory& history) {
  // Invalid UTF-8 inside a note becomes U+FFFD rather than failing the whole write.
  return history.toJson(DateForm::iso8601).dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

std::optional<SyncedHistory> decode(std::string_view bytes) {
  auto value = json::parse(bytes);
  if (!value) return std::nullopt;
  try {
    return SyncedHistory::fromJson(*value, DateForm::iso8601);
  } catch (const json::DecodeError&) {
  }
  if (!value->is_array()) return std::nullopt;
  try {
    SyncedHistory older;
    older.items.reserve(value->size());
    for (const auto& note : *value) older.items.push_back(Transcript::fromJson(note, DateForm::referenceSeconds));
    return older;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

}  // namespace quillory::notesfile
