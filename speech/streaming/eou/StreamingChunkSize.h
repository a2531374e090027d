#pragma once
// The chunk geometries of the end-of-utterance recogniser's three streaming models. Each model
// takes `chunkSamples` of 16 kHz audio per step (its look-ahead included), decodes
// `validOutputLen` encoder frames of it and advances by `shiftSamples`; consecutive chunks overlap
// by the difference. The 320 ms model takes 630 ms per step and advances 320 ms.
#include <cstdint>
#include <string_view>

#include "speech/models/Repo.h"

namespace sonwick {

enum class StreamingChunkSize { ms160, ms320, ms1280 };

struct StreamingChunkGeometry {
  int durationMs;          // audio per step, look-ahead included
  int chunkSamples;        // samples handed to the encoder per step
  int shiftSamples;        // samples the buffer advances per step
  int melFrames;           // (chunkSamples + 512 - 400) / 160 + 1
  int validOutputLen;      // encoder frames decoded per step
  int preCacheSize;        // mel frames of the pre-encode cache
  std::string_view modelSubdirectory;
};

namespace streamingChunkSize {

inline constexpr StreamingChunkSize all[] = {StreamingChunkSize::ms160, StreamingChunkSize::ms320,
                                             StreamingChunkSize::ms1280};

constexpr StreamingChunkGeometry geometry(StreamingChunkSize size) {
  switch (size) {
    case StreamingChunkSize::ms160: return {160, 2560, 1280, 17, 2, 16, "160ms"};
    case StreamingChunkSize::ms320: return {630, 10080, 5120, 64, 4, 9, "320ms"};
    case StreamingChunkSize::ms1280: break;
  }
  return {1280, 20480, 20480, 129, 16, 16, "1280ms"};
}

// Milliseconds per decoded encoder frame, for token times: shift / valid frames, rounded.
constexpr int msPerEncoderFrame(StreamingChunkSize size) {
  const auto g = geometry(size);
  return (g.shiftSamples * 1000 + g.validOutputLen * 8000) / (g.validOutputLen * 16000);
}

// The model repository of the size.
constexpr Repo repo(StreamingChunkSize size) {
  switch (size) {
    case StreamingChunkSize::ms160: return Repo::parakeetEou160;
    case StreamingChunkSize::ms320: return Repo::parakeetEou320;
    case StreamingChunkSize::ms1280: break;
  }
  return Repo::parakeetEou1280;
}

}  // namespace streamingChunkSize
}  // namespace sonwick
