#include "app/notes-model/SyncedHistory.h"

#include "platform/json/Json.h"
#include "platform/json/JsonReader.h"

namespace quillory {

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
void readNotes(JsonReader& reader, Token token, DateForm form, DecodedHistory& into) {
  if (token != Token::beginArray) throw json::DecodeError("the notes are not an array");
  into.history.items.clear();
  const int depth = reader.depth();
  for (Token note = reader.next(); note != Token::endArray; note = reader.next()) {
    try {
      into.history.items.push_back(Transcript::read(reader, note, form));
    } catch (const json::DecodeError&) {
      reader.skipTo(depth);
      ++into.unreadableRecords;
    }
  }
}

void readTombstones(JsonReader& reader, Token token, DecodedHistory& into) {
  if (token != Token::beginArray) throw json::DecodeError("the tombstones are not an array");
  into.history.deleted.clear();
  for (Token id = reader.next(); id != Token::endArray; id = reader.next()) {
    const auto parsed = id == Token::string ? Uuid::parse(reader.text()) : std::nullopt;
    if (parsed) {
      into.history.deleted.push_back(*parsed);
    } else {
      reader.skipValue(id);
      ++into.unreadableRecords;
    }
  }
}

template <typename Read>
std::optional<DecodedHistory> decodeWith(std::string_view text, const Read& read) {
  try {
    JsonReader reader(text);
    DecodedHistory decoded;
    if (!read(reader, reader.next(), decoded)) return std::nullopt;
    if (reader.next() != Token::end) return std::nullopt;
    return decoded;
  } catch (const json::SyntaxError&) {
    return std::nullopt;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<DecodedHistory> decodeHistory(std::string_view text, DateForm form) {
  return decodeWith(text, [form](JsonReader& reader, Token token, DecodedHistory& decoded) {
    if (token != Token::beginObject) return false;
    bool items = false, deleted = false;
    std::optional<Date> updatedAt;
    for (Token key = reader.next(); key != Token::endObject; key = reader.next()) {
      const std::string name(reader.text());
      const Token value = reader.next();
      if (name == "items") {
        readNotes(reader, value, form, decoded);
        items = true;
      } else if (name == "deleted") {
        readTombstones(reader, value, decoded);
        deleted = true;
      } else if (name == "updatedAt") {
        updatedAt = readDate(reader, value, form);
      } else {
        reader.skipValue(value);
      }
    }
    if (!items || !deleted || !updatedAt) return false;
    decoded.history.updatedAt = *updatedAt;
    return true;
  });
}

std::optional<DecodedHistory> decodeNoteArray(std::string_view text, DateForm form) {
  return decodeWith(text, [form](JsonReader& reader, Token token, DecodedHistory& decoded) {
    if (token != Token::beginArray) return false;
    readNotes(reader, token, form, decoded);
    return true;
  });
}

}  // namespace quillory
