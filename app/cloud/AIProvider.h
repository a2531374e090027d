#pragma once
// The two kinds of chat and transcription service the cloud clients speak to.
#include <optional>
#include <string>
#include <string_view>

#include "app/notes-model/SettingsEnums.h"  // AIProvider

namespace quillory {


// "OpenAI" or "OpenRouter": the name used in messages and usage reports, never translated.
std::string_view providerName(AIProvider provider);
// The stored text of a provider: "openAI" or "openRouter".
std::string_view providerKey(AIProvider provider);
std::optional<AIProvider> providerFromKey(std::string_view key);

}  // namespace quillory
