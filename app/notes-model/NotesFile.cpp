#include "app/notes-model/NotesFile.h"

#include "platform/files/Paths.h"
#include "platform/json/Json.h"

namespace quillory::notesfile {
namespace {

// The compact form json::Json writes for the whole value (members in key order), written a note
// at a time. Invalid UTF-8 inside a note becomes U+FFFD rather than failing the whole write.
template <typename Notes, typename Note>
std::string encodeNotes(const Notes& notes, const Note& note, const std::vector<Uuid>& deleted, Date updatedAt) {
  const auto compact = [](const json::Json& value) {
    return value.dump(-1, ' ', false, json::Json::error_handler_t::replace);
  };
  std::string out = "{\"deleted\":[";
  for (std::size_t i = 0; i < deleted.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += deleted[i].string();
    out += '"';
  }
  out += "],\"items\":[";
  bool first = true;
  for (const auto& each : notes) {
    if (!first) out += ',';
    first = false;
    out += compact(note(each).toJson(DateForm::iso8601));
  }
  out += "],\"updatedAt\":";
  out += compact(encodeDate(updatedAt, DateForm::iso8601));
  out += '}';
  return out;
}

}  // namespace

std::filesystem::path defaultPath() { return paths::appDataDir() / "history.json"; }

std::string encode(const SyncedHistory& history) {
  return encodeNotes(history.items, [](const Transcript& note) -> const Transcript& { return note; }, history.deleted,
                     history.updatedAt);
}

std::string encode(const HistorySnapshot& history) {
  return encodeNotes(*history.items,
                     [](const std::shared_ptr<const Transcript>& note) -> const Transcript& { return *note; },
                     *history.deleted, history.updatedAt);
}

bool decode(std::string_view bytes, HistorySink& sink) {
  // The current form is an object, the older one an array: the first character tells them apart.
  std::string_view rest = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
  const std::size_t first = rest.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && rest[first] == '[') {
    return decodeNoteArray(bytes, DateForm::referenceSeconds, sink);
  }
  return decodeHistory(bytes, DateForm::iso8601, sink);
}

std::optional<DecodedHistory> decode(std::string_view bytes) {
  DecodedHistory decoded;
  HistorySink sink;
  sink.note = [&](Transcript&& note) { decoded.history.items.push_back(std::move(note)); };
  if (!decode(bytes, sink)) return std::nullopt;
  decoded.history.deleted = std::move(sink.deleted);
  decoded.history.updatedAt = sink.updatedAt;
  decoded.unreadableRecords = sink.unreadableRecords;
  return decoded;
}

}  // namespace quillory::notesfile
