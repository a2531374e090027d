#pragma once
// A spoken shortcut of the user's: when a whole dictation is the trigger phrase, it is replaced
// by the stored expansion.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notes-model/StoredList.h"
#include "platform/json/Uuid.h"

namespace quillory {

struct VoiceSnippet {
  Uuid id;
  std::string trigger;
  std::string expansion;

  friend bool operator==(const VoiceSnippet&, const VoiceSnippet&) = default;
};

// The expansion of the first snippet whose trigger equals the whole transcript, trimmed of white
// space and line breaks and ignoring letter case; the transcript unchanged when none does.
std::string expandSnippets(std::string_view transcript, const std::vector<VoiceSnippet>& snippets);

// One JSON object {"id", "trigger", "expansion"}, all required; the id is read in either case and
// written in upper case. Reading fails with json::DecodeError.
nlohmann::json toJson(const VoiceSnippet& snippet);
VoiceSnippet voiceSnippetFromJson(const nlohmann::json& value);

// The user's snippets as stored in the settings: one JSON array (see StoredList).
inline constexpr std::string_view kVoiceSnippetsKey = "voiceSnippets";
StoredList<VoiceSnippet> readVoiceSnippets(std::optional<std::string_view> data);
std::string encodeVoiceSnippets(const std::vector<VoiceSnippet>& snippets);
StoredList<VoiceSnippet> loadVoiceSnippets(const SettingsStore& store);
void saveVoiceSnippets(SettingsStore& store, StoredList<VoiceSnippet>& snippets);

}  // namespace quillory
