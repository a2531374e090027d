#pragma once
// The fixed numbers of the StyleTTS2 engine: audio rate, the reference mel front end, the token
// buckets of BERT and the diffusion sampler, the style vector layout, the diffusion schedule and
// the default style weights. The models are checked against the sizes here when they load.
#include <array>
#include <cstdint>

namespace sonwick::StyleTTS2Constants {

inline constexpr int sampleRate = 24000;
inline constexpr int hopSamples = 300;
inline constexpr int tailTrimSamples = 50;
inline constexpr int defaultBertTokens = 57;
inline constexpr std::array<int, 3> bucketTokenSizes{64, 128, 256};
// The most phoneme characters one synthesis call takes: the largest bucket less the pad token.
inline constexpr int maxPhonemeChunkChars = bucketTokenSizes.back() - 1;

inline constexpr int melFilterSampleRate = 16000;
inline constexpr int melNFFT = 2048;
inline constexpr int melWinLength = 1200;
inline constexpr int melHopLength = 300;
inline constexpr int melNMels = 80;
inline constexpr float melLogEpsilon = 0.00001F;
inline constexpr float melLogMean = -4.0F;
inline constexpr float melLogStd = 4.0F;

inline constexpr int diffusionSteps = 5;
inline constexpr double sigmaMin = 0.0001;
inline constexpr double sigmaMax = 3.0;
inline constexpr double rhoSchedule = 9.0;

inline constexpr float defaultAlpha = 0.3F;
inline constexpr float defaultBeta = 0.7F;
inline constexpr int styleDim = 256;
inline constexpr int refSplit = 128;
// Channels of the first decoder half's output, which runs at twice the frame rate.
inline constexpr int decoderChannels = 512;
// Gaussian blocks of the sampler's "noises_aux" input (one per diffusion step after the first).
inline constexpr int auxNoiseBlocks = 4;
inline constexpr bool applyHifiganAsrShift = true;

}  // namespace sonwick::StyleTTS2Constants
