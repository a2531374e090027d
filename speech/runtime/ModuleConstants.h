/*
 * Supplies compile-time values grouped in one namespace per component, so that the same name can
 * carry different values: CanaryConfig::eosId is 3 while ParaformerConfig::eosId is 2. They are
 * inline constexpr, so the sources that include them share one definition and can use them in
 * constant expressions. Related values are written as separate literals instead of being computed
 * from each other, so a change to one has to be carried by hand to those that depend on it.
 */
#pragma once
// Fixed numbers of the speech package: model dimensions, token ids, sample rates and window
// sizes shared by its components. The Parakeet recogniser's are in
// speech/asr/parakeet/AsrConstants.h, vocabulary boosting's in
// speech/vocabulary/ContextBiasingConstants.h.
#include <array>
#include <cstdint>

#include "speech/runtime/ComputeUnits.h"

namespace sonwick {

namespace CanaryConfig {
inline constexpr int sampleRate = 16'000;
// 15 seconds at the rate above: 240,000 / 16,000.
inline constexpr int maxSamples = 240'000;
inline constexpr double chunkOverlapSeconds = 3.0;
// chunkOverlapSeconds counted in samples: 3.0 * 16,000 = 48,000. A new rate or overlap needs this
// literal changed too.
inline constexpr int chunkOverlapSamples = 48'000;
inline constexpr int melDim = 128;
inline constexpr int melFrames = 1501;
inline constexpr int encoderHidden = 1024;
inline constexpr int encoderFrames = 188;
inline constexpr int maxDecoderSteps = 128;
inline constexpr int vocabSize = 16'384;
inline constexpr int eosId = 3;
inline constexpr int padId = 2;
inline constexpr int bosId = 4;
inline constexpr int promptSourceLangIndex = 4;
inline constexpr int promptTargetLangIndex = 5;
// The positions promptSourceLangIndex and promptTargetLangIndex, 4 and 5 counted from 0, both hold
// 64 here; adding or removing an earlier id would shift them. All ten ids are below vocabSize.
inline constexpr std::array<std::int32_t, 10> promptEnTranscribePnc = {16053, 7, 4, 16, 64, 64, 5, 9, 11, 13};
}  // namespace CanaryConfig

namespace ParaformerConfig {
inline constexpr int sosId = 1;
inline constexpr int eosId = 2;
inline constexpr int encoderDim = 512;
// Equal to encoderDim but a separate size: a buffer with these two axes swapped has the same
// element count, so a check of the count alone would not notice.
inline constexpr int decoderEncFrames = 512;
inline constexpr int decoderMaxTokens = 128;
}  // namespace ParaformerConfig

namespace SenseVoiceConfig {
inline constexpr int numQueryTokens = 4;
}

namespace NemotronTranscribeLiteConfig {
inline constexpr int nFFT = 512;
// Shorter than nFFT: 512 - 400 = 112 points of the transform lie outside the window.
inline constexpr int winLength = 400;
inline constexpr int nMels = 128;
inline constexpr int contextMelFrames = 400;
inline constexpr int encoderChannels = 1280;
inline constexpr int stack = 8;
}  // namespace NemotronTranscribeLiteConfig

namespace ZivS1FormsManager {
inline constexpr int maximumOptions = 32;
}
namespace SpeakerManagerConstants {
inline constexpr int embeddingSize = 256;
}
namespace LocalVqeConstants {
inline constexpr int hopSize = 256;
inline constexpr int outputDelaySamples = 256;
}

namespace ChatterboxConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int hiddenSize = 1024;
inline constexpr int maxContext = 1024;
// A quarter of maxContext: a full prefill leaves 1024 - 256 = 768 positions.
inline constexpr int prefillLength = 256;
}  // namespace ChatterboxConstants

namespace ChatterboxNanoConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int prefillLength = 512;
inline constexpr int silenceTokenCount = 3;
}  // namespace ChatterboxNanoConstants

namespace InflectConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int hopLength = 256;
inline constexpr int encoderTokens = 512;
}  // namespace InflectConstants

namespace KokoroAneConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int maxInputTokens = 512;
inline constexpr int voicePackCols = 256;
}  // namespace KokoroAneConstants

namespace LuxTtsConstants {
inline constexpr int melSampleRate = 24'000;
inline constexpr int outputSampleRate = 48'000;
inline constexpr int nFFT = 1024;
inline constexpr int hopLength = 256;
// hopLength carried over to the output rate: 256 * 48,000 / 24,000 = 512, so both hops last about
// 10.7 ms.
inline constexpr int hop48k = 512;
inline constexpr int nMels = 100;
inline constexpr int featDim = 100;
inline constexpr int maxFrames = 1024;
inline constexpr int maxTokens = 256;
inline constexpr int minimumSpanTokens = 8;
inline constexpr int numSteps = 4;
inline constexpr int spuriousPauseRetries = 3;
}  // namespace LuxTtsConstants

namespace MandarinBertTokenizerConstants {
inline constexpr int defaultMaxLength = 512;
}

namespace NeuTtsConstants {
inline constexpr int sampleRate = 24'000;
inline constexpr int headDim = 128;
inline constexpr int kvHeads = 4;
}  // namespace NeuTtsConstants

namespace PocketTtsConstants {
inline constexpr int audioSampleRate = 24'000;
inline constexpr int embeddingDim = 1024;
inline constexpr int transformerDim = 1024;
inline constexpr int latentDim = 32;
inline constexpr int kvCacheMaxLen = 512;
inline constexpr int maxTokensPerChunk = 512;
// Half of kvCacheMaxLen, so a prefill of this size leaves 512 - 256 = 256 cache positions.
inline constexpr int condPrefillMaxTokens = 256;
inline constexpr int numLsdSteps = 8;
inline constexpr int shortTextWordThreshold = 5;
inline constexpr int shortTextPadFrames = 3;
inline constexpr int longTextExtraFrames = 1;
inline constexpr int extraFramesAfterDetection = 2;
}  // namespace PocketTtsConstants

namespace PocketTtsVoiceClonerConstants {
inline constexpr int sampleRate = 24'000;
// Ten seconds at this rate. CanaryConfig::maxSamples is the same number but lasts 15 seconds at
// 16,000.
inline constexpr int encoderInputSamples = 240'000;
}  // namespace PocketTtsVoiceClonerConstants

namespace StyleTTS2Constants {
inline constexpr int sampleRate = 24'000;
inline constexpr int styleDim = 256;
inline constexpr int refSplit = 128;
inline constexpr int diffusionSteps = 5;
}  // namespace StyleTTS2Constants

namespace Supertonic3Constants {
inline constexpr int baseChunkSize = 512;
inline constexpr int chunkCompressFactor = 6;
inline constexpr int defaultTotalSteps = 8;
inline constexpr int dpStyleTokens = 8;
inline constexpr int textEmbDim = 256;
inline constexpr int textTFixed = 128;
inline constexpr int ttlStyleDim = 256;
}  // namespace Supertonic3Constants

namespace Supertonic3ConfigDefaults {
inline constexpr int aeSampleRate = 44'100;
// Repeats Supertonic3Constants::baseChunkSize, as the factor below repeats chunkCompressFactor.
// Nothing links the copies, so they have to be changed together.
inline constexpr int aeBaseChunkSize = 512;
inline constexpr int ttlChunkCompressFactor = 6;
inline constexpr int ttlLatentDim = 24;
}  // namespace Supertonic3ConfigDefaults

}  // namespace sonwick
