#pragma once
// The small pure steps every PocketTTS generation path shares around one chunk of text:
// normalising and preparing it for the model (with the frames to generate after the end of
// speech), the frame estimates, the per-chunk token budget, the cache positions a voice takes,
// the token-embedding lookup and the small step inputs.
//
// Stateless and safe from any thread. Only chunkTokenBudget and requireSpeech fail on their input
// (PocketTTSError).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ml/MultiArray.h"
#include "speech/tts/pockettts/PocketTtsConstants.h"
#include "speech/tts/pockettts/PocketTtsConstantsLoader.h"
#include "speech/tts/pockettts/PocketTtsVoiceData.h"

namespace sonwick::PocketTtsSynthesizer {

struct TextChunk {
  std::string text;
  bool isMidSentence = false;  // continues a sentence an earlier chunk began
  bool operator==(const TextChunk&) const = default;
};

struct PreparedText {
  std::string text;
  int framesAfterEos = 1;
};

// Trimmed, typographic quotes made plain (for French also guillemets and no-break spaces), every
// run of whitespace one blank.
std::string normalizeText(std::string_view text, PocketTtsLanguage language);
// A chunk that starts a sentence gets a capital and terminal punctuation, and when it holds at
// most four words eight leading blanks and 3 frames after the end of speech; otherwise 1.
PreparedText prepareText(std::string_view text, bool isMidSentence, PocketTtsLanguage language);
// The same for a text normalizeText already gave (normalising it again changes nothing).
PreparedText prepareNormalizedText(std::string text, bool isMidSentence);
std::string ensureTerminalPunctuation(std::string_view text);

// The frames a capacity check reserves: max(1, ceil((words / 2 + 2) * 12.5)).
int estimateMaxFrames(std::string_view text);
// The frame limit of one chunk: (blank-separated words + 2) * 12.5, the fraction dropped.
int maxGenerationFrames(std::string_view text);

int chunkTokenBudget(int maxTokensPerChunk, std::int64_t voiceCachePosition, int kvCacheMaxLen);
// processingFailed for a whole request's text without a letter or a digit (empty, emoji alone):
// the model would make speech up. Pieces fed to a streaming session are not held to it.
void requireSpeech(std::string_view text);
std::int64_t voiceCachePosition(const PocketTtsVoiceData& voice);

// One row of 1024 values per id; an id outside the table is clamped and logged.
std::vector<std::vector<float>> embedTokens(const std::vector<int>& ids, const PocketTtsConstantsBundle& constants);

quillory::ml::MultiArray makeLatentInput(const std::vector<float>& values);  // [1, 1, 32]
quillory::ml::MultiArray makeBosLatentInput();                               // [1, 1, 32] of NaN
quillory::ml::MultiArray makeVectorInput(const std::vector<float>& values);  // [32]

}  // namespace sonwick::PocketTtsSynthesizer
