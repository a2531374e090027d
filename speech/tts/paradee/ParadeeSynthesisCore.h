#pragma once
// How Paradee turns phonemes into audio: a phoneme text is cut into chunks of at most 510 symbols
// (one per Unicode scalar); one chunk's token ids run through the text model (per-token
// durations, prosody and text features), are stretched to acoustic frames by the durations
// (divided by the speed, rounded half to even, at least one frame each), get a block of seeded
// Gaussian noise, and run through the acoustic model, which answers 600 samples per frame at
// 24 kHz. Pure functions over the models given; each call has its own noise stream.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ml/Model.h"

namespace sonwick::ParadeeSynthesisCore {

// The chunks of a phoneme text, each at most 510 scalars, cut at white space or a break
// character where one is in reach.
std::vector<std::string> phonemeChunks(const std::string& phonemes);

// The noise of one chunk: SplitMix64 from the seed (0 counts as 0x9E3779B97F4A7C15), each pair
// of draws turned into a cosine and a sine value by Box-Muller in single precision.
std::vector<float> noise(std::uint64_t seed, std::size_t count);

// Frames per token: duration / speed, rounded half to even, at least 1.
std::vector<int> frameDurations(const std::vector<float>& durations, float speed);
// `channels` rows of N values, each token's value repeated for its frames: channels rows of F.
std::vector<float> expandFrames(const std::vector<float>& features, int channels, const std::vector<int>& durations);
// `channels` x `length` floats of output `name`, strides honoured; predictionFailed naming the
// output when it is missing, not float32 or of another shape.
std::vector<float> readFloatOutput(const quillory::ml::DictionaryFeatureProvider& outputs, const std::string& name,
                                   int channels, std::int64_t length);

// inputProcessingFailed for a speed not above 0 or not finite.
void checkSpeed(float speed);

// One chunk of 3 ... 512 ids. The voice index goes to both models when given (versions 1.2 and
// 1.3). Throws ParadeeError: inputProcessingFailed for the token count or a speed checkSpeed
// refuses, durationOverflow above 4000 frames, predictionFailed for the models.
std::vector<float> synthesizeChunk(const std::vector<std::int32_t>& tokenIds, std::optional<int> voiceIndex,
                                   std::uint64_t noiseSeed, quillory::ml::Model& textModel,
                                   quillory::ml::Model& acousticModel, float speed);

}  // namespace sonwick::ParadeeSynthesisCore
