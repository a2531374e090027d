#include "app/notes-model/NotesFile.h"

#include "platform/files/Paths.h"
#include "platform/json/Json.h"

namespace quillory::notesfile {
namespace {

std::string compact(const json::Json& value) { return value.dump(-1, ' ', false, json::Json::error_handler_t::replace); }

std::string compactNote(const Transcript& note) { return compact(note.toJson(DateForm::iso8601)); }

// The compact form json::Json writes for the whole value (members in key order), written a note
// at a time: `encodeNote` gives each note's compact text. Invalid UTF-8 inside a note becomes
// U+FFFD rather than failing the whole write.
template <typename Notes, typename EncodeNote>
std::string encodeNotes(const Notes& notes, const EncodeNote& encodeNote, const std::vector<Uuid>& deleted,
                        Date updatedAt) {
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
    out += encodeNote(each);
  }
  out += "],\"updatedAt\":";
  out += compact(encodeDate(updatedAt, DateForm::iso8601));
  out += '}';
  return out;
}

}  // namespace

std::filesystem::path defaultPath() { return paths::appDataDir() / "history.json"; }

std::string encode(const SyncedHistory& history) {
  return encodeNotes(history.items, compactNote, history.deleted, history.updatedAt);
}

std::string encode(const HistorySnapshot& history) {
  return encodeNotes(
      *history.items, [](const std::shared_ptr<const Transcript>& note) { return compactNote(*note); },
      *history.deleted, history.updatedAt);
}

std::string NoteEncodings::encode(const HistorySnapshot& history) {
  Cache next;
  next.reserve(history.items->size());
  std::string text = encodeNotes(
      *history.items,
      [&](const std::shared_ptr<const Transcript>& note) -> const std::string& {
        auto& entry = next[note.get()];
        if (entry.first != nullptr) return entry.second;  // the same note twice
        if (auto kept = cache_.find(note.get()); kept != cache_.end()) {
          entry = std::move(kept->second);
        } else {
          entry = {note, compactNote(*note)};
        }
        return entry.second;
      },
      *history.deleted, history.updatedAt);
  cache_ = std::move(next);
  return text;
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
