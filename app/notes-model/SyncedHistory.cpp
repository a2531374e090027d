/*
 * Turns the notes and their tombstones into JSON and back, and into shared snapshots. Both
 * decoders run inside decodeWith, which turns reader errors into false, and both hand notes to the
 * sink one at a time through readNotes. A damaged note or tombstone is skipped and counted, while
 * a fault in the surrounding structure fails the whole decode. Because the sink fills along the
 * way, its content counts only once the decoder has returned true.
 */
#include "app/notes-model/SyncedHistory.h"

#include <algorithm>

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

namespace quillory {

// All three members are written even when the lists are empty, since decodeHistory refuses an
// object that lacks one.
json::Json SyncedHistory::toJson(DateForm form) const {
  json::Json notes = json::Json::array();
  for (const auto& note : items) notes.push_back(note.toJson(form));
  json::Json tombstones = json::Json::array();
  for (const auto& id : deleted) tombstones.push_back(id.string());
  return json::Json{{"items", std::move(notes)}, {"deleted", std::move(tombstones)}, {"updatedAt", encodeDate(updatedAt, form)}};
}

namespace {

using json::JsonReader;
using Token = JsonReader::Token;

// The notes of the array whose first token was `token`; a note that cannot be read is skipped.
void readNotes(JsonReader& reader, Token token, DateForm form, HistorySink& sink) {
  if (token != Token::beginArray) throw json::DecodeError("the notes are not an array");
  // Taken just inside the array. A note may fail at any nesting within itself, and skipping back
  // to this depth lets the next next() deliver the following note or the end of the array.
  const int depth = reader.depth();
  for (Token note = reader.next(); note != Token::endArray; note = reader.next()) {
    std::optional<Transcript> read;
    try {
      read = Transcript::read(reader, note, form);
    } catch (const json::DecodeError&) {
      reader.skipTo(depth);
      ++sink.unreadableRecords;
      continue;
    }
    // Stands outside the try, so an error thrown by the sink is not counted as an unreadable note.
    sink.note(std::move(*read));
  }
}

void readTombstones(JsonReader& reader, Token token, HistorySink& sink) {
  if (token != Token::beginArray) throw json::DecodeError("the tombstones are not an array");
  // A repeated "deleted" member replaces the earlier list instead of adding to it.
  sink.deleted.clear();
  for (Token id = reader.next(); id != Token::endArray; id = reader.next()) {
    const auto parsed = id == Token::string ? Uuid::parse(reader.text()) : std::nullopt;
    if (parsed) {
      sink.deleted.push_back(*parsed);
    } else {
      reader.skipValue(id);
      ++sink.unreadableRecords;
    }
  }
}

template <typename Read>
bool decodeWith(std::string_view text, const Read& read) {
  try {
    JsonReader reader(text);
    // The value must be followed by the end of the text; anything after it gives false, although
    // the sink is already filled.
    return read(reader, reader.next()) && reader.next() == Token::end;
  } catch (const json::SyntaxError&) {
    return false;
  } catch (const json::DecodeError&) {
    return false;
  }
}

}  // namespace

// Uses up `history`: each note is moved into an allocation of its own, in the same order, so later
// snapshots can share it.
HistorySnapshot HistorySnapshot::from(SyncedHistory history) {
  auto notes = std::make_shared<Notes>();
  notes->reserve(history.items.size());
  for (auto& note : history.items) notes->push_back(std::make_shared<const Transcript>(std::move(note)));
  return HistorySnapshot{std::move(notes), std::make_shared<const std::vector<Uuid>>(std::move(history.deleted)),
                         history.updatedAt};
}

SyncedHistory HistorySnapshot::copy(std::size_t limit) const {
  SyncedHistory history;
  // A limit above the number of notes takes them all: limit 50 with 3 notes copies 3. Limit 0
  // still copies the tombstones.
  const std::size_t count = std::min(limit, items->size());
  history.items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) history.items.push_back(*(*items)[i]);
  history.deleted = *deleted;
  history.updatedAt = updatedAt;
  return history;
}

bool decodeHistory(std::string_view text, DateForm form, HistorySink& sink) {
  return decodeWith(text, [&](JsonReader& reader, Token token) {
    if (token != Token::beginObject) return false;
    bool items = false, deleted = false, updatedAt = false;
    for (Token key = reader.next(); key != Token::endObject; key = reader.next()) {
      const std::string name(reader.text());
      const Token value = reader.next();
      // Notes are handed out as they are read, so a second list of notes (never written) is
      // passed over.
      if (name == "items" && !items) {
        readNotes(reader, value, form, sink);
        items = true;
      } else if (name == "deleted") {
        readTombstones(reader, value, sink);
        deleted = true;
      } else if (name == "updatedAt") {
        sink.updatedAt = readDate(reader, value, form);
        updatedAt = true;
      } else {
        reader.skipValue(value);
      }
    }
    return items && deleted && updatedAt;
  });
}

bool decodeNoteArray(std::string_view text, DateForm form, HistorySink& sink) {
  return decodeWith(text, [&](JsonReader& reader, Token token) {
    if (token != Token::beginArray) return false;
    readNotes(reader, token, form, sink);
    return true;
  });
}

std::optional<DecodedHistory> decodeHistory(std::string_view text, DateForm form) {
  DecodedHistory decoded;
  HistorySink sink;
  sink.note = [&](Transcript&& note) { decoded.history.items.push_back(std::move(note)); };
  // On failure the notes collected so far are dropped together with `decoded`.
  if (!decodeHistory(text, form, sink)) return std::nullopt;
  decoded.history.deleted = std::move(sink.deleted);
  decoded.history.updatedAt = sink.updatedAt;
  decoded.unreadableRecords = sink.unreadableRecords;
  return decoded;
}

}  // namespace quillory
