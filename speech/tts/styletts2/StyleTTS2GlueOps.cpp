/*
 * Does the array arithmetic between the StyleTTS2 models on plain row-major float buffers.
 * Duration logits become whole frame counts, the counts become a token-by-frame alignment, and
 * multiplying by that alignment stretches per-token features to frames. Separate helpers transpose
 * a matrix, shift features by one frame and mix two style vectors. Apart from the rank check on
 * the logits, sizes are taken on trust, so callers must pass buffers that match the dimensions
 * they state.
 */
#include "speech/tts/styletts2/StyleTTS2GlueOps.h"

#include <algorithm>
#include <cmath>

#include "speech/tts/styletts2/StyleTTS2Constants.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"

namespace sonwick::StyleTTS2GlueOps {

namespace ml = quillory::ml;
namespace c = StyleTTS2Constants;

std::string shapeText(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(shape[i]);
  }
  return text + "]";
}

std::vector<int> roundDurations(const ml::MultiArray& logits) {
  const auto& shape = logits.shape();
  if (shape.size() != 3) throw StyleTTS2Error::invalidTensorShape("duration_logits", "[1, T, C]", shapeText(shape));
  const std::int64_t tokens = shape[1];
  const std::int64_t bins = shape[2];
  std::vector<int> durations(static_cast<std::size_t>(tokens));
  for (std::int64_t t = 0; t < tokens; ++t) {
    float sum = 0;
    for (std::int64_t b = 0; b < bins; ++b) {
      const std::int64_t index[3] = {0, t, b};
      const auto x = static_cast<float>(logits.at(index));
      sum += 1.0F / (std::exp(-x) + 1.0F);
    }
    durations[static_cast<std::size_t>(t)] = std::max(static_cast<int>(std::round(sum)), 1);
  }
  return durations;
}

// Gives each token a run of ones in its own row, starting where the previous token's run ended.
// Durations {2, 1} give 3 frames and the rows 1 1 0 and 0 0 1. Durations must not be negative, as
// they are converted to unsigned counts.
Alignment buildAlignmentMatrix(std::span<const int> durations) {
  Alignment result;
  // The total comes first because it is the row width that every later index needs.
  for (const int d : durations) result.totalFrames += d;
  const auto frames = static_cast<std::size_t>(result.totalFrames);
  result.matrix.assign(durations.size() * frames, 0.0F);
  std::size_t start = 0;
  for (std::size_t n = 0; n < durations.size(); ++n) {
    const auto d = static_cast<std::size_t>(durations[n]);
    std::fill_n(result.matrix.begin() + static_cast<std::ptrdiff_t>(n * frames + start), d, 1.0F);
    start += d;
  }
  return result;
}

std::vector<float> matmulAligned(std::span<const float> features, int channels, int realN,
                                 std::span<const float> alignment, int totalFrames) {
  // The general product, over the alignment's non-zero entries: a hard alignment has one per frame
  // column, so this costs channels x frames instead of channels x tokens x frames, and it starts no
  // BLAS threads to compete with the models' own.
  const auto frames = static_cast<std::size_t>(totalFrames);
  const auto tokens = static_cast<std::size_t>(realN);
  struct Entry {
    std::size_t frame;
    std::size_t token;
    float weight;
  };
  std::vector<Entry> entries;
  // One entry per frame suffices for a hard alignment; the list grows if a frame draws on several
  // tokens.
  entries.reserve(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    for (std::size_t n = 0; n < tokens; ++n) {
      const float weight = alignment[n * frames + f];
      if (weight != 0.0F) entries.push_back({f, n, weight});
    }
  }
  std::vector<float> out(static_cast<std::size_t>(channels) * frames, 0.0F);
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c) {
    float* row = out.data() + c * frames;
    const float* source = features.data() + c * tokens;
    // Adding rather than assigning lets several weighted tokens contribute to one frame.
    for (const auto& entry : entries) row[entry.frame] += source[entry.token] * entry.weight;
  }
  return out;
}

// Moves the element at r * cols + col to col * rows + r: two rows 1 2 3 and 4 5 6 become 1 4, 2 5
// and 3 6.
std::vector<float> transposeLast2D(std::span<const float> values, int rows, int cols) {
  std::vector<float> out(values.size());
  for (int r = 0; r < rows; ++r) {
    for (int col = 0; col < cols; ++col) {
      out[static_cast<std::size_t>(col) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r)] =
          values[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)];
    }
  }
  return out;
}

// Delays each channel by one frame, repeating the first and dropping the last: 1 2 3 becomes 1 1
// 2.
std::vector<float> hifiganShift(std::span<const float> values, int channels, int frames) {
  std::vector<float> out(values.size());
  for (int ch = 0; ch < channels; ++ch) {
    const std::size_t row = static_cast<std::size_t>(ch) * static_cast<std::size_t>(frames);
    // Without frames there is no first value to read.
    if (frames == 0) continue;
    out[row] = values[row];
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(row), frames - 1,
                out.begin() + static_cast<std::ptrdiff_t>(row + 1));
  }
  return out;
}

// Weights the halves separately, alpha for the first 128 values and beta for the rest; 0 keeps the
// reference and 1 takes the prediction. With alpha 0.3, a reference of 1 and a prediction of 2
// give 0.7 + 0.6 = 1.3. Both inputs need at least 256 values.
BlendedStyle blendStyle(std::span<const float> sPred256, std::span<const float> refS256, float alpha, float beta) {
  BlendedStyle style{std::vector<float>(c::refSplit), std::vector<float>(c::refSplit)};
  for (std::size_t i = 0; i < static_cast<std::size_t>(c::refSplit); ++i) {
    style.ref128[i] = refS256[i] * (1 - alpha) + sPred256[i] * alpha;
    style.s128[i] = refS256[c::refSplit + i] * (1 - beta) + sPred256[c::refSplit + i] * beta;
  }
  return style;
}

}  // namespace sonwick::StyleTTS2GlueOps
