/*
 * Replaces a dictation that matches a snippet and converts snippets to and from JSON. For storage,
 * the StoredList helpers do the reading and writing: this code hands them voiceSnippetFromJson as
 * the element decoder and the text from encodeVoiceSnippets as the data to save.
 */
#include "app/notes-model/VoiceSnippet.h"

#include "platform/json/Json.h"
#include "platform/text/Unicode.h"

namespace quillory {

std::string expandSnippets(std::string_view transcript, const std::vector<VoiceSnippet>& snippets) {
  // NFC comes after case folding because folding can leave text that is no longer normalised. The
  // trigger below goes through the same two steps in the same order, so composed and decomposed
  // accents compare equal.
  const std::string spoken = text::nfc(text::caseFolded(text::trimmed(transcript)));
  for (const VoiceSnippet& snippet : snippets) {
    if (text::nfc(text::caseFolded(snippet.trigger)) == spoken) return snippet.expansion;
  }
  return std::string(transcript);
}

json::Json toJson(const VoiceSnippet& snippet) {
  return json::Json{{"id", snippet.id.string()}, {"trigger", snippet.trigger}, {"expansion", snippet.expansion}};
}

VoiceSnippet voiceSnippetFromJson(const json::Json& value) {
  return VoiceSnippet{json::requireUuid(value, "id"), json::requireString(value, "trigger"),
                      json::requireString(value, "expansion")};
}

StoredList<VoiceSnippet> readVoiceSnippets(std::optional<std::string_view> data) {
  return readStoredList<VoiceSnippet>(data, voiceSnippetFromJson);
}

std::string encodeVoiceSnippets(const std::vector<VoiceSnippet>& snippets) {
  json::Json array = json::Json::array();
  for (const VoiceSnippet& snippet : snippets) array.push_back(toJson(snippet));
  // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw.
  return array.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

StoredList<VoiceSnippet> loadVoiceSnippets(const SettingsStore& store) {
  return loadStoredList<VoiceSnippet>(store, kVoiceSnippetsKey, voiceSnippetFromJson);
}

void saveVoiceSnippets(SettingsStore& store, StoredList<VoiceSnippet>& snippets) {
  saveStoredList(store, kVoiceSnippetsKey, snippets, encodeVoiceSnippets(snippets.items));
}

}  // namespace quillory
