/*
 * Turns a matrix of speaker probabilities into one speaker index per word. assignSpeakers drives
 * the work: it pools, fits and clears the matrix in that order, so activity is counted only on the
 * encoder frames the transcription has, and then searches around each word's start. Matrices are
 * flat, with column s of a row at row * speakers + s; the row count is recovered by dividing by
 * speakers, which must therefore be above zero. attachSpeakers is a separate step that copies the
 * indices onto the words.
 */
#include "speech/asr/transcribe-lite/TranscribeLiteSpeakers.h"

#include <algorithm>
#include <stdexcept>

#include "speech/asr/transcribe-lite/NemotronTranscribeLiteConfig.h"

namespace sonwick::TranscribeLiteSpeakers {

namespace config = NemotronTranscribeLiteConfig;

std::vector<float> poolSpeakerActivity(std::span<const float> probabilities, std::int64_t frames,
                                       std::int64_t speakers, std::int64_t block) {
  // Rounds up so that a short last block still gets a row: 17 frames in blocks of 8 give 3 rows,
  // the last made from frame 16 alone.
  const std::int64_t rows = (frames + block - 1) / block;
  std::vector<float> pooled(static_cast<std::size_t>(rows * speakers), 0.0f);
  for (std::int64_t g = 0; g < rows; ++g) {
    const std::int64_t first = g * block, last = std::min(frames, first + block);
    float* out = pooled.data() + g * speakers;
    for (std::int64_t f = first; f < last; ++f)
      for (std::int64_t s = 0; s < speakers; ++s) out[s] += probabilities[static_cast<std::size_t>(f * speakers + s)];
    for (std::int64_t s = 0; s < speakers; ++s) out[s] /= static_cast<float>(last - first);
  }
  return pooled;
}

std::vector<float> fitFrameCount(std::vector<float> matrix, std::int64_t speakers, std::int64_t wanted) {
  const auto have = static_cast<std::int64_t>(matrix.size()) / speakers;
  const auto wantedValues = static_cast<std::size_t>(wanted * speakers);
  // There is no last row to repeat in this case, and have - 1 below would point before the start.
  if (have <= 0) return std::vector<float>(wantedValues, 0.0f);
  // Grows where needed but does not cut yet. With 10 rows and 40 wanted, rows 10 to 39 become
  // copies of row 9; with 300 rows and 100 wanted, the loop does nothing and the second resize
  // drops the surplus.
  matrix.resize(std::max(wantedValues, static_cast<std::size_t>(have * speakers)));
  for (std::int64_t row = have; row < wanted; ++row)
    std::copy_n(matrix.begin() + (have - 1) * speakers, speakers, matrix.begin() + row * speakers);
  matrix.resize(wantedValues);
  return matrix;
}

std::vector<float> dropSparseSpeakers(std::vector<float> matrix, std::int64_t speakers, std::int64_t minimumFrames,
                                      float threshold) {
  const auto rows = static_cast<std::int64_t>(matrix.size()) / speakers;
  for (std::int64_t s = 0; s < speakers; ++s) {
    std::int64_t active = 0;
    for (std::int64_t row = 0; row < rows; ++row) active += matrix[static_cast<std::size_t>(row * speakers + s)] > threshold;
    if (active >= minimumFrames) continue;
    for (std::int64_t row = 0; row < rows; ++row) matrix[static_cast<std::size_t>(row * speakers + s)] = 0.0f;
  }
  return matrix;
}

std::vector<int> assignSpeakers(std::span<const NemotronTranscribeLiteWord> words, std::span<const float> probabilities,
                                std::int64_t frames, std::int64_t encoderFrames, std::int64_t speakers) {
  // Checked first because pooling indexes the probabilities without a bounds check.
  if (frames < 0 || static_cast<std::int64_t>(probabilities.size()) < frames * speakers)
    throw std::invalid_argument("The diarizer returned fewer probabilities than its frame count needs");
  const auto active = dropSparseSpeakers(
      fitFrameCount(poolSpeakerActivity(probabilities, frames, speakers, config::stack), speakers, encoderFrames),
      speakers, config::minSpeakerFrames, config::speakerActivityThreshold);
  const auto rows = static_cast<std::int64_t>(active.size()) / speakers;
  // The most probable column above the threshold (lowest index on a tie), or -1.
  const auto candidate = [&](std::int64_t row) {
    int best = -1;
    for (std::int64_t s = 0; s < speakers; ++s) {
      const float value = active[static_cast<std::size_t>(row * speakers + s)];
      if (value > config::speakerActivityThreshold &&
          (best < 0 || value > active[static_cast<std::size_t>(row * speakers + best)]))
        best = static_cast<int>(s);
    }
    return best;
  };
  std::vector<int> assigned;
  assigned.reserve(words.size());
  int previous = 0;
  for (const auto& word : words) {
    // The cast picks the encoder frame the start falls in; a start beyond the matrix is searched
    // from the last row.
    const std::int64_t centre = std::min(rows - 1, static_cast<std::int64_t>(word.start / config::encoderFrameSeconds));
    int speaker = -1;
    // Widens one frame at a time and tries the earlier side first. From centre 30 with activity at
    // 27 and 32, distance 2 finds 32 before distance 3 could reach 27.
    for (std::int64_t k = 0; k <= config::speakerSearchFrames && speaker < 0; ++k) {
      if (centre - k >= 0) speaker = candidate(centre - k);
      if (speaker < 0 && centre + k < rows) speaker = candidate(centre + k);
    }
    previous = speaker < 0 ? previous : speaker;
    assigned.push_back(previous);
  }
  return assigned;
}

std::vector<NemotronTranscribeLiteWord> attachSpeakers(std::span<const NemotronTranscribeLiteWord> words,
                                                       std::span<const int> speakers) {
  const std::size_t count = std::min(words.size(), speakers.size());
  std::vector<NemotronTranscribeLiteWord> labelled(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < count; ++i) labelled[i].speaker = speakers[i];
  return labelled;
}

}  // namespace sonwick::TranscribeLiteSpeakers
