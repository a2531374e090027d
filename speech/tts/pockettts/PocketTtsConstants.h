#pragma once
// The published numbers of the PocketTTS model family, its language packs and its error.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "speech/tts/shared/TTSError.h"

namespace sonwick {

// The family's error has the four kinds and descriptions of the shared synthesis error.
using PocketTTSError = TTSError;

namespace PocketTtsConstants {
inline constexpr int audioSampleRate = 24000;
inline constexpr int samplesPerFrame = 1920;  // 80 ms
inline constexpr int latentDim = 32;
inline constexpr int embeddingDim = 1024;
inline constexpr int transformerDim = 1024;
inline constexpr int kvCacheMaxLen = 512;
inline constexpr int maxTokensPerChunk = 512;
inline constexpr int preferredTokensPerChunk = 50;
inline constexpr int condPrefillMaxTokens = 256;
inline constexpr float eosThreshold = -4.0f;
inline constexpr int extraFramesAfterDetection = 2;
inline constexpr int shortTextWordThreshold = 5;
inline constexpr int shortTextPadFrames = 3;
inline constexpr int longTextExtraFrames = 1;
inline constexpr int vocabSize = 4001;
inline constexpr int numLsdSteps = 8;
inline constexpr float temperature = 0.7f;
inline constexpr int voicePromptLength = 125;  // 10 s at 12.5 frames per second
inline constexpr std::string_view defaultVoice = "alba";
inline constexpr std::string_view defaultModelsSubdirectory = "Models";
}  // namespace PocketTtsConstants

enum class PocketTtsLanguage {
  english,
  english2026Apr,
  french24L,
  german,
  german24L,
  italian,
  italian24L,
  portuguese,
  portuguese24L,
  spanish,
  spanish24L,
};

inline constexpr std::array<PocketTtsLanguage, 11> allPocketTtsLanguages = {
    PocketTtsLanguage::english,   PocketTtsLanguage::english2026Apr, PocketTtsLanguage::french24L,
    PocketTtsLanguage::german,    PocketTtsLanguage::german24L,      PocketTtsLanguage::italian,
    PocketTtsLanguage::italian24L, PocketTtsLanguage::portuguese,    PocketTtsLanguage::portuguese24L,
    PocketTtsLanguage::spanish,   PocketTtsLanguage::spanish24L};

std::string_view rawValue(PocketTtsLanguage language);
// Exact, case-sensitive match of a raw value.
std::optional<PocketTtsLanguage> pocketTtsLanguage(std::string_view raw);
// The pack's folder in the model repository.
std::string repoSubdirectory(PocketTtsLanguage language);
int transformerLayers(PocketTtsLanguage language);
float defaultTemperature(PocketTtsLanguage language);
// processingFailed naming the temperature unless, when given, it is finite and 0 or more: the
// sampling noise is scaled by its square root.
void checkTemperature(std::optional<float> temperature);

}  // namespace sonwick
