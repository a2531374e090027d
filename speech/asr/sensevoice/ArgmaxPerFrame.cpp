/*
 * Turns [1, F, V] logits into one token id per frame or into plain rows of floats. Both public
 * functions read through viewFrames, which checks the shape and yields float32 rows, converting
 * when the element type or layout requires it.
 */
#include "speech/asr/sensevoice/ArgmaxPerFrame.h"

#include <algorithm>
#include <stdexcept>

namespace sonwick {

namespace ml = quillory::ml;

namespace {

// The array as float32 whose frame i starts at data + i * step with V values in a row.
struct FrameView {
  // Owns what data points into; without it a converted array would be gone once viewFrames
  // returns.
  ml::MultiArray storage;
  const float* data = nullptr;
  std::int64_t step = 0;
  std::int64_t width = 0;
};

FrameView viewFrames(const ml::MultiArray& logits, std::int64_t frames) {
  if (!logits.valid() || logits.rank() != 3 || logits.shape()[0] < 1) {
    throw std::invalid_argument("logits must be a [1, F, V] array");
  }
  if (frames < 0 || frames > logits.shape()[1]) throw std::invalid_argument("more frames asked than the logits hold");
  FrameView view;
  view.width = logits.shape()[2];
  if (logits.elementType() == ml::ElementType::float32 && logits.strides()[2] == 1) {
    // Adjacent float32 values are read in place. Frames may lie further apart than V: with V = 5
    // and a stride of 8, frame 2 starts at 16.
    view.storage = logits;
    view.step = logits.strides()[1];
  } else {
    view.storage = logits.converted(ml::ElementType::float32);
    view.step = view.width;
  }
  view.data = view.storage.dataAs<const float>();
  return view;
}

}  // namespace

std::vector<int> argmaxPerFrame(const ml::MultiArray& logits, std::int64_t frames) {
  const auto view = viewFrames(logits, frames);
  std::vector<int> ids(static_cast<std::size_t>(frames), 0);
  // With no values in a row there is no maximum to find, so the ids stay 0.
  if (view.width == 0) return ids;
  for (std::int64_t i = 0; i < frames; ++i) {
    const float* row = view.data + i * view.step;
    ids[i] = static_cast<int>(std::max_element(row, row + view.width) - row);
  }
  return ids;
}

std::vector<std::vector<float>> frameRows(const ml::MultiArray& logits, std::int64_t frames) {
  // A malformed array skips the clamp, as shape()[1] may not exist, and viewFrames then throws.
  if (logits.valid() && logits.rank() == 3) frames = std::min(frames, logits.shape()[1]);
  const auto view = viewFrames(logits, std::max<std::int64_t>(frames, 0));
  std::vector<std::vector<float>> rows;
  for (std::int64_t i = 0; i < frames; ++i) {
    const float* row = view.data + i * view.step;
    rows.emplace_back(row, row + view.width);
  }
  return rows;
}

}  // namespace sonwick
