#pragma once
// The package's fixed values: the language table, the window and token budgets, the
// punctuation sets of word timestamps, the remote configuration name and the model list.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace murmel::Constants {

// Language name to code, 112 entries in table order (the last 12 are alternative names).
const std::vector<std::pair<std::string, std::string>>& languages();
// The distinct codes (100).
const std::set<std::string>& languageCodes();
// The codes in table order, each once.
const std::vector<std::string>& orderedLanguageCodes();

inline constexpr const char* defaultLanguageCode = "en";
inline constexpr std::int64_t defaultWindowSamples = 480000;
inline constexpr std::uint32_t defaultAudioReadFrameSize = 1323000;
inline constexpr std::int64_t maxTokenContext = 224;
inline constexpr const char* defaultPrependPunctuations = "\"'\u201c\u00a1\u00bf([{-";
inline constexpr const char* defaultAppendPunctuations = "\"'.\u3002,\uff0c!\uff01?\uff1f:\uff1a\u201d)]}\u3001";
inline constexpr const char* defaultRemoteConfigName = "config.json";
inline constexpr const char* defaultModelRepo = "Halvane/murmel-coreml";

// Every model the built-in support table lists as supported, each once, in table order.
const std::vector<std::string>& knownModels();

}  // namespace murmel::Constants
