#pragma once
// Stateless steps the streaming recognisers share: appending a buffer with format conversion,
// clearing the streaming state, running the tail of the audio, decoding token ids. They touch
// only their arguments; each recogniser calls them under its own lock.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "speech/audio/AudioConverter.h"
#include "speech/audio/AudioPcmBuffer.h"
#include "speech/streaming/Tokenizer.h"

namespace sonwick::StreamingAsrUtils {

// Appends the buffer's samples in the converter's target format. A conversion failure is thrown
// and `samples` is left as it was.
void appendAudio(const AudioPcmBuffer& buffer, const AudioConverter& converter, std::vector<float>& samples);

void resetSharedState(std::vector<float>& audioBuffer, std::vector<int>& accumulatedTokenIds, int& processedChunks);

// Runs every chunk of `chunkSamples` samples still in `audioBuffer`, the last one padded with
// zeros, and empties the buffer; returns false without a call when it was empty. When a chunk
// fails the error is passed on and the buffer keeps that chunk (padded) and what follows it;
// the chunks before it are removed.
bool processRemainingAudio(std::vector<float>& audioBuffer, std::size_t chunkSamples,
                           const std::function<void(std::span<const float>)>& processChunk);

inline std::string decodeTokens(std::span<const int> ids, const Tokenizer& tokenizer) { return tokenizer.decode(ids); }

}  // namespace sonwick::StreamingAsrUtils
