#pragma once
// Fixed values of the Cohere recogniser: the model's dimensions and windows, the front end's
// parameters, the special token ids and the 14 languages with their decoder prompts.
//
// Constants and look-ups only; safe from any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace sonwick::CohereAsrConfig {

inline constexpr std::int64_t sampleRate = 16'000;
inline constexpr float maxAudioSeconds = 35.0f;
inline constexpr std::int64_t maxSamples = 560'000;
inline constexpr float chunkOverlapSeconds = 5.0f;
inline constexpr float chunkHopSeconds = 30.0f;
inline constexpr float pauseChunkSeconds = 20.0f;
inline constexpr float pauseSearchSeconds = 10.0f;
inline constexpr std::int64_t pauseEnergyWindowSamples = 1600;
inline constexpr std::int64_t vocabSize = 16'384;
inline constexpr std::int64_t encoderHiddenSize = 1280;
inline constexpr std::int64_t decoderHiddenSize = 1024;
inline constexpr std::int64_t numEncoderLayers = 48;
inline constexpr std::int64_t numDecoderLayers = 8;
inline constexpr std::int64_t numDecoderHeads = 8;
inline constexpr std::int64_t headDim = 128;
inline constexpr std::int64_t maxSeqLen = 108;
inline constexpr std::int64_t numMelBins = 128;

namespace MelSpec {
inline constexpr std::int64_t nFFT = 512;
inline constexpr std::int64_t hopLength = 160;  // 10 ms: 3500 frames per 35 s window
inline constexpr std::int64_t nMels = 128;
inline constexpr float fMin = 0.0f;
inline constexpr float fMax = 8000.0f;
inline constexpr float preemphasis = 0.97f;
}  // namespace MelSpec

namespace SpecialTokens {
inline constexpr std::int64_t unkToken = 0;
inline constexpr std::int64_t noSpeechToken = 1;
inline constexpr std::int64_t padToken = 2;
inline constexpr std::int64_t eosToken = 3;
inline constexpr std::int64_t startToken = 4;
inline constexpr std::int64_t pnc = 5;
inline constexpr std::int64_t startOfContext = 7;
inline constexpr std::int64_t noitn = 9;
inline constexpr std::int64_t notimestamp = 11;
inline constexpr std::int64_t nodiarize = 13;
inline constexpr std::int64_t emoUndefined = 16;
inline constexpr std::int64_t wordBoundary = 13764;
}  // namespace SpecialTokens

enum class Language { english, french, german, spanish, italian, portuguese, dutch, polish, greek, arabic, japanese,
                      chinese, vietnamese, korean };

// The 14 languages in table order.
std::span<const Language> allLanguages();
// The language whose two-letter lower-case code is exactly `code` ("en", "zh"...), else none.
std::optional<Language> languageFromRawValue(std::string_view code);
std::string_view rawValue(Language language);
std::string_view englishName(Language language);
std::int64_t tokenId(Language language);
// Japanese and Chinese: long audio is cut at pauses and the pieces' texts joined without a space.
bool writesWithoutSpaces(Language language);

inline constexpr std::size_t promptLength = 10;
// The decoder prompt: word boundary, start of context, start of transcript, no emotion, the
// language twice (source and target), punctuation, no ITN, no timestamps, no speaker labels.
std::array<std::int64_t, promptLength> promptSequence(Language language);

}  // namespace sonwick::CohereAsrConfig
