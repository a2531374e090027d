#pragma once
// Labels Transcribe Lite words with speakers from a diarizer's per-frame speaker probabilities
// (frame-major, one row of `speakers` columns per 10 ms). The probabilities are averaged over
// blocks of 8 frames onto the encoder's 80 ms grid, fitted to the transcription's encoder frame
// count, and speakers active in too few frames are cleared; each word then takes the most
// probable active speaker at its start frame or the nearest frame around it that has one.
#include <cstdint>
#include <span>
#include <vector>

#include "speech/asr/transcribe-lite/NemotronTranscribeLiteResult.h"

namespace sonwick::TranscribeLiteSpeakers {

// ceil(frames / block) rows; each the mean of its block's rows (a short last block averaged over
// its own length).
std::vector<float> poolSpeakerActivity(std::span<const float> probabilities, std::int64_t frames,
                                       std::int64_t speakers, std::int64_t block);
// Exactly `wanted` rows: the first ones, or all followed by copies of the last; zeros when empty.
std::vector<float> fitFrameCount(std::vector<float> matrix, std::int64_t speakers, std::int64_t wanted);
// Clears every column with fewer than `minimumFrames` rows strictly above `threshold`.
std::vector<float> dropSparseSpeakers(std::vector<float> matrix, std::int64_t speakers, std::int64_t minimumFrames,
                                      float threshold);
// One speaker column per word. A word with no active speaker within reach of its start frame
// takes the previous word's speaker (0 for the first).
std::vector<int> assignSpeakers(std::span<const NemotronTranscribeLiteWord> words, std::span<const float> probabilities,
                                std::int64_t frames, std::int64_t encoderFrames, std::int64_t speakers);
// The words with their speakers; the shorter list decides the count.
std::vector<NemotronTranscribeLiteWord> attachSpeakers(std::span<const NemotronTranscribeLiteWord> words,
                                                       std::span<const int> speakers);

}  // namespace sonwick::TranscribeLiteSpeakers
