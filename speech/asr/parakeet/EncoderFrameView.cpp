/*
 * Reads single frames from a three-axis encoder output whichever of its last two axes holds the
 * hidden values. The constructor identifies the axes, limits the frame count and checks the lowest
 * and highest element that the valid frames can reach against the storage. `copyFrame` relies on
 * that check: it tests its index and strides, then reads through the raw pointer. Both report bad
 * input by throwing.
 */
#include "speech/asr/parakeet/EncoderFrameView.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace ml = quillory::ml;

std::string shapeList(const ml::Shape& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(shape[i]);
  }
  return text + "]";
}

EncoderFrameView::EncoderFrameView(const ml::MultiArray& encoderOutput, std::int64_t validLength,
                                   std::int64_t expectedHiddenSize)
    : array_(encoderOutput) {
  const ml::Shape& shape = encoderOutput.shape();
  if (shape.size() != 3) throw ASRError::processingFailed("Invalid encoder output shape: " + shapeList(shape));
  if (shape[0] != 1) throw ASRError::processingFailed("Unsupported batch dimension: " + std::to_string(shape[0]));
  // Axis 1 is tried first, so when both axes equal the expected size the layout is taken as [1,
  // hidden, time].
  if (shape[1] == expectedHiddenSize) {
    hiddenAxis_ = 1;
    timeAxis_ = 2;
  } else if (shape[2] == expectedHiddenSize) {
    hiddenAxis_ = 2;
    timeAxis_ = 1;
  } else {
    throw ASRError::processingFailed("Encoder hidden size mismatch: " + shapeList(shape) + ", expected " +
                                     std::to_string(expectedHiddenSize));
  }
  const ml::Shape& strides = encoderOutput.strides();
  hiddenStride_ = strides[hiddenAxis_];
  timeStride_ = strides[timeAxis_];
  timeSize_ = shape[timeAxis_];
  // Padding frames past the valid length are out of reach: 188 frames with a valid length of 120
  // give 120. A zero or negative length fails on the next line.
  count_ = std::min(timeSize_, validLength);
  if (count_ < 1) throw ASRError::processingFailed("Encoder output has no frames");
  // Must precede `dataAs` and the division by `sizeof(float)` below, since both take the storage
  // as floats.
  if (encoderOutput.elementType() != ml::ElementType::float32) {
    throw ASRError::processingFailed("Unsupported encoder output type: " +
                                     std::to_string(static_cast<int>(encoderOutput.elementType())));
  }
  basePointer_ = encoderOutput.dataAs<const float>();
  timeBaseOffset_ = timeStride_ < 0 ? timeStride_ * (timeSize_ - 1) : 0;
  hiddenSize_ = expectedHiddenSize;
  // Every element a frame copy may read must lie inside the array's storage.
  if (hiddenStride_ < 0) throw ASRError::processingFailed("Invalid hidden stride: " + std::to_string(hiddenStride_));
  // Frame starts change linearly with the index, so the first and last valid frames give both
  // extremes. For [1, 1024, 188] with hidden stride 188 and time stride 1, the highest element is
  // 187 + 1023 * 188 = 192511, the last of 192512.
  const auto frameStart = [&](std::int64_t f) { return f * timeStride_ + timeBaseOffset_; };
  const std::int64_t lowest = std::min(frameStart(0), frameStart(count_ - 1));
  const std::int64_t highest = std::max(frameStart(0), frameStart(count_ - 1)) + (hiddenSize_ - 1) * hiddenStride_;
  const auto elements = static_cast<std::int64_t>(encoderOutput.storageBytes() / sizeof(float));
  if (lowest < 0 || highest >= elements) {
    throw ASRError::processingFailed("Encoder output storage does not cover its shape " + shapeList(shape));
  }
}

// `destination` needs room for hiddenSize() elements spaced by `destinationStride`; the view
// cannot check this.
void EncoderFrameView::copyFrame(std::int64_t index, float* destination, std::int64_t destinationStride) const {
  if (index < 0 || index >= count_) {
    throw ASRError::processingFailed("Encoder frame index out of range: " + std::to_string(index));
  }
  // Same formula as `frameStart` in the constructor. Change both together, or the storage check no
  // longer covers what is read here.
  const std::int64_t start = index * timeStride_ + timeBaseOffset_;
  if (hiddenStride_ == 0) throw ASRError::processingFailed("Invalid hidden stride: 0");
  constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
  // These limits keep the index products in the copy loop within 64 bits.
  if (hiddenSize_ > int32Max) throw ASRError::processingFailed("Hidden size exceeds supported range");
  if (hiddenStride_ > int32Max) throw ASRError::processingFailed("Hidden stride exceeds supported range");
  if (destinationStride > int32Max || destinationStride < std::numeric_limits<std::int32_t>::min()) {
    throw ASRError::processingFailed("Destination stride exceeds supported range");
  }
  const float* source = basePointer_ + start;
  // When both sides are contiguous the frame goes as one block, and `memmove` allows source and
  // destination to overlap.
  if (hiddenStride_ == 1 && destinationStride == 1) {
    if (source != destination) std::memmove(destination, source, static_cast<std::size_t>(hiddenSize_) * sizeof(float));
    return;
  }
  for (std::int64_t i = 0; i < hiddenSize_; ++i) destination[i * destinationStride] = source[i * hiddenStride_];
}

}  // namespace sonwick
