#pragma once
// The fixed sizes and defaults of the Supertonic-3 engine. The sample rate and latent sizes the
// models were trained with come from the repository's "tts.json" (Supertonic3Config); these are
// the values that file normally holds and that the text side relies on.
#include <array>
#include <string_view>

namespace sonwick::Supertonic3Constants {

// Language codes the text front end accepts, in the order the unsupported-language message lists them.
inline constexpr std::array<std::string_view, 32> availableLanguages = {
    "en", "ko", "ja", "ar", "bg", "cs", "da", "de", "el", "es", "et", "fi", "fr", "hi", "hr", "hu",
    "id", "it", "lt", "lv", "nl", "pl", "pt", "ro", "ru", "sk", "sl", "sv", "tr", "uk", "vi", "na"};
// Languages that get the shorter chunk limit: their characters decompose into several scalars.
inline constexpr std::array<std::string_view, 2> cjkLanguages = {"ko", "ja"};

inline constexpr int textTFixed = 128;  // scalars of a tagged, preprocessed chunk the models see
inline constexpr int maxChunkLengthCJK = 57;
inline constexpr int maxChunkLengthLatin = 70;
inline constexpr int sampleRate = 44100;
inline constexpr int baseChunkSize = 512;
inline constexpr int chunkCompressFactor = 6;
inline constexpr int latentDim = 24;
inline constexpr int ttlStyleTokens = 50;
inline constexpr int ttlStyleDim = 256;
inline constexpr int dpStyleTokens = 8;
inline constexpr int dpStyleDim = 16;
inline constexpr int textEmbDim = 256;
inline constexpr int defaultTotalSteps = 8;
inline constexpr int maxTotalSteps = 100;  // vector-estimator runs per chunk a caller may ask for
inline constexpr float maxSilenceDuration = 60.0F;  // seconds of pause between chunks
inline constexpr float defaultSpeed = 1.05F;
inline constexpr float defaultSilenceDuration = 0.05F;

bool isAvailableLanguage(std::string_view code);
bool isCjkLanguage(std::string_view code);
// The chunk limit in characters for a language code (exact comparison; unknown codes get 70).
int maxChunkLength(std::string_view code);

}  // namespace sonwick::Supertonic3Constants
