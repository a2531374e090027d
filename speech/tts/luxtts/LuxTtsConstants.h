#pragma once
// The numbers every LuxTTS component rests on: the fixed model shapes, the prompt analysis and
// the long-text continuation.
#include <array>
#include <cstdint>

namespace sonwick::LuxTtsConstants {

inline constexpr int melSampleRate = 24000;     // prompt audio and prompt mel features
inline constexpr int outputSampleRate = 48000;  // synthesised speech
inline constexpr int nFFT = 1024;
inline constexpr int hopLength = 256;  // one mel frame per 256 prompt samples
inline constexpr int nMels = 100;
inline constexpr float logMelFloor = 1.0e-7F;
inline constexpr float featScale = 0.1F;  // prompt features into the decoder
inline constexpr int maxTokens = 256;     // prompt tokens + text tokens + one pad slot
inline constexpr int maxFrames = 1024;    // prompt frames + generated frames
inline constexpr int featDim = 100;
inline constexpr int numSteps = 4;
inline constexpr double tShift = 0.5;
inline constexpr float guidanceScale = 3.0F;
inline constexpr float defaultSpeed = 1.0F;
inline constexpr float targetRms = 0.1F;
inline constexpr double maxPromptSeconds = 5.0;
inline constexpr int maxPromptSamples = 120000;
inline constexpr std::array<int, 2> vocoderBuckets{282, 555};  // ascending
inline constexpr int hop48k = 512;                              // output samples per generated frame
inline constexpr std::uint64_t defaultSeed = 42;
inline constexpr int continuationSpanTokens = 102;
inline constexpr int minimumSpanTokens = 8;
inline constexpr double maxPromptFramesPerToken = 12.0;
inline constexpr int spuriousPauseRetries = 3;
inline constexpr float pauseFloorDb = -45.0F;
inline constexpr double pauseMinimumSeconds = 0.08;
inline constexpr std::uint64_t continuationSeedStride = 64;
inline constexpr int continuationSpanFrameBudget = 468;
inline constexpr double continuationCrossfadeSeconds = 0.03;
inline constexpr int crossfadeSamples = 1440;  // continuationCrossfadeSeconds at outputSampleRate

static_assert(maxPromptSamples == static_cast<int>(maxPromptSeconds * melSampleRate));
static_assert(hop48k == hopLength * outputSampleRate / melSampleRate);
static_assert(crossfadeSamples == static_cast<int>(continuationCrossfadeSeconds * outputSampleRate));

}  // namespace sonwick::LuxTtsConstants
